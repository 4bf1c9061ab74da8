// What a database driver of the engine does: open the database an alias points to, create a new
// one from a schema, and put the engine's own functions into a connection. Every text that only
// one SQL product understands lives in that product's driver.
#pragma once

#include "platform/database/DatabaseAliases.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace platform {

class CaseMapping;

// The database's own words for a failure when it gave any, Qt's otherwise: what the user reads.
QString errorText(const QSqlError& error);

// How far a long piece of work has come: `done` of `total` steps.
using Progress = std::function<void(qint64 done, qint64 total)>;
// One row of whole numbers, as many as the reader asked for.
using WholeNumberRow = std::function<void(const qint64* numbers)>;
// When a read in halves of a table's keys starts on its upper half: by default once the rows have
// shown themselves many, so that a statement that finds a few runs once, as it would alone. At
// once for a statement that reads every row of the table whatever it finds (`atOnce`), or that
// gathers and sorts many rows before its first one: when `atOnceIfAnyRowOf`, a statement bound to
// `values`, gives a row.
struct Halving {
    bool atOnce = false;
    QString atOnceIfAnyRowOf;
    QVariantList values;
};

// A condition on the rows of one table that an index answers without reading every row, and
// that holds at least for every row a search condition holds for; unless it is `exact`, rows it
// lets through are still checked by that condition. `values` are bound, in order, to its "?"
// placeholders. `rowKey` names each of the table's rows, and lists them in the order a scan of the
// table meets them, for a statement whose rows must come as they came before the index served
// it. Empty when no index can help.
struct SearchCandidates {
    QString condition;
    QVariantList values;
    QString rowKey;
    // The condition holds for exactly the rows the search condition holds for.
    bool exact = false;
    // The condition reads something of every row, only less than the search condition would: a
    // statement read in halves of the table's keys is halved at once (Halving::atOnce).
    bool readsEveryRow = false;
    // The same rows found by reading `joinedTable` beside the searched table, with
    // `joinedCondition` in place of `condition`, bound to the same values, and `joinedRowKey` in
    // place of `rowKey`: a statement led by the index meets each row found once, in the index's
    // order, instead of first gathering the rows found into a list. Empty when there is no such
    // table.
    QString joinedTable;
    QString joinedCondition;
    QString joinedRowKey;
    bool isEmpty() const { return condition.isEmpty(); }
};

// What a driver keeps with a connection from one read to the next (statements prepared, a
// second connection of its own), let go before the connection closes.
class KeptWithConnection {
public:
    virtual ~KeptWithConnection() = default;
};

class DatabaseDriver {
public:
    virtual ~DatabaseDriver() = default;

    // Opens the existing database of `alias` on a new Qt connection; throws DatabaseError when
    // it is missing or cannot be read.
    virtual QSqlDatabase open(const DatabaseAlias& alias, const QString& connectionName) const = 0;

    // Creates the database of `alias`, which does not exist yet, and runs `schema` in it.
    virtual void create(const DatabaseAlias& alias, const QStringList& schema) const = 0;

    // Makes the engine's upper-casing with `mapping` available on this connection: SQLite's upper()
    // itself, or a function a server keeps, installed when missing.
    virtual void installUpperCase(QSqlDatabase& connection, const CaseMapping& mapping) const = 0;

    // Creates the tables of `definition` in an opened database that has no tables yet, all in one
    // transaction, with the indexes that serve searches of its searched columns when `mapping` is
    // given; a database with tables is used as it is. Drivers whose create() makes the whole
    // database do nothing here.
    virtual void createTablesWhenEmpty(
        QSqlDatabase& /*connection*/, const DefaultAlias& /*definition*/, const CaseMapping* /*mapping*/) const
    {
    }

    // Starts a transaction in which this connection is the database's one writer until it commits
    // or rolls back, so that what it reads there (the highest id, say) still holds when it writes.
    // A writer of another program waits for its turn. Throws DatabaseError.
    virtual void beginWriting(QSqlDatabase& connection) const = 0;

    // Whether an index makes the values of `column` unique in `table`, on its own and for every row.
    virtual bool hasUniqueIndex(QSqlDatabase& connection, const QString& table, const QString& column) const = 0;

    // Called as the opening of a database starts: work that createSearchIndexes() will need and
    // that does not need the database can start meanwhile.
    virtual void prepareSearchIndexes(const DefaultAlias& /*definition*/, const CaseMapping& /*mapping*/) const { }

    // Whether the indexes createSearchIndexes() builds are all there and up to date, so that it
    // would do nothing. Only reads.
    virtual bool searchIndexesInPlace(
        QSqlDatabase& /*connection*/, const DefaultAlias& /*definition*/, const CaseMapping& /*mapping*/) const
    {
        return false;
    }

    // Builds the indexes that narrow searches of the searched columns of `definition` where they
    // are missing, each in one transaction with what keeps it up to date as rows are added, and
    // reports its progress. A database that cannot take them (read-only, damaged) is searched
    // without them.
    virtual void createSearchIndexes(QSqlDatabase& /*connection*/, const DefaultAlias& /*definition*/,
        const CaseMapping& /*mapping*/, const Progress& /*progress*/) const
    {
    }

    // The candidates among `table`'s rows for "upper(column) like pattern" on any of `columns`,
    // when an index made by createSearchIndexes or createTablesWhenEmpty serves them for this
    // pattern. What the driver keeps with the connection is in `kept`.
    virtual SearchCandidates upperCaseLikeCandidates(QSqlDatabase& /*connection*/,
        std::unique_ptr<KeptWithConnection>& /*kept*/, const QString& /*table*/, const QStringList& /*columns*/,
        const QString& /*pattern*/, const CaseMapping& /*mapping*/) const
    {
        return {};
    }

    // A whole number that names each row of `table` for as long as the row is not changed, in
    // the order a scan of the table meets the rows: what a result keeps instead of the row's texts.
    virtual QString rowKey(const QString& table) const = 0;

    // The condition that a row of `table` is one of those `keys` name, with the values to bind to
    // its "?" placeholders.
    virtual std::pair<QString, QVariantList> rowKeyAmong(
        const QString& table, const std::vector<qint64>& keys) const = 0;

    // Runs `statement` with `values` and hands the whole numbers of the first `columns` columns of
    // each row to `row` as it is read, quicker than QtSql's row by row reading; false, with nothing
    // run, when the driver has no quicker way. Throws DatabaseError, and what `row` throws.
    virtual bool readWholeNumbers(QSqlDatabase& /*connection*/, const QString& /*statement*/,
        const QVariantList& /*values*/, int /*columns*/, const WholeNumberRow& /*row*/) const
    {
        return false;
    }

    // The same rows as readWholeNumbers() gives, of a statement ordered by `keyColumn`, lowest
    // first, which holds the row key of `table`; the driver may read parts of them side by side on
    // connections of its own, made with the upper-casing `mapping` and kept in `kept` from one
    // call to the next with whatever else it keeps. False, with nothing run, when it reads them no
    // quicker that way.
    virtual bool readWholeNumbersInHalves(QSqlDatabase& /*connection*/, std::unique_ptr<KeptWithConnection>& /*kept*/,
        const CaseMapping* /*mapping*/, const QString& /*statement*/, const QVariantList& /*values*/,
        const QString& /*table*/, const QString& /*keyColumn*/, int /*columns*/, const Halving& /*halving*/,
        const WholeNumberRow& /*row*/) const
    {
        return false;
    }

    // Begins reading `connection` as one: the statements that follow, until endReadingAsOne(), see
    // the file as it was at the first of them and take its read lock once, not each its own. True
    // when it began, for endReadingAsOne() to end; false where a driver gains nothing by it, or in
    // a transaction already open.
    virtual bool beginReadingAsOne(QSqlDatabase& /*connection*/, std::unique_ptr<KeptWithConnection>& /*kept*/) const
    {
        return false;
    }
    // Never throws: a connection closed meanwhile has nothing left to end.
    virtual void endReadingAsOne(QSqlDatabase& /*connection*/, std::unique_ptr<KeptWithConnection>& /*kept*/) const { }

    // The text the user reads for a statement that failed.
    virtual QString errorMessage(const QSqlError& error) const { return errorText(error); }

    // After a failed statement, and before each use: whether the connection itself is gone (a
    // server restarted, a network down, a file replaced), so that the engine connects again.
    virtual bool connectionLost(const QSqlDatabase& /*connection*/) const { return false; }

    // A condition that holds when "upper(column) like pattern" holds for any of `columns`, with
    // the pattern the statement's one bound value, upper-cased with `mapping` and compared as
    // SQLite's LIKE compares. Needs installUpperCase with the same mapping on the connection.
    virtual QString anyUpperCaseLike(const QStringList& columns, const CaseMapping& mapping) const = 0;
};

// The driver an alias names ("SQLITE", "POSTGRESQL"); throws DatabaseError for a driver the
// engine lacks.
const DatabaseDriver& databaseDriver(const QString& name);

// SQLite through QtSql, embedded: the default driver.
const DatabaseDriver& sqliteDriver();

// A PostgreSQL server through QtSql, for a catalogue that several computers share.
const DatabaseDriver& postgresDriver();

} // namespace platform
