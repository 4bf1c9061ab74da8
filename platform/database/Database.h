// The database components of the engine: the connection opened by alias, table objects that walk
// and append rows, and the query object that runs one statement at a time with bound values.
// Drivers and aliases live in DatabaseDriver.h and DatabaseAliases.h; errors are DatabaseError.
#pragma once

#include "platform/database/DatabaseDriver.h"

#include <QObject>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform {

class CaseMapping;

// One value of the current row.
class Field {
public:
    Field(QString name, QVariant value)
        : name_(std::move(name))
        , value_(std::move(value))
    {
    }
    const QString& name() const { return name_; }
    const QVariant& value() const { return value_; }
    bool isNull() const { return value_.isNull(); }
    // Null reads as an empty text and as 0.
    QString asString() const { return value_.toString(); }
    std::int32_t asInteger() const;

private:
    QString name_;
    QVariant value_;
};

class Database : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString aliasName READ aliasName WRITE setAliasName)
    Q_PROPERTY(QString databaseName READ databaseName WRITE setDatabaseName)
    Q_PROPERTY(bool loginPrompt READ loginPrompt WRITE setLoginPrompt)
    Q_PROPERTY(bool connected READ connected)

public:
    explicit Database(QObject* parent = nullptr);
    ~Database() override;

    QString aliasName() const { return aliasName_; }
    void setAliasName(const QString& alias);
    // The local name by which tables and queries refer to this connection.
    QString databaseName() const { return databaseName_; }
    void setDatabaseName(const QString& name) { databaseName_ = name; }
    // Embedded drivers never ask for a login; kept for the programs that set it.
    bool loginPrompt() const { return loginPrompt_; }
    void setLoginPrompt(bool prompt) { loginPrompt_ = prompt; }
    bool connected() const { return connection_.isOpen() && !lost_; }

    // The SQL function upper() of this connection maps letters with `mapping` (not owned; it must
    // outlive the connection). Takes effect at the next open.
    void setUpperCase(const CaseMapping* mapping) { upperCase_ = mapping; }

    // Finds the alias, creating it first when the engine has defaults for it, and connects.
    // Does nothing when connected already; throws DatabaseError.
    void open();
    void close();

    // Starts opening the database of alias `aliasName` on another thread, when the alias file
    // names it already; the next open() of a Database of that alias, upper-casing with
    // `upperCase`, then takes the connection, made meanwhile, and does the rest. Errors wait for
    // that open(). Needs the application object.
    static void openAhead(const QString& aliasName, const CaseMapping* upperCase = nullptr);

    QSqlDatabase& connection();

    // A transaction in which this connection is the database's one writer: what it reads there
    // still holds when it writes, and everything it writes is stored at commit() or not at all.
    // A writer of another program waits its turn for a few seconds, then fails with the engine's
    // text. Tables and queries are closed at either end; reopen what the transaction reads.
    // Connects when needed; throws DatabaseError. Transaction (below) pairs them.
    void startTransaction();
    void commit();
    // Never throws: a transaction the database has ended already is simply gone.
    void rollback();
    bool inTransaction() const { return inTransaction_; }

    // Reading as one (ReadingAsOne, below, pairs them): the statements in between see the database
    // as it was at the first of them, and writers of other programs wait until the end, as they
    // would for each statement alone. Does nothing within a transaction or where the driver gains
    // nothing by it. Connects when needed; throws DatabaseError.
    void beginReadingAsOne();
    // Never throws.
    void endReadingAsOne();

    // The unique columns of the alias's definition that have no unique index in this database,
    // as "table.column", because their values repeat or the index could not be made; the
    // database is then left as it was. Known once connected.
    const QStringList& uniquenessNotEnforced() const { return notUnique_; }

    // The driver's condition for "any of `columns`, upper-cased, is like the one bound pattern";
    // connects when needed, and needs an upper-case mapping.
    QString anyUpperCaseLike(const QStringList& columns);

    // Rows of `table` that may hold `pattern` in any of `columns`, upper-cased, as an index
    // answers; empty when no index serves the pattern, and the condition alone must decide.
    SearchCandidates upperCaseLikeCandidates(const QString& table, const QStringList& columns, const QString& pattern);

    // The driver's whole-number key of each row of `table`, and the condition that a row is one of
    // `keys`, with its bound values; connects when needed.
    QString rowKey(const QString& table);
    std::pair<QString, QVariantList> rowKeyAmong(const QString& table, const std::vector<qint64>& keys);

    // Told how far building an index at open has come, which can take a while on a large database.
    void setProgress(Progress progress) { progress_ = std::move(progress); }

    // Throws the engine's error for a statement that failed on this connection. A connection the
    // driver finds lost is dropped first, so that the next use connects again.
    [[noreturn]] void fail(const QSqlError& error);

signals:
    // The connection is closing: tables and queries on it let go of their rows.
    void closing();
    // A transaction starts or ends: tables and queries let go of rows they are still reading, whose
    // read lock would keep this connection from waiting its turn to write and, held while the
    // program idles, another program from finishing its own writing.
    void releasingRows();

private:
    // A query reads its rows through the driver's own ways.
    friend class Query;

    QString connectionName_;
    QString aliasName_;
    QString databaseName_;
    bool loginPrompt_ = false;
    const CaseMapping* upperCase_ = nullptr;
    Progress progress_;
    const DatabaseDriver* driver_ = nullptr;
    QSqlDatabase connection_;
    std::unique_ptr<KeptWithConnection> keptWithConnection_; // the driver's, made when first needed
    bool lost_ = false;
    bool inTransaction_ = false;
    bool readingAsOne_ = false;
    QStringList notUnique_;
};

// One transaction of `database` for as long as it lives: rolled back unless committed.
class Transaction {
public:
    explicit Transaction(Database& database)
        : database_(database)
    {
        database_.startTransaction();
    }
    ~Transaction()
    {
        if (!committed_)
            database_.rollback();
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit()
    {
        database_.commit();
        committed_ = true;
    }

private:
    Database& database_;
    bool committed_ = false;
};

// A search's statements read as one for as long as it lives: a few quick statements then take
// the file's read lock once.
class ReadingAsOne {
public:
    explicit ReadingAsOne(Database& database)
        : database_(database)
    {
        database_.beginReadingAsOne();
    }
    ~ReadingAsOne() { database_.endReadingAsOne(); }
    ReadingAsOne(const ReadingAsOne&) = delete;
    ReadingAsOne& operator=(const ReadingAsOne&) = delete;

private:
    Database& database_;
};

// A forward cursor over one result: the table's rows or a statement's rows.
class Cursor {
public:
    // Each read throws DatabaseError with the engine's text when the rows cannot be read.
    bool eof()
    {
        runPendingStatement();
        return eof_;
    }
    void next();
    // The value of the named column in the current row; throws DatabaseError for an unknown name.
    Field fieldByName(const QString& name);
    Field field(int index);
    // For loops over many rows: look the column up once, then read by position.
    int fieldIndex(const QString& name);
    QVariant value(int index)
    {
        runPendingStatement();
        return query_.value(index);
    }

protected:
    void start(QSqlQuery query);
    // Open at the first row of the statement `run` gives, run only once anything is read: an
    // open cursor nobody reads holds none of its rows, and so no read lock on a catalogue file
    // and no result on a server.
    void startOnFirstRead(std::function<QSqlQuery()> run);
    void reset();
    // Ends the reading and gives back the statement that was read.
    QSqlQuery takeQuery();
    bool isOpen() const { return active_; }

private:
    bool step();
    void runPendingStatement()
    {
        if (pending_)
            startPendingStatement();
    }
    void startPendingStatement();

    QSqlQuery query_;
    std::function<QSqlQuery()> pending_;
    QStringList columns_;
    bool eof_ = true;
    bool active_ = false;
};

class Table : public QObject, public Cursor {
    Q_OBJECT
    Q_PROPERTY(QString databaseName READ databaseName WRITE setDatabaseName)
    Q_PROPERTY(QString tableName READ tableName WRITE setTableName)
    Q_PROPERTY(bool active READ active)

public:
    explicit Table(Database* database, QObject* parent = nullptr);

    QString databaseName() const { return databaseName_; }
    void setDatabaseName(const QString& name) { databaseName_ = name; }
    // "t_plyty.db" and "t_plyty" name the same table.
    QString tableName() const { return tableName_; }
    void setTableName(const QString& name) { tableName_ = name; }
    bool active() const { return isOpen(); }

    // Connects the database when needed and stands at the first row, which is read when asked
    // for; nothing when open already.
    void open();
    void close();
    // Stands at the first row again, read anew when asked for.
    void first();
    // The rows the table holds, counted when first asked for after open or first and kept up to
    // date with the rows appended here; the database must be connected for the count.
    int recordCount();

    // Starts a new row, posting the one before it first.
    void append();
    void setFieldValue(const QString& name, const QVariant& value);
    // Stores the appended row.
    void post();

private:
    QString sqlName() const;
    // The table's name as the connected database's statements quote it.
    QString quotedName() const;
    void requireActive() const;

    Database* database_;
    QString databaseName_;
    QString tableName_;
    int recordCount_ = 0;
    bool appending_ = false;
    std::vector<std::pair<QString, QVariant>> newRow_;
    QSqlQuery insert_;
    QString insertText_;
};

// One statement at a time: close, clearSql, addSql (a line at a time), bind values for its "?"
// placeholders, open, then read. Clearing the text drops the bound values too. The last few
// statements stay prepared between runs: one run again with other values is not parsed again,
// nor on a server prepared and freed in two more round trips.
class Query : public QObject, public Cursor {
    Q_OBJECT
    Q_PROPERTY(bool active READ active)

public:
    explicit Query(Database* database, QObject* parent = nullptr);

    void close();
    void clearSql();
    void addSql(const QString& line);
    const QStringList& sql() const { return sql_; }
    // Binds the next "?" of the statement, in order. A text's NUL characters are left out, as
    // they are from every stored text, so that a value compares with what was stored from it.
    void addBindValue(const QVariant& value);

    void open();
    bool active() const { return isOpen(); }
    // The number of rows of the result, whatever row the cursor is on.
    int recordCount();
    // Runs the statement and hands the whole numbers of its first `columns` columns to `row`, row
    // after row, through the driver's quickest way; the query is left closed. For a result too
    // long to hold as texts: its rows are named by keys, read again when needed, and the reader
    // keeps them as compactly as it can, with no copy of every row in between.
    void readWholeNumberRows(int columns, const WholeNumberRow& row);
    // The same numbers, one row after another in one list.
    std::vector<qint64> wholeNumberRows(int columns);
    // As readWholeNumberRows(), for a statement ordered by `keyColumn`, lowest first, which holds
    // the row key (Database::rowKey) of `table`: a driver that can may read the rows in halves of
    // that table's keys side by side, on two processor cores, starting as `halving` says. The rows
    // come in the same order.
    void readWholeNumberRowsInHalves(
        int columns, const QString& table, const QString& keyColumn, const Halving& halving, const WholeNumberRow& row);

private:
    // readWholeNumberRows() with the query closed and its database open.
    void readWholeNumberRowsOnceOpen(int columns, const WholeNumberRow& row);

    struct PreparedStatement {
        QString text;
        qsizetype values; // bound at each run
        QSqlQuery statement;
    };
    static constexpr std::size_t keptStatements = 4;

    // Runs the current text with the bound values. With `keep`, it runs the kept statement of the
    // same text, and the statement returned is kept again once close() takes it back.
    QSqlQuery execute(bool keep);
    // The connection is closing: its statements go with it.
    void forgetStatements();

    Database* database_;
    QStringList sql_;
    QVariantList bindings_;
    int recordCount_ = -1;
    std::vector<PreparedStatement> kept_; // the most recently run first
    std::optional<PreparedStatement> reading_; // the statement the cursor reads, to be kept
};

} // namespace platform
