// The PostgreSQL driver of the engine, over QtSql's QPSQL. The only unit that knows PostgreSQL's
// own statements: the upper-casing function it keeps on the server, the trigram indexes that serve
// searches, and how a lost connection shows in libpq. Passwords are libpq's own business
// (~/.pgpass, PGPASSFILE); the engine never reads or stores one.
#include "platform/Errors.h"
#include "platform/database/CaseMapping.h"
#include "platform/database/DatabaseDriver.h"

#include <QCryptographicHash>
#include <QLibrary>
#include <QMutex>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <libpq-fe.h>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform {

namespace {

const QString qtDriverName = QStringLiteral("QPSQL");
// Serialises the engine's schema changes between clients that connect at the same moment.
const QString schemaLock = QStringLiteral("select pg_catalog.pg_advisory_xact_lock(7305110110)");
// Writers take turns with it from the start of their transaction to its end.
const QString writersLock = QStringLiteral("select pg_catalog.pg_advisory_xact_lock(7305110111)");
// The SQLSTATE of a lock not granted within lock_timeout.
const QString lockNotAvailable = QStringLiteral("55P03");

// libpq's own test of a connection, taken from the libpq that QPSQL loaded with its first
// connection. Linking libpq into the programs instead would have every start, with or without a
// server, load it with its Kerberos, LDAP and TLS libraries: a third of a bare window's start.
using ConnectionStatus = ConnStatusType (*)(const PGconn*);

ConnectionStatus libpqConnectionStatus()
{
    static ConnectionStatus status = nullptr;
    if (!status) {
        QLibrary libpq(QStringLiteral("pq"), 5);
        status = reinterpret_cast<ConnectionStatus>(libpq.resolve("PQstatus"));
    }
    return status;
}

// libpq's message without what only a developer reads: the severity, also where libpq puts it
// after its own words ("connection to server … failed: FATAL:  …"), the statement quoted with a
// caret under the fault, and the SQLSTATE code QPSQL appends, which is empty for a connection the
// server closed.
QString readableError(const QSqlError& error)
{
    QString text = errorText(error);
    static const QRegularExpression code(QStringLiteral("\\((\\w{5})?\\)\\s*$"));
    text.remove(code);
    static const QRegularExpression severity(QStringLiteral("(^|:\\s+)(ERROR|FATAL|PANIC):\\s+"));
    QStringList lines;
    for (QString line : text.split(u'\n')) {
        line = line.trimmed();
        line.replace(severity, QStringLiteral("\\1"));
        if (line.isEmpty() || line.startsWith(QStringLiteral("LINE ")) || line == u"^")
            continue;
        lines << line;
    }
    return lines.join(u'\n');
}

QString literal(const QString& text)
{
    return u'\'' + QString(text).replace(u'\'', QStringLiteral("''")) + u'\'';
}

QString describe(const DatabaseAlias& alias)
{
    QString where = alias.host.isEmpty() ? QStringLiteral("localhost") : alias.host;
    if (alias.port != 0)
        where += u':' + QString::number(alias.port);
    return where + u'/' + alias.database;
}

bool isSurrogate(char32_t c)
{
    return c >= 0xD800 && c <= 0xDFFF;
}

// SQLite's LIKE, which the engine's search follows, treats ASCII letters of either case alike;
// PostgreSQL's LIKE tells them apart. Both sides of every comparison are therefore folded to
// capitals here, ASCII only, as SQLite does.
char16_t likeFold(char16_t c)
{
    return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c;
}

// The engine's upper-casing as an expression over $1 on the server, which depends on no locale:
// ASCII letters by upper() under the "C" collation, which is quick, then a translate() of the few
// other characters the mapping (then the LIKE folding) changes. translate() costs time for each
// character it is given, so a mapping that treats ASCII letters otherwise is the one that has
// every character in it.
struct ServerUpperCase {
    QString function;
    QString body;
};

// What the server's upper-casing, then LIKE's folding, makes of `c`. A character that the mapping
// makes into nothing or into half a surrogate pair stays, as translate() cannot be told otherwise.
char32_t serverUpper(const CaseMapping& mapping, char32_t c)
{
    if (c == 0 || c >= 0x10000 || isSurrogate(c))
        return c;
    const char16_t mapped = likeFold(mapping.map(static_cast<char16_t>(c)));
    return mapped == 0 || isSurrogate(mapped) ? c : mapped;
}

ServerUpperCase serverUpperCase(const CaseMapping& mapping)
{
    const auto folded = [&](char32_t c) { return likeFold(mapping.map(static_cast<char16_t>(c))); };
    bool asciiAsInC = true;
    for (char32_t c = 1; c < 0x80; ++c)
        asciiAsInC = asciiAsInC && folded(c) == likeFold(static_cast<char16_t>(c));
    QString from;
    QString to;
    for (char32_t c = asciiAsInC ? 0x80 : 1; c < 0x10000; ++c) {
        const char32_t mapped = serverUpper(mapping, c);
        if (mapped != c) {
            from += QChar(static_cast<char16_t>(c));
            to += QChar(static_cast<char16_t>(mapped));
        }
    }
    ServerUpperCase result;
    const QString text = asciiAsInC ? QStringLiteral("pg_catalog.upper($1 collate \"C\")") : QStringLiteral("$1");
    result.body = from.isEmpty()
        ? text
        : QStringLiteral("pg_catalog.translate(%1, %2, %3)").arg(text, literal(from), literal(to));
    // The name carries the expression, so an index built with one mapping is never read with another.
    const QByteArray digest = QCryptographicHash::hash(result.body.toUtf8(), QCryptographicHash::Sha1).toHex();
    result.function = QStringLiteral("engine_upper_") + QString::fromLatin1(digest.left(12));
    return result;
}

// For each character a pattern may hold, the characters of a stored value that the server's
// upper-casing makes into it.
class UpperCasePreimages {
public:
    explicit UpperCasePreimages(const CaseMapping& mapping)
        : changed_(0x10000)
    {
        for (char32_t c = 1; c < 0x10000; ++c)
            if (const char32_t image = serverUpper(mapping, c); image != c) {
                changed_[c] = true;
                others_[image] += c;
            }
    }

    std::u32string of(char32_t upper) const
    {
        std::u32string characters;
        if (upper >= changed_.size() || !changed_[upper])
            characters += upper;
        if (const auto found = others_.find(upper); found != others_.end())
            characters += found->second;
        return characters;
    }

private:
    std::vector<bool> changed_; // whether the upper-casing changes each character
    std::unordered_map<char32_t, std::u32string> others_;
};

// A mapping's preimages, worked out once: every search asks for them, and they take a look at
// each of the 65,536 characters.
const UpperCasePreimages& preimagesOf(const CaseMapping& mapping)
{
    static QMutex lock;
    static std::unordered_map<std::uint64_t, std::unique_ptr<const UpperCasePreimages>> known;
    const QMutexLocker locked(&lock);
    std::unique_ptr<const UpperCasePreimages>& preimages = known[mapping.identity()];
    if (!preimages)
        preimages = std::make_unique<const UpperCasePreimages>(mapping);
    return *preimages;
}

// A character of a regular expression as itself, with no special meaning there or in brackets.
QString regexCharacter(char32_t c)
{
    if ((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'))
        return QChar(static_cast<char16_t>(c));
    return c < 0x10000 ? QStringLiteral("\\u%1").arg(uint(c), 4, 16, QChar(u'0'))
                       : QStringLiteral("\\U%1").arg(uint(c), 8, 16, QChar(u'0'));
}

// A regular expression that a stored value matches exactly when its upper-cased form is like
// `pattern`, as LIKE reads a pattern without an escape character: each literal stands for every
// character that upper-cases to it, "_" for any one character and "%" for any run. Matching the
// stored value lets a trigram index of the column itself serve the search, and spares the server
// the upper-casing of every row the index lets through. Nothing when a literal of the pattern is
// no character's upper case, so that no value can match.
std::optional<QString> storedValueRegex(const QString& pattern, const CaseMapping& mapping)
{
    const UpperCasePreimages& preimages = preimagesOf(mapping);
    QString regex;
    bool anyRunBefore = false;
    for (const uint c : pattern.toUcs4()) {
        if (c == u'%') {
            anyRunBefore = true;
            continue;
        }
        // Runs at either end go without saying once the expression is not anchored there.
        if (anyRunBefore && !regex.isEmpty())
            regex += QStringLiteral(".*");
        anyRunBefore = false;
        if (c == u'_') {
            regex += u'.';
            continue;
        }
        const std::u32string characters = preimages.of(c < 0x10000 ? likeFold(static_cast<char16_t>(c)) : c);
        if (characters.empty())
            return std::nullopt;
        QString atom;
        for (const char32_t matching : characters)
            atom += regexCharacter(matching);
        regex += characters.size() == 1 ? atom : u'[' + atom + u']';
    }
    if (!pattern.startsWith(u'%'))
        regex.prepend(u'^');
    if (!pattern.endsWith(u'%'))
        regex += u'$';
    // A pattern of wildcards alone: every value, which an empty expression would say as well were
    // it not bound as a null.
    if (regex.isEmpty())
        regex = u'^';
    return regex;
}

// For the short pattern alone; its collation stays the database's.
QString asciiFolding(const QString& expression)
{
    return QStringLiteral("pg_catalog.translate(%1, 'abcdefghijklmnopqrstuvwxyz', 'ABCDEFGHIJKLMNOPQRSTUVWXYZ')")
        .arg(expression);
}

void execute(QSqlQuery& query, const QString& statement, const QString& failure)
{
    if (!query.exec(statement))
        throw DatabaseError(failure.arg(readableError(query.lastError())));
}

class PostgresDriver : public DatabaseDriver {
public:
    QSqlDatabase open(const DatabaseAlias& alias, const QString& connectionName) const override
    {
        if (!QSqlDatabase::isDriverAvailable(qtDriverName))
            throw DatabaseError(QStringLiteral("Cannot open database \"%1\": the PostgreSQL driver of QtSql (QPSQL) "
                                               "is not installed")
                                    .arg(describe(alias)));
        QSqlDatabase connection = QSqlDatabase::addDatabase(qtDriverName, connectionName);
        connection.setHostName(alias.host);
        if (alias.port != 0)
            connection.setPort(alias.port);
        connection.setDatabaseName(alias.database);
        connection.setUserName(alias.user);
        // A server that does not answer must not hang the program for the system's TCP timeout.
        connection.setConnectOptions(QStringLiteral("connect_timeout=10"));
        if (!connection.open()) {
            const QString reason = readableError(connection.lastError());
            throw DatabaseError(QStringLiteral("Cannot open database \"%1\": %2").arg(describe(alias), reason));
        }
        // The catalogue's statements join programs to their one disc each, which the unique disc id
        // finds at once. The planner would rather hash every disc before the first program is
        // found: a search that finds nothing would cost as much as reading all discs, and one that
        // finds thousands of programs costs no less with the lookups.
        QSqlQuery settings(connection);
        if (!settings.exec(QStringLiteral("set enable_hashjoin = off"))) {
            const QString reason = readableError(settings.lastError());
            settings = QSqlQuery();
            connection.close();
            throw DatabaseError(QStringLiteral("Cannot open database \"%1\": %2").arg(describe(alias), reason));
        }
        // The engine keeps statements prepared between runs. Left to itself, the server would
        // settle on one plan for a search after five runs, whatever the word: for a word the
        // trigram indexes find nothing in, a walk through the whole of each (four times as slow
        // as reading every row), and for a word in most programs no parallel scan (half as slow
        // again). Planning each run with its word costs under a millisecond. A server before
        // PostgreSQL 12 does not know the setting and is left to choose.
        settings.exec(QStringLiteral("set plan_cache_mode = force_custom_plan"));
        return connection;
    }

    void create(const DatabaseAlias& alias, const QStringList& /*schema*/) const override
    {
        // Creating a database on a server is its administrator's job; the engine fills an empty one.
        throw DatabaseError(
            QStringLiteral("Database \"%1\" must be created on the server by its administrator").arg(describe(alias)));
    }

    void installUpperCase(QSqlDatabase& connection, const CaseMapping& mapping) const override
    {
        const ServerUpperCase upper = serverUpperCase(mapping);
        if (functionExists(connection, upper.function))
            return;
        const QString failure = QStringLiteral("Cannot install the function %1: %2").arg(upper.function);
        if (!connection.transaction())
            throw DatabaseError(failure.arg(readableError(connection.lastError())));
        try {
            QSqlQuery query(connection);
            execute(query, schemaLock, failure);
            if (!functionExists(connection, upper.function)) {
                // A plain SQL function is inlined into queries and index definitions alike, so the
                // planner sees the same expression in both.
                execute(query,
                    QStringLiteral("create function %1(text) returns text language sql immutable strict parallel safe "
                                   "as $engine$ select %2 $engine$")
                        .arg(upper.function, upper.body),
                    failure);
            }
            if (!connection.commit())
                throw DatabaseError(failure.arg(readableError(connection.lastError())));
        } catch (...) {
            connection.rollback();
            throw;
        }
    }

    void createTablesWhenEmpty(
        QSqlDatabase& connection, const DefaultAlias& definition, const CaseMapping* mapping) const override
    {
        const QString failure = QStringLiteral("Cannot create the tables of database %1: %2").arg(definition.name);
        if (!connection.transaction())
            throw DatabaseError(failure.arg(readableError(connection.lastError())));
        try {
            QSqlQuery query(connection);
            execute(query, schemaLock, failure);
            execute(query,
                QStringLiteral("select count(*) from pg_catalog.pg_tables where schemaname = current_schema()"),
                failure);
            if (!query.next())
                throw DatabaseError(failure.arg(readableError(query.lastError())));
            if (query.value(0).toLongLong() > 0) {
                connection.rollback();
                return;
            }
            const bool indexed = mapping && !definition.searchedColumns.empty();
            // The trigram index is what lets a search for a word skip the rows without the word's
            // letters; pg_trgm is a trusted extension, so the database's owner may add it.
            if (indexed)
                execute(query, QStringLiteral("create extension if not exists pg_trgm"), failure);
            for (const QString& statement : definition.schema)
                execute(query, statement, failure);
            if (indexed) {
                for (const SearchedColumn& searched : definition.searchedColumns)
                    execute(query, trigramIndex(searched), failure);
            }
            if (!connection.commit())
                throw DatabaseError(failure.arg(readableError(connection.lastError())));
        } catch (...) {
            connection.rollback();
            throw;
        }
    }

    bool searchIndexesInPlace(
        QSqlDatabase& connection, const DefaultAlias& definition, const CaseMapping& /*mapping*/) const override
    {
        return outdatedIndexes(connection, definition).empty();
    }

    void createSearchIndexes(QSqlDatabase& connection, const DefaultAlias& definition, const CaseMapping& /*mapping*/,
        const Progress& progress) const override
    {
        const std::vector<SearchedColumn> outdated = outdatedIndexes(connection, definition);
        qint64 done = 0;
        for (const SearchedColumn& searched : outdated) {
            if (progress)
                progress(done, qint64(outdated.size()));
            if (!connection.transaction())
                return;
            QSqlQuery query(connection);
            // Another program may have replaced it meanwhile; one that may not is searched as it is.
            if (!query.exec(schemaLock) || !query.exec(trigramIndex(searched))
                || !query.exec(QStringLiteral("drop index if exists %1").arg(indexName(searched, u"search")))
                || !connection.commit()) {
                query.finish();
                connection.rollback();
                return;
            }
            ++done;
        }
        if (progress && !outdated.empty())
            progress(done, done);
    }

    SearchCandidates upperCaseLikeCandidates(QSqlDatabase& /*connection*/,
        std::unique_ptr<KeptWithConnection>& /*kept*/, const QString& table, const QStringList& columns,
        const QString& pattern, const CaseMapping& mapping) const override
    {
        // One clause per column, so that the planner can put together what each column's index finds.
        // A word without three characters in a row gives the trigram indexes nothing to look up,
        // and the server reads every row; matching the stored values still spares it the
        // upper-casing of each, which costs five times as much as the match.
        SearchCandidates candidates;
        candidates.condition = QStringLiteral("false");
        candidates.rowKey = table + QStringLiteral(".ctid");
        candidates.exact = true;
        if (const std::optional<QString> regex = storedValueRegex(pattern, mapping)) {
            QStringList clauses;
            for (const QString& column : columns) {
                clauses << QStringLiteral("%1.%2 ~ ?").arg(table, column);
                candidates.values << *regex;
            }
            candidates.condition = u'(' + clauses.join(QStringLiteral(" or ")) + u')';
        }
        return candidates;
    }

    QString anyUpperCaseLike(const QStringList& columns, const CaseMapping& mapping) const override
    {
        const QString function = serverUpperCase(mapping).function;
        // "$1" stands in every clause: the one bound pattern, compared without an escape character
        // as in SQLite, so a backslash in a word is a backslash.
        QStringList clauses;
        for (const QString& column : columns)
            clauses
                << QStringLiteral("%1(%2) like %3 escape ''").arg(function, column, asciiFolding(QStringLiteral("$1")));
        return u'(' + clauses.join(QStringLiteral(" or ")) + u')';
    }

    void beginWriting(QSqlDatabase& connection) const override
    {
        // Row locks cannot stop two writers from reading the same highest id; a lock every writer
        // of the database takes first can. Another writer's turn is waited for five seconds, as
        // SQLite's busy timeout does: a writer whose computer stopped half-way must not hold up
        // everybody else's window until the server gives up on its connection.
        const QString failure = QStringLiteral("Cannot start writing: %1");
        QSqlQuery query(connection);
        execute(query, QStringLiteral("begin"), failure);
        try {
            execute(query, QStringLiteral("set local lock_timeout = '5s'"), failure);
            if (!query.exec(writersLock)) {
                const QSqlError error = query.lastError();
                throw DatabaseError(
                    failure.arg(error.nativeErrorCode() == lockNotAvailable ? QStringLiteral("database is locked")
                                                                            : readableError(error)));
            }
            // Only the turn is bounded: a statement of the writer's own waits as it did.
            execute(query, QStringLiteral("reset lock_timeout"), failure);
        } catch (...) {
            query.exec(QStringLiteral("rollback"));
            throw;
        }
    }

    bool hasUniqueIndex(QSqlDatabase& connection, const QString& table, const QString& column) const override
    {
        QSqlQuery query(connection);
        query.prepare(QStringLiteral(
            "select count(*) from pg_catalog.pg_index i join pg_catalog.pg_class t on t.oid = i.indrelid "
            "join pg_catalog.pg_attribute a on a.attrelid = t.oid and a.attnum = i.indkey[0] "
            "where i.indisunique and i.indnatts = 1 and i.indpred is null and pg_catalog.pg_table_is_visible(t.oid) "
            "and t.relname = ? and a.attname = ?"));
        query.addBindValue(table.toLower());
        query.addBindValue(column.toLower());
        if (!query.exec() || !query.next())
            throw DatabaseError(
                QStringLiteral("Cannot look up the indexes of %1: %2").arg(table, readableError(query.lastError())));
        return query.value(0).toLongLong() > 0;
    }

    // A row's place in its table's file, block and line, as one number in the same order.
    QString rowKey(const QString& table) const override
    {
        return QStringLiteral("((%1.ctid::text::point)[0]::bigint * 65536 + (%1.ctid::text::point)[1]::bigint)")
            .arg(table);
    }

    std::pair<QString, QVariantList> rowKeyAmong(const QString& table, const std::vector<qint64>& keys) const override
    {
        // One array of places rather than a placeholder each: the server finds each row by its place.
        QStringList places;
        for (const qint64 key : keys)
            places << QStringLiteral("\"(%1,%2)\"").arg(key / 65536).arg(key % 65536);
        return { QStringLiteral("%1.ctid = any(cast(? as tid[]))").arg(table), { u'{' + places.join(u',') + u'}' } };
    }

    QString errorMessage(const QSqlError& error) const override { return readableError(error); }

    bool connectionLost(const QSqlDatabase& connection) const override
    {
        // QPSQL closes a connection itself when libpq finds it broken.
        if (!connection.isOpen())
            return true;
        const QVariant handle = connection.driver()->handle();
        if (!handle.isValid() || qstrcmp(handle.typeName(), "PGconn*") != 0)
            return false;
        PGconn* native = *static_cast<PGconn* const*>(handle.constData());
        const ConnectionStatus status = libpqConnectionStatus();
        return !native || (status && status(native) == CONNECTION_BAD);
    }

private:
    static QString indexName(const SearchedColumn& searched, QStringView kind)
    {
        return QStringLiteral("%1_%2_%3").arg(searched.table, searched.column, kind).toLower();
    }

    // The index of the stored values themselves, which the search's regular expressions use.
    // Rows added wait in the index's pending list, which every search reads whole; a catalogue
    // that grows a disc at a time seldom wakes autovacuum, so the list is kept short.
    static QString trigramIndex(const SearchedColumn& searched)
    {
        return QStringLiteral("create index if not exists %1 on %2 using gin (%3 gin_trgm_ops) "
                              "with (gin_pending_list_limit = 64)")
            .arg(indexName(searched, u"trigrams"), searched.table, searched.column);
    }

    // Catalogues the engine made before its searches read the stored values have their indexes on
    // the upper-cased columns, which no search uses; each gives way to a new one.
    static std::vector<SearchedColumn> outdatedIndexes(QSqlDatabase& connection, const DefaultAlias& definition)
    {
        const QStringList existing = indexNames(connection);
        std::vector<SearchedColumn> outdated;
        for (const SearchedColumn& searched : definition.searchedColumns)
            if (existing.contains(indexName(searched, u"search"))
                && !existing.contains(indexName(searched, u"trigrams")))
                outdated.push_back(searched);
        return outdated;
    }

    // The indexes of the tables the connection sees without naming a schema.
    static QStringList indexNames(QSqlDatabase& connection)
    {
        QSqlQuery query(connection);
        QStringList names;
        if (query.exec(QStringLiteral("select relname from pg_catalog.pg_class where relkind = 'i' "
                                      "and pg_catalog.pg_table_is_visible(oid)")))
            while (query.next())
                names << query.value(0).toString();
        return names;
    }

    static bool functionExists(QSqlDatabase& connection, const QString& function)
    {
        QSqlQuery query(connection);
        query.prepare(QStringLiteral("select pg_catalog.to_regprocedure(?) is not null"));
        query.addBindValue(function + QStringLiteral("(text)"));
        if (!query.exec() || !query.next())
            throw DatabaseError(
                QStringLiteral("Cannot look up the function %1: %2").arg(function, readableError(query.lastError())));
        return query.value(0).toBool();
    }
};

} // namespace

const DatabaseDriver& postgresDriver()
{
    static const PostgresDriver driver;
    return driver;
}

} // namespace platform
