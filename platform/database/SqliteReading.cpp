#include "platform/database/SqliteReading.h"

#include "platform/Errors.h"
#include "platform/database/PackedNumbers.h"
#include "platform/database/SqliteStatements.h"

#include <limits>
#include <new>
#include <optional>
#include <vector>

namespace platform::sqlite {

namespace {

// Rows read on the first connection alone before the keys still to come are halved: waking a
// thread costs a search that finds a few rows more than it gains.
constexpr std::size_t rowsBeforeHalving = 256;
// Keys left to read, of which fewer are read sooner by one thread than a second one starts.
constexpr qint64 fewestKeysToHalve = 512;

// Rows of whole numbers, each number packed as its difference from the one above it: half of a
// large search's keys wait here while the other half is read.
class PackedRows {
public:
    explicit PackedRows(int columns)
        : last_(std::size_t(std::max(columns, 0)))
    {
    }
    void append(const qint64* numbers)
    {
        for (std::size_t column = 0; column < last_.size(); ++column) {
            appendPacked(bytes_, last_[column], numbers[column]);
            last_[column] = numbers[column];
        }
        ++rows_;
    }
    void handTo(const WholeNumberRow& row) const
    {
        std::vector<qint64> numbers(last_.size(), 0);
        const std::uint8_t* at = bytes_.data();
        for (std::size_t read = 0; read < rows_; ++read) {
            for (qint64& number : numbers)
                number = readPacked(at, number);
            row(numbers.data());
        }
    }

private:
    std::vector<qint64> last_;
    std::vector<std::uint8_t> bytes_;
    std::size_t rows_ = 0;
};

// What the driver keeps with a connection: its statements prepared, and its side reader once made.
class KeptForSqlite : public KeptWithConnection {
public:
    explicit KeptForSqlite(sqlite3* handle)
        : statements(handle)
    {
    }
    PreparedStatements statements;
    std::unique_ptr<SideReader> side; // goes first, its thread with it
    bool sideTried = false;
    bool readingAsOne = false; // in a read transaction of beginReadingAsOne()'s
};

// What the driver keeps with `handle`'s connection in `kept`, made there when first needed.
KeptForSqlite& keptFor(sqlite3* handle, std::unique_ptr<KeptWithConnection>& kept)
{
    if (!kept)
        kept = std::make_unique<KeptForSqlite>(handle);
    return static_cast<KeptForSqlite&>(*kept);
}

// Whether `statements`' connection writes ahead to a log, whose readers do not hold writers back.
bool writesAheadToALog(PreparedStatements& statements)
{
    Statement mode;
    return mode.prepare(statements, QStringLiteral("pragma main.journal_mode"), {}) != SQLITE_OK
        || qstricmp(mode.firstText().constData(), "wal") == 0;
}

// Runs "begin" or "commit" on the connection of `statements`; true when it did.
bool runKept(PreparedStatements& statements, const QString& text)
{
    Statement statement;
    return statement.prepare(statements, text, {}) == SQLITE_OK && statement.run() == SQLITE_DONE;
}

// Reading as one for as long as it lives, unless the connection is in a transaction already (its
// reading as one, say): the lock its first read takes holds writers back until it goes.
class ReadTransaction {
public:
    ReadTransaction(sqlite3* handle, std::unique_ptr<KeptWithConnection>& kept)
        : handle_(handle)
        , kept_(kept)
        , own_(beginReadingAsOne(handle, kept))
    {
    }
    ~ReadTransaction()
    {
        if (own_)
            endReadingAsOne(handle_, kept_);
    }
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;

private:
    sqlite3* handle_;
    std::unique_ptr<KeptWithConnection>& kept_;
    bool own_;
};

// The lowest or highest rowid of `table` ("asc" or "desc"), if it has any rows.
std::optional<qint64> keyAtEnd(PreparedStatements& statements, const QString& table, const char* order)
{
    Statement key;
    std::optional<qint64> found;
    if (key.prepare(statements, QStringLiteral("select rowid from %1 order by rowid %2 limit 1").arg(table, order), {})
            != SQLITE_OK
        || key.readEach(1, [&](const qint64* value) { found = value[0]; }) != SQLITE_DONE)
        return std::nullopt;
    return found;
}

// Whether `text`, bound to `values`, gives a row. Throws DatabaseError when it fails.
bool givesARow(PreparedStatements& statements, const QString& text, const QVariantList& values)
{
    Statement probe;
    bool anyRow = false;
    if (probe.prepare(statements, text, values) != SQLITE_OK)
        throw DatabaseError(failureText(statements.handle()));
    const int read = probe.readUntil(0, 0, [&](const qint64*, qint64) {
        anyRow = true;
        return false;
    });
    if (read != SQLITE_ROW && read != SQLITE_DONE)
        throw DatabaseError(failureText(statements.handle()));
    return anyRow;
}

} // namespace

void readWholeNumbers(
    sqlite3* handle, const QString& statement, const QVariantList& values, int columns, const WholeNumberRow& row)
{
    Statement prepared;
    if (prepared.prepare(handle, statement, values) != SQLITE_OK)
        throw DatabaseError(failureText(handle));
    // A row that cannot be read (a damaged file) is an error, not the end of the rows.
    if (prepared.readEach(columns, row) != SQLITE_DONE)
        throw DatabaseError(failureText(handle));
}

PreparedStatements& statementsKept(sqlite3* handle, std::unique_ptr<KeptWithConnection>& kept)
{
    return keptFor(handle, kept).statements;
}

bool beginReadingAsOne(sqlite3* handle, std::unique_ptr<KeptWithConnection>& keptWithConnection)
{
    if (!sqlite3_get_autocommit(handle))
        return false;
    KeptForSqlite& kept = keptFor(handle, keptWithConnection);
    kept.readingAsOne = runKept(kept.statements, QStringLiteral("begin"));
    return kept.readingAsOne;
}

void endReadingAsOne(sqlite3* handle, std::unique_ptr<KeptWithConnection>& keptWithConnection)
{
    if (!keptWithConnection)
        return;
    KeptForSqlite& kept = keptFor(handle, keptWithConnection);
    if (kept.readingAsOne && !sqlite3_get_autocommit(handle))
        runKept(kept.statements, QStringLiteral("commit"));
    kept.readingAsOne = false;
}

bool readWholeNumbersInHalves(sqlite3* handle, std::unique_ptr<KeptWithConnection>& keptWithConnection,
    const InstallFunctions& installFunctions, const QString& statement, const QVariantList& values,
    const QString& table, const QString& keyColumn, int columns, const Halving& halving, const WholeNumberRow& row)
{
    // In a transaction of the connection's own other than reading as one, or where "begin" fails,
    // the rows are read whole.
    const ReadTransaction reading(handle, keptWithConnection);
    KeptForSqlite& kept = keptFor(handle, keptWithConnection);
    if (!kept.readingAsOne)
        return false;
    Statement whole;
    if (whole.prepare(kept.statements, statement, values) != SQLITE_OK)
        throw DatabaseError(failureText(handle));
    const int keyAt = whole.columnNamed(keyColumn);
    if (keyAt < 0)
        throw DatabaseError(QStringLiteral("no such column: %1").arg(keyColumn));

    // The rows from the first on are read here. Once they have shown themselves many, the keys
    // still to come are halved: the upper half goes to the side reader, and this connection stops
    // at the middle. A search that finds a few rows runs its statement once, as it would alone.
    // The caller may have the keys halved before the first row instead: a statement that reads
    // every row whatever it finds has no few rows to spare a thread for, and one that sorts many
    // rows (found through another table) would sort them all here before its first row came.
    const QString keyRange
        = QStringLiteral("select * from (\n%1\n) where %2 >= ? and %2 <= ? order by %2").arg(statement, keyColumn);
    QVariantList upperValues;
    qint64 stopAfter = std::numeric_limits<qint64>::max();
    SideReader* side = nullptr;
    PackedRows upperRows(columns);
    int upperRead = SQLITE_OK;
    QString upperFailure;
    std::size_t rowsHere = 0;
    const auto halvedAtOnce = [&] {
        return halving.atOnce
            || (!halving.atOnceIfAnyRowOf.isEmpty()
                && givesARow(kept.statements, halving.atOnceIfAnyRowOf, halving.values));
    };
    const auto halve = [&](qint64 keyReached) {
        if (!kept.sideTried) {
            kept.sideTried = true;
            kept.side = sideReaderOf(handle, installFunctions);
        }
        if (!kept.side || writesAheadToALog(kept.statements))
            return;
        const std::optional<qint64> highest = keyAtEnd(kept.statements, table, "desc");
        if (!highest || *highest <= keyReached || quint64(*highest) - quint64(keyReached) < quint64(fewestKeysToHalve))
            return;
        stopAfter = keyReached + qint64((quint64(*highest) - quint64(keyReached)) / 2);
        upperValues = values + QVariantList { stopAfter + 1, std::numeric_limits<qint64>::max() };
        side = kept.side.get();
        side->start([&] {
            // Nothing may leave the side reader's thread: memory running out fails the search.
            try {
                Statement upper;
                upperRead = upper.prepare(side->statements(), keyRange, upperValues);
                if (upperRead == SQLITE_OK)
                    upperRead = upper.readEach(columns, [&](const qint64* numbers) { upperRows.append(numbers); });
                if (upperRead != SQLITE_DONE)
                    upperFailure = failureText(side->handle());
            } catch (const std::bad_alloc&) {
                upperRead = SQLITE_NOMEM;
                upperFailure = QStringLiteral("out of memory");
            }
        });
    };
    int readHere = SQLITE_OK;
    try {
        Statement lower;
        Statement* here = &whole;
        if (halvedAtOnce()) {
            const std::optional<qint64> lowest = keyAtEnd(kept.statements, table, "asc");
            // Halved as if the key just below the lowest had been read: every key is still to come.
            if (lowest && *lowest > std::numeric_limits<qint64>::min())
                halve(*lowest - 1);
            if (side) {
                if (lower.prepare(kept.statements, keyRange,
                        values + QVariantList { std::numeric_limits<qint64>::min(), stopAfter })
                    != SQLITE_OK)
                    throw DatabaseError(failureText(handle));
                here = &lower;
            }
        }
        readHere = here->readUntil(columns, keyAt, [&](const qint64* numbers, qint64 key) {
            if (key > stopAfter)
                return false;
            row(numbers);
            if (!side && ++rowsHere == rowsBeforeHalving)
                halve(key);
            return true;
        });
    } catch (...) {
        if (side) {
            sqlite3_interrupt(side->handle());
            side->finished();
        }
        throw;
    }
    if (side)
        side->finished();
    if (readHere != SQLITE_DONE && readHere != SQLITE_ROW)
        throw DatabaseError(failureText(handle));
    if (!side)
        return true;
    const int code = upperRead & 0xFF;
    if (code == SQLITE_BUSY || code == SQLITE_LOCKED) {
        // A writer got in before the side reader could read: this connection, still holding its
        // lock, reads the upper half too.
        Statement upper;
        if (upper.prepare(kept.statements, keyRange, upperValues) != SQLITE_OK
            || upper.readEach(columns, row) != SQLITE_DONE)
            throw DatabaseError(failureText(handle));
    } else if (upperRead != SQLITE_DONE) {
        throw DatabaseError(upperFailure);
    } else {
        upperRows.handTo(row);
    }
    return true;
}

} // namespace platform::sqlite
