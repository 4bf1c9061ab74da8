#include "platform/database/SqliteReading.h"

#include "platform/Errors.h"

#include <QByteArray>
#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <limits>
#include <thread>
#include <vector>

namespace platform::sqlite {

namespace {

// A table of fewer rows than this is read sooner by one thread than a second one starts.
constexpr qint64 fewestRowsToHalve = 512;
// Rows of the lower half read before the upper half is given to the second connection's thread.
constexpr std::size_t rowsBeforeTheSecondThread = 256;

// Statements of one connection kept prepared between reads, the last used last: every search of
// one kind runs the same text, and preparing one that reads an index table beside two others
// costs a search that finds nothing more than running it.
class PreparedStatements {
public:
    explicit PreparedStatements(sqlite3* handle)
        : handle_(handle)
    {
    }
    PreparedStatements(const PreparedStatements&) = delete;
    PreparedStatements& operator=(const PreparedStatements&) = delete;
    ~PreparedStatements() { finalizeAll(); }
    void finalizeAll()
    {
        for (const auto& kept : kept_)
            sqlite3_finalize(kept.second);
        kept_.clear();
    }
    sqlite3* handle() const { return handle_; }

    // The statement of `text`, the caller's until it gives it back; SQLite's code of the failure.
    int take(const QByteArray& text, sqlite3_stmt*& statement)
    {
        const auto found
            = std::find_if(kept_.begin(), kept_.end(), [&](const auto& kept) { return kept.first == text; });
        if (found != kept_.end()) {
            statement = found->second;
            kept_.erase(found);
            return SQLITE_OK;
        }
        return sqlite3_prepare_v3(
            handle_, text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
    }
    void giveBack(const QByteArray& text, sqlite3_stmt* statement)
    {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        kept_.emplace_back(text, statement);
        if (kept_.size() > mostKept) {
            sqlite3_finalize(kept_.front().second);
            kept_.erase(kept_.begin());
        }
    }

private:
    static constexpr std::size_t mostKept = 8;
    sqlite3* handle_;
    std::vector<std::pair<QByteArray, sqlite3_stmt*>> kept_;
};

// One run of a statement, prepared anew or taken from the statements kept and given back after.
class Statement {
public:
    Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement()
    {
        if (kept_ && prepared_)
            kept_->giveBack(text_, prepared_);
        else
            sqlite3_finalize(prepared_);
    }

    // SQLITE_OK, or the engine's code of the failure.
    int prepare(sqlite3* handle, const QString& text, const QVariantList& values)
    {
        text_ = text.toUtf8();
        if (const int prepared = sqlite3_prepare_v2(handle, text_.constData(), int(text_.size()), &prepared_, nullptr);
            prepared != SQLITE_OK)
            return prepared;
        return bind(values);
    }
    int prepare(PreparedStatements& kept, const QString& text, const QVariantList& values)
    {
        text_ = text.toUtf8();
        if (const int prepared = kept.take(text_, prepared_); prepared != SQLITE_OK)
            return prepared;
        kept_ = &kept;
        return bind(values);
    }

    // Hands the first `columns` whole numbers of each row to `row`; SQLITE_DONE at the end of the
    // rows, the engine's code of the failure otherwise.
    template <typename Row>
    int readEach(int columns, Row&& row)
    {
        std::vector<qint64> numbers(std::size_t(std::max(columns, 0)));
        int step = SQLITE_ROW;
        while ((step = sqlite3_step(prepared_)) == SQLITE_ROW) {
            for (int column = 0; column < columns; ++column)
                numbers[std::size_t(column)] = sqlite3_column_int64(prepared_, column);
            row(numbers.data());
        }
        return step;
    }

    // Hands the first text of the first row to `text`; SQLITE_ROW when there was a row.
    template <typename Text>
    int readText(Text&& text)
    {
        const int step = sqlite3_step(prepared_);
        if (step == SQLITE_ROW)
            text(reinterpret_cast<const char*>(sqlite3_column_text(prepared_, 0)));
        return step;
    }

private:
    int bind(const QVariantList& values)
    {
        for (int i = 0; i < int(values.size()); ++i) {
            const QVariant& value = values.at(i);
            int bound = SQLITE_OK;
            if (value.isNull()) {
                bound = sqlite3_bind_null(prepared_, i + 1);
            } else if (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong
                || value.typeId() == QMetaType::UInt || value.typeId() == QMetaType::Bool) {
                bound = sqlite3_bind_int64(prepared_, i + 1, value.toLongLong());
            } else {
                const QString string = value.toString();
                bound = sqlite3_bind_text16(prepared_, i + 1, string.utf16(), int(string.size() * 2), SQLITE_TRANSIENT);
            }
            if (bound != SQLITE_OK)
                return bound;
        }
        return SQLITE_OK;
    }

    QByteArray text_;
    sqlite3_stmt* prepared_ = nullptr;
    PreparedStatements* kept_ = nullptr;
};

QString failureText(sqlite3* handle)
{
    const QString reason = QString::fromUtf8(sqlite3_errmsg(handle));
    return (sqlite3_errcode(handle) & 0xFF) == SQLITE_BUSY ? busyMessage(reason) : reason;
}

// Rows of whole numbers kept as each number's difference from the one above it, in as few bytes
// as the difference needs: half of a large search's keys wait here while the other half is read.
class PackedRows {
public:
    explicit PackedRows(int columns)
        : last_(std::size_t(std::max(columns, 0)))
    {
    }
    void append(const qint64* numbers)
    {
        for (std::size_t column = 0; column < last_.size(); ++column) {
            std::uint64_t difference = std::uint64_t(numbers[column]) - std::uint64_t(last_[column]);
            difference = (difference << 1) ^ (0 - (difference >> 63));
            for (; difference >= 0x80; difference >>= 7)
                bytes_.push_back(std::uint8_t(difference | 0x80));
            bytes_.push_back(std::uint8_t(difference));
            last_[column] = numbers[column];
        }
        ++rows_;
    }
    void handTo(const WholeNumberRow& row) const
    {
        std::vector<qint64> numbers(last_.size(), 0);
        const std::uint8_t* at = bytes_.data();
        for (std::size_t r = 0; r < rows_; ++r) {
            for (qint64& number : numbers) {
                std::uint64_t encoded = 0;
                for (int shift = 0;; shift += 7) {
                    const std::uint8_t byte = *at++;
                    encoded |= std::uint64_t(byte & 0x7F) << shift;
                    if (!(byte & 0x80))
                        break;
                }
                number = qint64(std::uint64_t(number) + ((encoded >> 1) ^ (0 - (encoded & 1))));
            }
            row(numbers.data());
        }
    }

private:
    std::vector<qint64> last_;
    std::vector<std::uint8_t> bytes_;
    std::size_t rows_ = 0;
};

// A second, read-only connection to the same file, with a thread of its own that reads on it: a
// thread started for each search would cost a search that finds little more than it gains.
class SideReader {
public:
    explicit SideReader(sqlite3* handle)
        : statements_(handle)
        , reader_([this] { readJobs(); })
    {
    }
    SideReader(const SideReader&) = delete;
    SideReader& operator=(const SideReader&) = delete;
    ~SideReader()
    {
        {
            const std::lock_guard<std::mutex> locked(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        reader_.join();
        statements_.finalizeAll();
        sqlite3_close_v2(statements_.handle());
    }
    sqlite3* handle() const { return statements_.handle(); }
    // Used on the reader's thread alone.
    PreparedStatements& statements() { return statements_; }

    // Runs `job` on the reader's thread; finished() waits for it.
    void start(std::function<void()> job)
    {
        {
            const std::lock_guard<std::mutex> locked(mutex_);
            job_ = std::move(job);
        }
        changed_.notify_all();
    }
    void finished()
    {
        std::unique_lock<std::mutex> locked(mutex_);
        changed_.wait(locked, [this] { return !job_; });
    }

private:
    void readJobs()
    {
        std::unique_lock<std::mutex> locked(mutex_);
        for (;;) {
            changed_.wait(locked, [this] { return stopping_ || job_; });
            if (stopping_)
                return;
            locked.unlock();
            job_();
            locked.lock();
            job_ = nullptr;
            changed_.notify_all();
        }
    }

    PreparedStatements statements_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::function<void()> job_;
    bool stopping_ = false;
    std::thread reader_; // last, started once the rest is there
};

// A side reader on the file of `handle`, with the engine's functions, or none.
std::unique_ptr<SideReader> sideReaderOf(sqlite3* handle, const InstallFunctions& installFunctions)
{
    const char* file = sqlite3_db_filename(handle, "main");
    if (!file || !*file)
        return nullptr;
    sqlite3* side = nullptr;
    if (sqlite3_open_v2(file, &side, SQLITE_OPEN_READONLY | SQLITE_OPEN_FULLMUTEX, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(side);
        return nullptr;
    }
    // It never waits: a writer about to commit is waiting for the first connection's lock to go.
    sqlite3_busy_timeout(side, 0);
    try {
        installFunctions(side);
    } catch (...) {
        sqlite3_close_v2(side);
        return nullptr;
    }
    return std::make_unique<SideReader>(side);
}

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
};

// Whether `statements`' connection writes ahead to a log, whose readers do not hold writers back.
bool writesAheadToALog(PreparedStatements& statements)
{
    Statement mode;
    if (mode.prepare(statements, QStringLiteral("pragma main.journal_mode"), {}) != SQLITE_OK)
        return true;
    bool wal = true;
    mode.readText([&](const char* text) { wal = qstricmp(text, "wal") == 0; });
    return wal;
}

// A read transaction: the lock its first read takes holds writers back until it goes.
class ReadTransaction {
public:
    explicit ReadTransaction(PreparedStatements& statements)
        : statements_(statements)
    {
        Statement begin;
        begun_ = begin.prepare(statements, QStringLiteral("begin"), {}) == SQLITE_OK && begin.readEach(0, [](const qint64*) {}) == SQLITE_DONE;
    }
    ~ReadTransaction()
    {
        if (!begun_)
            return;
        Statement commit;
        if (commit.prepare(statements_, QStringLiteral("commit"), {}) == SQLITE_OK)
            commit.readEach(0, [](const qint64*) {});
    }
    bool begun() const { return begun_; }

private:
    PreparedStatements& statements_;
    bool begun_ = false;
};

} // namespace

QString busyMessage(const QString& engineText)
{
    return QStringLiteral("The database is busy: another program is writing to it. Try again in a moment (%1)")
        .arg(engineText);
}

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

bool readWholeNumbersInHalves(sqlite3* handle, std::unique_ptr<KeptWithConnection>& keptWithConnection,
    const InstallFunctions& installFunctions, const QString& statement, const QVariantList& values,
    const QString& table, const QString& keyColumn, int columns, const WholeNumberRow& row)
{
    if (!keptWithConnection)
        keptWithConnection = std::make_unique<KeptForSqlite>(handle);
    auto& kept = static_cast<KeptForSqlite&>(*keptWithConnection);
    if (!sqlite3_get_autocommit(handle) || writesAheadToALog(kept.statements))
        return false;
    const ReadTransaction reading(kept.statements);
    if (!reading.begun())
        return false;
    Statement range;
    if (range.prepare(kept.statements,
            QStringLiteral("select (select min(rowid) from %1), (select max(rowid) from %1)").arg(table), {})
        != SQLITE_OK)
        return false;
    qint64 lowest = 0;
    qint64 highest = -1;
    if (range.readEach(2,
            [&](const qint64* keys) {
                lowest = keys[0];
                highest = keys[1];
            })
            != SQLITE_DONE
        || highest < lowest || quint64(highest) - quint64(lowest) < quint64(fewestRowsToHalve))
        return false;
    const qint64 middle = lowest + qint64((quint64(highest) - quint64(lowest)) / 2);
    const QString half
        = QStringLiteral("select * from (\n%1\n) where %2 >= ? and %2 <= ? order by %2").arg(statement, keyColumn);
    const QVariantList lowerHalf = values + QVariantList { std::numeric_limits<qint64>::min(), middle };
    const QVariantList upperHalf = values + QVariantList { middle + 1, std::numeric_limits<qint64>::max() };

    if (!kept.sideTried) {
        kept.sideTried = true;
        kept.side = sideReaderOf(handle, installFunctions);
    }
    SideReader* side = kept.side.get();
    // The side reader starts on the upper half only once the lower one has shown itself long:
    // waking a thread costs a search that finds a few rows more than it gains.
    PackedRows upperRows(columns);
    int upperRead = SQLITE_OK;
    QString upperFailure;
    bool upperStarted = false;
    std::size_t lowerRows = 0;
    const auto readLowerRow = [&](const qint64* numbers) {
        row(numbers);
        if (++lowerRows != rowsBeforeTheSecondThread || !side)
            return;
        upperStarted = true;
        side->start([&] {
            Statement upper;
            upperRead = upper.prepare(side->statements(), half, upperHalf);
            if (upperRead == SQLITE_OK)
                upperRead = upper.readEach(columns, [&](const qint64* numbers) { upperRows.append(numbers); });
            if (upperRead != SQLITE_DONE)
                upperFailure = failureText(side->handle());
        });
    };
    const auto readHere = [&](const QVariantList& halfValues, const auto& each) {
        Statement here;
        if (here.prepare(kept.statements, half, halfValues) != SQLITE_OK || here.readEach(columns, each) != SQLITE_DONE)
            throw DatabaseError(failureText(handle));
    };
    try {
        readHere(lowerHalf, readLowerRow);
    } catch (...) {
        if (upperStarted) {
            sqlite3_interrupt(side->handle());
            side->finished();
        }
        throw;
    }
    if (upperStarted)
        side->finished();
    const int code = upperRead & 0xFF;
    if (!upperStarted || code == SQLITE_BUSY || code == SQLITE_LOCKED) {
        // Read here, still under this connection's lock: a short lower half, or a writer that got
        // in before the side reader could read.
        readHere(upperHalf, row);
    } else if (upperRead != SQLITE_DONE) {
        throw DatabaseError(upperFailure);
    } else {
        upperRows.handTo(row);
    }
    return true;
}

} // namespace platform::sqlite
