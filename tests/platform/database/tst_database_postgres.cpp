/*
 * Tests the platform database engine against a PostgreSQL server run by PostgresServer, with
 * SQLite as the reference for search results. Every test shares one temporary folder: initTestCase
 * points the engine's alias file, the XDG data folder and libpq's password file into it. Each test
 * then writes the alias entries it needs, registers a default alias with the schema and searched
 * columns, and opens a Database through that alias. The engine must then create, keep or replace
 * tables and trigram indexes, match rows with case-folded LIKE, bound a writer's wait and
 * reconnect after the server restarts. The data-driven search test keeps one SQLite and one
 * PostgreSQL database open per mapping across its rows, and cleanupTestCase releases them.
 */
#include "platform/Errors.h"
#include "platform/database/CaseMapping.h"
#include "platform/database/Database.h"
#include "platform/database/DatabaseAliases.h"
#include "support/PostgresServer.h"

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <atomic>
#include <memory>
#include <optional>

using namespace platform;
using testing::PostgresServer;

namespace {

// The ASCII letters and the nine Polish ones, as the catalogue program maps them.
const CaseMapping polishMapping { { u'a', u'A' }, { u'b', u'B' }, { u'c', u'C' }, { u'd', u'D' }, { u'e', u'E' },
    { u'f', u'F' }, { u'g', u'G' }, { u'h', u'H' }, { u'i', u'I' }, { u'j', u'J' }, { u'k', u'K' }, { u'l', u'L' },
    { u'm', u'M' }, { u'n', u'N' }, { u'o', u'O' }, { u'p', u'P' }, { u'q', u'Q' }, { u'r', u'R' }, { u's', u'S' },
    { u't', u'T' }, { u'u', u'U' }, { u'v', u'V' }, { u'w', u'W' }, { u'x', u'X' }, { u'y', u'Y' }, { u'z', u'Z' },
    { u'ą', u'Ą' }, { u'ć', u'Ć' }, { u'ę', u'Ę' }, { u'ł', u'Ł' }, { u'ń', u'Ń' }, { u'ó', u'Ó' }, { u'ś', u'Ś' },
    { u'ź', u'Ź' }, { u'ż', u'Ż' } };
// A mapping that leaves most ASCII letters alone: LIKE must still fold them as SQLite's does.
const CaseMapping partialMapping { { u'a', u'A' }, { u'g', u'G' }, { u'ź', u'Ź' }, { u'ó', u'Ó' }, { u'ł', u'Ł' },
    { u'ą', u'Ą' } };
// One that maps an ASCII letter elsewhere, which the server cannot leave to upper().
const CaseMapping oddMapping { { u'a', u'Ą' }, { u'x', u'€' }, { u'ł', u'Ł' }, { u'%', u'_' } };
// The two arrays run in parallel, indexed by the test's "mapping" column; their three entries
// match the loop bound in the data function and the sizes of `sqlite` and `postgres`.
const CaseMapping* const mappings[] { &polishMapping, &partialMapping, &oddMapping };
const char* const mappingNames[] { "polish", "partial", "odd" };

// On PostgreSQL, the unique constraint brings its own index, t_id_key, beside the explicit t_id,
// so a fresh table ends up with four indexes once the two trigram ones are added.
const QStringList schema { QStringLiteral("create table t (id integer not null unique, a text, b text)"),
    QStringLiteral("create index t_id on t (id)") };
// The engine derives the trigram index names from these pairs, which the tests expect as
// t_a_trigrams and t_b_trigrams.
const std::vector<SearchedColumn> searched { { QStringLiteral("t"), QStringLiteral("a") },
    { QStringLiteral("t"), QStringLiteral("b") } };

// Each row's id is its position here, so expected ids point into this list: 13 is "Żółw"/"ŻÓŁW",
// and "%GRA%" finds 0 ("Gra") and 4 ("gra"). The list mixes nulls, empty strings, LIKE wildcards,
// backslashes, quotes, non-Polish accents, an emoji outside the BMP, control characters and
// regular-expression characters.
const QList<std::pair<QVariant, QVariant>> rows { { "Gra", "." }, { "źródło", "x" }, { "AXB", "axb" }, { "Ab", "łódź" },
    { QVariant(), "gra" }, { QVariant(), QVariant() }, { "ä", "Ą" }, { "", "" }, { "GRY\\SETUP.EXE", "\"q\"" },
    { "x€", "€" }, { "O'Neil", "o" }, { "ĄĄ", "a%b" }, { "a_b", "a\\_b" }, { "Żółw", "ŻÓŁW" },
    { "zażółć gęślą jaźń", "ZAŻÓŁĆ GĘŚLĄ JAŹŃ" }, { "Ä", "é" }, { "100% RAM", "Windows 95" }, { "😀 emoji", "smile" },
    { "linia\nnowa [x]*+?(){}|^$.", "tab\tkropka... €uro" } };

} // namespace

// The QTest fixture: every slot is one scenario against the shared server and the temporary
// folder.
class TestDatabasePostgres : public QObject {
    Q_OBJECT

    PostgresServer server;
    // Holds aliases.conf, the data folder and the pgpass file, and goes away with the test object.
    QTemporaryDir dir;
    // Only grows, so every database created on the server during the run has its own name.
    int databaseCount = 0;
    // Opened once for all the patterns of a mapping, one of `mappings` each.
    std::unique_ptr<Database> sqlite[3];
    // Paired with `sqlite` by mapping index; both are filled once and reused by every pattern row
    // of that mapping.
    std::unique_ptr<Database> postgres[3];

    // Pre-incrementing makes the first name "db1"; an empty owner is passed on as it is to the
    // server helper.
    QString newDatabase(const QString& owner = QString())
    {
        const QString name = QStringLiteral("db%1").arg(++databaseCount);
        server.createDatabase(name, owner);
        return name;
    }

    // Truncation leaves only this test's entries in the file, so an alias from an earlier test
    // cannot be picked up.
    void writeAliases(const QString& text)
    {
        QFile file(dir.filePath(QStringLiteral("aliases.conf")));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toUtf8());
    }

    // A database of rows through the engine's own appends, on an alias named `alias`.
    void fill(Database& database)
    {
        // The table is opened as "t.db" while queries name it "t"; every row is appended with its
        // list index as id, and one post follows the loop.
        Table table(&database);
        table.setTableName(QStringLiteral("t.db"));
        table.open();
        for (int id = 0; id < rows.size(); ++id) {
            table.append();
            table.setFieldValue(QStringLiteral("id"), id);
            table.setFieldValue(QStringLiteral("a"), rows[id].first);
            table.setFieldValue(QStringLiteral("b"), rows[id].second);
        }
        table.post();
    }

    // The condition covers both columns and takes a single placeholder, so the pattern is bound
    // once; ordering by id lets the two drivers' lists be compared element by element.
    static QList<int> matching(Database& database, const QString& pattern)
    {
        Query query(&database);
        query.addSql(QStringLiteral("select id from t where %1 order by id")
                         .arg(database.anyUpperCaseLike({ QStringLiteral("a"), QStringLiteral("b") })));
        query.addBindValue(pattern);
        return ids(query);
    }

    // The same search through the rows the database's index lets through, when it serves the pattern.
    static std::optional<QList<int>> matchingThroughIndex(Database& database, const QString& pattern)
    {
        // Returns nullopt when the database offers no candidates for this pattern, so callers can
        // tell "no index help" from "no rows".
        const QStringList columns { QStringLiteral("a"), QStringLiteral("b") };
        const SearchCandidates candidates = database.upperCaseLikeCandidates(QStringLiteral("t"), columns, pattern);
        if (candidates.isEmpty())
            return std::nullopt;
        Query query(&database);
        // With an exact candidate set, its condition alone decides; otherwise it only narrows and
        // the full LIKE re-checks the rows. The binding below follows the placeholder order:
        // candidate values first, then the pattern last.
        query.addSql(QStringLiteral("select id from t where %1 order by id")
                         .arg(candidates.exact ? candidates.condition
                                               : candidates.condition + QStringLiteral(" and ")
                                     + database.anyUpperCaseLike(columns)));
        for (const QVariant& value : candidates.values)
            query.addBindValue(value);
        if (!candidates.exact)
            query.addBindValue(pattern);
        return ids(query);
    }

    // Opens the query and reads the first column of every row until eof.
    static QList<int> ids(Query& query)
    {
        query.open();
        QList<int> found;
        for (; !query.eof(); query.next())
            found << query.field(0).asInteger();
        return found;
    }

private slots:
    void initTestCase()
    {
        // Every path lands inside the temporary folder, and PGPASSFILE names a file that does not
        // exist, so no password file outside the test can let a connection in.
        qputenv("PLATFORM_DB_ALIASES", dir.filePath(QStringLiteral("aliases.conf")).toLocal8Bit());
        qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("data")).toLocal8Bit());
        qputenv("PGPASSFILE", dir.filePath(QStringLiteral("no-such-pgpass")).toLocal8Bit());
    }
    void cleanupTestCase()
    {
        // Closes the cached connections here, at the end of the run, rather than when the fixture
        // object is destroyed.
        for (auto& database : sqlite)
            database.reset();
        for (auto& database : postgres)
            database.reset();
    }

    void aliasEntryKeepsTheServerKeys()
    {
        // The section is looked up as "klub" though written "[Klub]", and DRIVER comes back
        // upper-cased; the host keeps its space.
        writeAliases(QStringLiteral("; club\n[Klub]\nDRIVER=postgresql\nHOST=/run/pg sock\nPORT=6543\n"
                                    "DATABASE=katalog\nUSER=ania\n"));
        const AliasFile aliases(dir.filePath(QStringLiteral("aliases.conf")));
        const DatabaseAlias club = *aliases.find(QStringLiteral("klub"));
        QCOMPARE(club.driver, QStringLiteral("POSTGRESQL"));
        QCOMPARE(club.host, QStringLiteral("/run/pg sock"));
        QCOMPARE(club.port, 6543);
        QCOMPARE(club.database, QStringLiteral("katalog"));
        QCOMPARE(club.user, QStringLiteral("ania"));

        // Storing with port 0 must drop the PORT key and write no PATH key, while the leading
        // comment line survives the rewrite.
        DatabaseAlias moved = club;
        moved.host = QStringLiteral("serwer.szkola.pl");
        moved.port = 0;
        aliases.store(moved);
        const DatabaseAlias stored = *aliases.find(QStringLiteral("Klub"));
        QCOMPARE(stored.host, QStringLiteral("serwer.szkola.pl"));
        QCOMPARE(stored.port, 0);
        QCOMPARE(stored.database, QStringLiteral("katalog"));
        QCOMPARE(stored.user, QStringLiteral("ania"));
        QFile file(aliases.fileName());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        QVERIFY(text.startsWith("; club\n"));
        QVERIFY(!text.contains("PATH="));
        QVERIFY(!text.contains("PORT="));
    }

    // libpq's severity is left out wherever it stands in the message.
    void missingDatabaseIsNamedPlainly()
    {
        // The message must start with the engine's own prefix and carry the server's wording for
        // the missing database.
        REQUIRE_POSTGRES(server);
        writeAliases(server.aliasEntry(QStringLiteral("Missing"), QStringLiteral("nie_ma")));
        Database database;
        database.setAliasName(QStringLiteral("Missing"));
        try {
            database.open();
            QFAIL("a database that does not exist was opened");
        } catch (const DatabaseError& error) {
            QVERIFY2(
                error.message().startsWith(QStringLiteral("Cannot open database \"")), qPrintable(error.message()));
            QVERIFY2(error.message().contains(QStringLiteral("failed: database \"nie_ma\" does not exist")),
                qPrintable(error.message()));
        }
    }

    void emptyDatabaseGetsTheTablesWithSearchIndexes()
    {
        REQUIRE_POSTGRES(server);
        const QString name = newDatabase();
        writeAliases(server.aliasEntry(QStringLiteral("Fresh"), name));
        // The default alias supplies the SQLite file name, the schema and the searched columns for
        // a database that has no tables yet.
        registerDefaultAlias({ QStringLiteral("Fresh"), QStringLiteral("fresh.sqlite"), schema, searched });
        {
            Database database;
            database.setAliasName(QStringLiteral("Fresh"));
            database.setUpperCase(&polishMapping);
            database.open();
            fill(database);
        }
        // Leaving the scope closed the first connection; the server must now hold all 19 rows and
        // exactly the four expected indexes.
        QCOMPARE(server.psql(name, QStringLiteral("select count(*) from t")), QString::number(rows.size()));
        QCOMPARE(server.psql(name,
                     QStringLiteral("select string_agg(indexname, ',' order by indexname) from pg_indexes "
                                    "where tablename = 't'")),
            QStringLiteral("t_a_trigrams,t_b_trigrams,t_id,t_id_key"));
        // Opening again finds the tables and adds nothing.
        Database again;
        again.setAliasName(QStringLiteral("Fresh"));
        again.setUpperCase(&polishMapping);
        again.open();
        QCOMPARE(server.psql(name, QStringLiteral("select count(*) from t")), QString::number(rows.size()));
        // Four is the count after the first open, so the second open must not add indexes again.
        QCOMPARE(server.psql(name, QStringLiteral("select count(*) from pg_indexes where tablename = 't'")),
            QStringLiteral("4"));
    }

    // A catalogue made when the indexes held the upper-cased columns gets those of the columns.
    void earlierSearchIndexesAreReplaced()
    {
        REQUIRE_POSTGRES(server);
        const QString name = newDatabase();
        writeAliases(server.aliasEntry(QStringLiteral("Earlier"), name));
        registerDefaultAlias({ QStringLiteral("Earlier"), QStringLiteral("earlier.sqlite"), schema, searched });
        {
            Database database;
            database.setAliasName(QStringLiteral("Earlier"));
            database.setUpperCase(&polishMapping);
            database.open();
            fill(database);
        }
        // Rebuilds the older layout: the trigram indexes are dropped and others are built over
        // upper() of the columns, under different names.
        server.psql(name,
            QStringLiteral("drop index t_a_trigrams, t_b_trigrams; "
                           "create index t_a_search on t using gin (upper(a) gin_trgm_ops); "
                           "create index t_b_search on t using gin (upper(b) gin_trgm_ops)"));
        Database database;
        database.setAliasName(QStringLiteral("Earlier"));
        database.setUpperCase(&polishMapping);
        database.open();
        QCOMPARE(server.psql(name,
                     QStringLiteral("select string_agg(indexname, ',' order by indexname) from pg_indexes "
                                    "where tablename = 't'")),
            QStringLiteral("t_a_trigrams,t_b_trigrams,t_id,t_id_key"));
        // value_or turns "no index help" into an empty list, so the comparison fails unless the
        // rebuilt indexes actually serve the pattern and find row 13.
        QCOMPARE(matchingThroughIndex(database, QStringLiteral("%ŻÓŁW%")).value_or(QList<int> {}), QList<int> { 13 });
    }

    void databaseWithTablesIsUsedAsItIs()
    {
        REQUIRE_POSTGRES(server);
        const QString name = newDatabase();
        // The existing table lacks column b and has no indexes, and the engine must leave it that
        // way instead of applying the registered schema.
        server.psql(name, QStringLiteral("create table t (id integer, a text); insert into t values (7, 'stary')"));
        writeAliases(server.aliasEntry(QStringLiteral("Old"), name));
        registerDefaultAlias({ QStringLiteral("Old"), QStringLiteral("old.sqlite"), schema, searched });
        Database database;
        database.setAliasName(QStringLiteral("Old"));
        database.setUpperCase(&polishMapping);
        database.open();
        Table table(&database);
        table.setTableName(QStringLiteral("t"));
        table.open();
        QCOMPARE(table.recordCount(), 1);
        QCOMPARE(table.fieldByName(QStringLiteral("a")).asString(), QStringLiteral("stary"));
        QCOMPARE(table.fieldIndex(QStringLiteral("b")), -1);
        QCOMPARE(server.psql(name, QStringLiteral("select count(*) from pg_indexes where tablename = 't'")),
            QStringLiteral("0"));
    }

    void failedCreationLeavesNothingBehind()
    {
        REQUIRE_POSTGRES(server);
        const QString name = newDatabase();
        writeAliases(server.aliasEntry(QStringLiteral("Broken"), name));
        // The second statement uses an unknown type, so creation fails after table t was already
        // created.
        registerDefaultAlias({ QStringLiteral("Broken"), QStringLiteral("broken.sqlite"),
            { schema.first(), QStringLiteral("create table u (x no_such_type)") }, searched });
        Database database;
        database.setAliasName(QStringLiteral("Broken"));
        database.setUpperCase(&polishMapping);
        // The open must fail, leave the database disconnected, and leave neither the table nor the
        // pg_trgm extension behind.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, database.open());
        QVERIFY(!database.connected());
        QCOMPARE(server.psql(name, QStringLiteral("select count(*) from pg_tables where schemaname = 'public'")),
            QStringLiteral("0"));
        QCOMPARE(server.psql(name, QStringLiteral("select count(*) from pg_extension where extname = 'pg_trgm'")),
            QStringLiteral("0"));
    }

    // The same rows, the same patterns: both drivers pick the same rows, whatever the letters.
    void searchPicksTheSameRowsAsSqlite_data()
    {
        // One row per mapping and pattern; newlines and tabs in the row name are escaped so each
        // name stays on one line.
        QTest::addColumn<int>("mapping");
        QTest::addColumn<QString>("pattern");
        for (int mapping = 0; mapping < 3; ++mapping) {
            for (const char* pattern : { "%", "", "%%", "%GRA%", "%gra%", "%gRa%", "%ŹRÓDŁO%", "%źródło%", "%A_B%",
                     "%_%", "_", "__", "%ŁÓ%", "_RA%", "%O", "Ą%", "%ą%", "%ä%", "%Ä%", "%É%", "%\\SETUP%", "%\\%",
                     "%\\_%", "%\"%", "%'%", "%A%B%", "%__%", "%%%ÓD%%", "GRA", "%€%", "%X€%", "%.%", "%\\%%",
                     "%100\\%%", "%ŻÓŁW%", "%żółw%", "%GĘŚLĄ%", "%😀%", "_ EMOJI", "%ZAŻÓŁĆ%JAŹŃ", "ŻÓŁW", "ŻÓŁW%",
                     "%ŁÓDŹ", "%ĄĄ%", "%€URO", "%X€%", "%O'NEIL%", "%GRY\\SETUP.EXE%", "%A\\_B%",
                     "%NOWA [X]*+?(){}|^$.%", "%A\nNOWA%", "%A_NOWA%", "%\tKROPKA%", "%...%", "%KROPKA...%", "%ZAŻ_ŁĆ%",
                     "%Ż_ŁW%", "GRA%", "%RA", "%😀 EM%", "%ÉÉÉ%", "%ĄĄĄ%" })
                QTest::addRow("%s %s", mappingNames[mapping],
                    QByteArray(pattern).replace('\n', "\\n").replace('\t', "\\t").constData())
                    << mapping << QString::fromUtf8(pattern);
        }
    }
    void searchPicksTheSameRowsAsSqlite()
    {
        QFETCH(int, mapping);
        QFETCH(QString, pattern);
        REQUIRE_POSTGRES(server);
        // The first row of a mapping builds and fills both databases; later rows reuse them.
        const int which = mapping;
        if (!sqlite[which]) {
            const QString suffix = QString::fromLatin1(mappingNames[which]);
            registerDefaultAlias(
                { QStringLiteral("Sqlite") + suffix, QStringLiteral("same.sqlite"), schema, searched });
            // The PostgreSQL alias gets an empty file name, and its server entry is appended
            // below.
            registerDefaultAlias({ QStringLiteral("Postgres") + suffix, QString(), schema, searched });
            const QString name = newDatabase();
            // Appending rather than calling writeAliases keeps the entries that earlier mappings
            // added to the file.
            QFile aliases(dir.filePath(QStringLiteral("aliases.conf")));
            QVERIFY(aliases.open(QIODevice::Append));
            aliases.write(server.aliasEntry(QStringLiteral("Postgres") + suffix, name).toUtf8());
            aliases.close();
            // Both slots get the same setup and differ only in the alias name.
            for (auto* slot : { &sqlite[which], &postgres[which] }) {
                *slot = std::make_unique<Database>();
                (*slot)->setAliasName(
                    (slot == &sqlite[which] ? QStringLiteral("Sqlite") : QStringLiteral("Postgres")) + suffix);
                (*slot)->setUpperCase(mappings[which]);
                (*slot)->open();
                fill(**slot);
            }
        }
        // SQLite's answer is the reference; PostgreSQL must pick the same ids in the same order.
        const QList<int> onSqlite = matching(*sqlite[which], pattern);
        const QList<int> onPostgres = matching(*postgres[which], pattern);
        QCOMPARE(onPostgres, onSqlite);
        // An index that serves the pattern only narrows the rows read, on either driver.
        for (Database* database : { sqlite[which].get(), postgres[which].get() })
            if (const std::optional<QList<int>> narrowed = matchingThroughIndex(*database, pattern))
                QCOMPARE(*narrowed, onSqlite);
    }

    void trigramIndexServesTheSearch()
    {
        REQUIRE_POSTGRES(server);
        // This database is never filled through the engine, so table t holds only the rows
        // generated below.
        const QString name = newDatabase();
        writeAliases(server.aliasEntry(QStringLiteral("Big"), name));
        registerDefaultAlias({ QStringLiteral("Big"), QStringLiteral("big.sqlite"), schema, searched });
        Database database;
        database.setAliasName(QStringLiteral("Big"));
        database.setUpperCase(&polishMapping);
        database.open();
        // Row g gets b = 'Opis zażółć ' followed by g*7. The pattern needs "ŻÓŁĆ 7028" next to
        // each other, so the number must begin with 7028: 7028 = 7*1004, 70280 = 7*10040, 70287 =
        // 7*10041, which gives the three expected ids.
        server.psql(name,
            QStringLiteral("insert into t select g, 'Program numer ' || g, 'Opis zażółć ' || (g * 7) "
                           "from generate_series(1, 20000) g; analyze t"));
        const QString pattern = QStringLiteral("%ŻÓŁĆ 7028%");
        const SearchCandidates candidates = database.upperCaseLikeCandidates(
            QStringLiteral("t"), { QStringLiteral("a"), QStringLiteral("b") }, pattern);
        // The candidate condition must decide by itself here, with no LIKE re-check.
        QVERIFY(candidates.exact);
        // The values go in as the literals the engine's driver sends for them.
        QString condition = candidates.condition;
        // Each '?' is replaced in order by a quoted literal with any single quote doubled, so
        // O'Neil would become 'O''Neil'.
        for (const QVariant& value : candidates.values)
            condition.replace(
                condition.indexOf(u'?'), 1, u'\'' + value.toString().replace(u'\'', QStringLiteral("''")) + u'\'');
        const QString plan = server.psql(name,
            // Whether the index can serve the condition at all: the planner prefers a plain scan of
            // a table this small.
            QStringLiteral("set enable_seqscan = off; explain select id from t where %1").arg(condition));
        // The plan must use both trigram indexes, one for each searched column.
        QVERIFY2(plan.contains(QStringLiteral("Bitmap Index Scan on t_a_trigrams"))
                && plan.contains(QStringLiteral("Bitmap Index Scan on t_b_trigrams")),
            qPrintable(plan));
        // The index path and the plain LIKE must agree on the same three rows.
        QCOMPARE(matchingThroughIndex(database, pattern).value_or(QList<int> {}), (QList<int> { 1004, 10040, 10041 }));
        QCOMPARE(matching(database, pattern), (QList<int> { 1004, 10040, 10041 }));
    }

    void passwordComesFromThePasswordFileOnly()
    {
        REQUIRE_POSTGRES(server);
        // The password holds a colon and a space; in the pgpass line the colon is escaped as "\:",
        // as libpq's file format requires.
        server.createRole(QStringLiteral("katalog"), QStringLiteral("tajne: hasło"));
        const QString name = newDatabase(QStringLiteral("katalog"));
        writeAliases(QStringLiteral("[Club]\nDRIVER=POSTGRESQL\nHOST=127.0.0.1\nPORT=%1\nDATABASE=%2\nUSER=katalog\n")
                         .arg(server.port())
                         .arg(name));
        registerDefaultAlias({ QStringLiteral("Club"), QStringLiteral("club.sqlite"), schema, searched });
        Database database;
        database.setAliasName(QStringLiteral("Club"));
        database.setUpperCase(&polishMapping);
        // No password is set in the alias, and PGPASSFILE still names a missing file, so this open
        // must fail with a message about the password.
        try {
            database.open();
            QFAIL("opened without a password");
        } catch (const DatabaseError& error) {
            QVERIFY2(error.message().contains(QStringLiteral("password")), qPrintable(error.message()));
        }

        const QString passwords = dir.filePath(QStringLiteral("pgpass"));
        QFile file(passwords);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("127.0.0.1:%1:%2:katalog:tajne\\: hasło\n").arg(server.port()).arg(name).toUtf8());
        file.close();
        // libpq ignores a password file that group or others can read, so the file is made
        // readable by its owner only.
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        // The variable is swapped only for this open and then restored, so later tests go back to
        // the missing file.
        const QByteArray before = qgetenv("PGPASSFILE");
        qputenv("PGPASSFILE", passwords.toLocal8Bit());
        database.open();
        qputenv("PGPASSFILE", before);
        // The owner of the database, no superuser, made the tables, the function and the indexes.
        fill(database);
        // Row 13 can only be found once the role, no superuser, has created the tables and the
        // search function.
        QCOMPARE(matching(database, QStringLiteral("%ŻÓŁW%")), QList<int> { 13 });
    }

    // A writer waits five seconds for another's turn, then says the database is locked. Once its
    // turn has come, its own statements wait for the server's other locks as long as they last.
    void onlyAWritersTurnIsBounded()
    {
        // Neither database was opened here; the two Transaction objects below are what bring them
        // to the server.
        REQUIRE_POSTGRES(server);
        const QString name = newDatabase();
        writeAliases(server.aliasEntry(QStringLiteral("Turns"), name));
        registerDefaultAlias({ QStringLiteral("Turns"), QStringLiteral("turns.sqlite"), schema, searched });
        Database first;
        first.setAliasName(QStringLiteral("Turns"));
        first.setUpperCase(&polishMapping);
        Database second;
        second.setAliasName(QStringLiteral("Turns"));
        second.setUpperCase(&polishMapping);
        {
            // While `writing` lives, the second connection cannot get its turn and must fail with
            // this exact message.
            const Transaction writing(first);
            try {
                const Transaction waiting(second);
                QFAIL("two writers had their turn at once");
            } catch (const DatabaseError& error) {
                QCOMPARE(error.message(), QStringLiteral("Cannot start writing: database is locked"));
            }
        }

        // Another program locks the table for longer than a turn is waited for.
        std::atomic<bool> locked = false;
        // The thread uses its own Qt connection named "holder" as the superuser, locks t and
        // sleeps seven seconds, longer than a writer's turn is waited for. The inner scope
        // destroys the QSqlDatabase before removeDatabase, which Qt needs to drop the connection
        // cleanly.
        std::unique_ptr<QThread> holder(QThread::create([&] {
            {
                QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("holder"));
                other.setHostName(server.socketFolder());
                other.setPort(server.port());
                other.setDatabaseName(name);
                other.setUserName(PostgresServer::superuser());
                if (other.open()) {
                    QSqlQuery query(other);
                    if (query.exec(QStringLiteral("begin")) && query.exec(QStringLiteral("lock table t"))) {
                        locked = true;
                        query.exec(QStringLiteral("select pg_sleep(7)"));
                    }
                    query.exec(QStringLiteral("commit"));
                }
            }
            QSqlDatabase::removeDatabase(QStringLiteral("holder"));
        }));
        holder->start();
        // Waits up to thirty seconds for the lock, so the insert below surely runs into it.
        QTRY_VERIFY_WITH_TIMEOUT(locked, 30000);
        // No other writer is active, so the turn is granted at once; the insert then blocks on the
        // server's lock until the holder commits, instead of failing after five seconds.
        Transaction writing(second);
        Table table(&second);
        table.setTableName(QStringLiteral("t"));
        table.open();
        table.append();
        table.setFieldValue(QStringLiteral("id"), 1);
        table.post();
        writing.commit();
        // Makes sure the holder has committed and removed its connection before the fixture goes
        // on.
        holder->wait();
        // The table held no rows before, so only the one insert is counted.
        QCOMPARE(table.recordCount(), 1);
    }

    void lostConnectionIsDroppedAndTheNextUseConnectsAgain()
    {
        REQUIRE_POSTGRES(server);
        const QString name = newDatabase();
        writeAliases(server.aliasEntry(QStringLiteral("Lost"), name));
        registerDefaultAlias({ QStringLiteral("Lost"), QStringLiteral("lost.sqlite"), schema, searched });
        Database database;
        database.setAliasName(QStringLiteral("Lost"));
        database.setUpperCase(&polishMapping);
        database.open();
        fill(database);
        Table table(&database);
        table.setTableName(QStringLiteral("t"));
        table.open();
        QVERIFY(table.active());

        // A restart drops the existing connection, so the next query must fail, mark the database
        // disconnected and close the open table.
        server.stop();
        QVERIFY(server.start());
        QVERIFY_THROWS_EXCEPTION(DatabaseError, matching(database, QStringLiteral("%GRA%")));
        QVERIFY(!database.connected());
        QVERIFY(!table.active());
        // The following use reconnects on its own and finds rows 0 and 4.
        QCOMPARE(matching(database, QStringLiteral("%GRA%")), (QList<int> { 0, 4 }));
        QVERIFY(database.connected());

        // A server that is down is the engine's error too, and coming back is enough.
        server.stop();
        QVERIFY_THROWS_EXCEPTION(DatabaseError, matching(database, QStringLiteral("%GRA%")));
        QVERIFY_THROWS_EXCEPTION(DatabaseError, table.open());
        QVERIFY(server.start());
        table.open();
        QCOMPARE(table.recordCount(), rows.size());
    }
};

// Runs the fixture with a QCoreApplication; the moc include below is needed because a Q_OBJECT
// class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestDatabasePostgres)
#include "tst_database_postgres.moc"
