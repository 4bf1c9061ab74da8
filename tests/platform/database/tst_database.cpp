/*
 * Tests the database layer against SQLite files in a temporary folder: the alias file that maps
 * alias names to a driver and a path, default aliases whose catalogue is created under the data
 * folder on first open, connections opened ahead on another thread, Table and Query cursors, and
 * the SQL functions and whole-number row readers the layer adds. Each test makes a Sandbox first,
 * which points the alias file and the data folder at fresh places through environment variables.
 * Full discs are made with a file size limit, and a second connection with a zero busy timeout
 * fails at once on any lock the layer holds. The same executable also runs as a child process,
 * chosen in main(), for the test of several programs starting at once.
 */
#include "platform/Errors.h"
#include "platform/database/CaseMapping.h"
#include "platform/database/Database.h"
#include "platform/database/DatabaseAliases.h"
#include "platform/database/DatabaseDriver.h"
#include "platform/database/LikeMatching.h"
#include "support/DamageSqliteFile.h"
#include "support/FilePermissionsApply.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QThread>
#include <limits>
#include <memory>

using namespace platform;

// Registered so that Halving can be a column of the halving test's data.
Q_DECLARE_METATYPE(Halving)

namespace {

// The one table that most default aliases below create.
const QStringList schema { QStringLiteral("create table t_rows (id integer, name text)") };

// A fresh alias file and data folder for each test.
class Sandbox {
public:
    // Environment variables are process-wide, so only one Sandbox may live at a time; dir, a
    // member, is made before this body runs, which is why aliasFile() already names a path inside
    // it.
    Sandbox()
    {
        qputenv("PLATFORM_DB_ALIASES", aliasFile().toLocal8Bit());
        qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("data")).toLocal8Bit());
    }
    // The variables are unset, not set back to any earlier value, so each test starts without
    // them.
    ~Sandbox()
    {
        qunsetenv("PLATFORM_DB_ALIASES");
        qunsetenv("XDG_DATA_HOME");
    }
    QString aliasFile() const { return dir.filePath(QStringLiteral("aliases.conf")); }
    QString path(const QString& name) const { return dir.filePath(name); }

    QTemporaryDir dir;
};

QByteArray bytesOf(const QString& fileName)
{
    QFile file(fileName);
    // An unreadable file gives a marker text, not empty bytes, so a failed comparison shows that
    // the file could not be read.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

bool writeBytes(const QString& fileName, const QByteArray& bytes)
{
    QFile file(fileName);
    // True only when the file opened and every byte was written.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Everything in a folder, its subfolders included, as paths relative to it.
QStringList filesUnder(const QString& folder)
{
    QStringList found;
    // Hidden and system entries are listed too, so lock files, journals or temporary copies left
    // in the folder show up in the comparisons.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        found << QDir(folder).relativeFilePath(it.next());
    // Sorted so that lists compare equal whatever order the directory yields.
    found.sort();
    return found;
}

// How many of this process's file descriptors stand open on `file`, a canonical path: one for
// each connection to it.
int descriptorsOn(const QString& file)
{
    int open = 0;
    // Linux only: each entry of /proc/self/fd is a symbolic link to what the descriptor has open,
    // and each match adds one through the bool's conversion to int.
    for (const QFileInfo& descriptor :
        QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::AllEntries | QDir::System))
        open += descriptor.symLinkTarget() == file;
    return open;
}

} // namespace

class TestDatabase : public QObject {
    Q_OBJECT
private slots:
    void aliasFileKeepsOtherEntriesWhenStoring()
    {
        Sandbox sandbox;
        QFile file(sandbox.aliasFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("; mine\n[Other]\nDRIVER=sqlite\nPATH=/x/other.db\n\n[Zintra Search]\nPATH=/old.db\n");
        file.close();

        const AliasFile aliases(sandbox.aliasFile());
        // Alias names match without regard to case.
        QCOMPARE(aliases.find(QStringLiteral("zintra search"))->path, QStringLiteral("/old.db"));
        // The entry has no DRIVER line, yet reads as SQLITE; a driver named in the file is
        // upper-cased, as "paradox" is in the next test.
        QCOMPARE(aliases.find(QStringLiteral("Zintra Search"))->driver, QStringLiteral("SQLITE"));
        // Storing an existing name replaces its entry; the next store, of a new name, appends one.
        aliases.store({ QStringLiteral("Zintra Search"), QStringLiteral("SQLITE"), QStringLiteral("/new ą.db") });
        aliases.store({ QStringLiteral("Third"), QStringLiteral("SQLITE"), QStringLiteral("/third.db") });

        // Other, the replaced Zintra Search and Third: three entries.
        QCOMPARE(aliases.aliases().size(), std::size_t(3));
        QCOMPARE(aliases.find(QStringLiteral("Other"))->path, QStringLiteral("/x/other.db"));
        QCOMPARE(aliases.find(QStringLiteral("Zintra Search"))->path, QStringLiteral("/new ą.db"));
        QCOMPARE(aliases.find(QStringLiteral("Third"))->path, QStringLiteral("/third.db"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The comment before the first section survives the rewrites.
        QVERIFY(file.readAll().startsWith("; mine\n"));
    }

    // Lines the engine does not change are written back as the bytes they were: another program's
    // Windows-1250 path, CRLF and lone CR line breaks, a last line without a break.
    void aliasFileChangesOnlyTheEntryItStores()
    {
        Sandbox sandbox;
        // Written as raw bytes so that the file holds exactly these line breaks and the non-UTF-8
        // path.
        const QByteArray before = "; moje aliasy\r\n[Stara]\r\nPATH=C:\\Gry\\\xB3\xF3\x64\xBF.db\r\n\r\n"
                                  "[Zintra Search]\r\n; komentarz\r\nDRIVER=paradox\r\nPATH=/old.db\r\nX=1\r\n\r\n"
                                  "[Mac]\rPATH=/mac.db\r[Last]\nPATH=/last.db";
        QVERIFY(writeBytes(sandbox.aliasFile(), before));
        const AliasFile aliases(sandbox.aliasFile());
        QCOMPARE(aliases.find(QStringLiteral("stara"))->path, QStringLiteral("C:\\Gry\\łódż.db"));
        // A lone CR still ends a line: [Mac] is read as a section of its own.
        QCOMPARE(aliases.find(QStringLiteral("Mac"))->path, QStringLiteral("/mac.db"));
        QCOMPARE(aliases.find(QStringLiteral("Zintra Search"))->driver, QStringLiteral("PARADOX"));

        aliases.store({ QStringLiteral("Zintra Search"), QStringLiteral("SQLITE"), QStringLiteral("/nowy ą.db") });
        // The stored entry keeps its place and its CRLF breaks; DRIVER and PATH come first with
        // the new values, the entry's other lines follow in their old order, and the new path is
        // written as UTF-8.
        const QByteArray replaced
            = "; moje aliasy\r\n[Stara]\r\nPATH=C:\\Gry\\\xB3\xF3\x64\xBF.db\r\n\r\n"
              "[Zintra Search]\r\nDRIVER=SQLITE\r\nPATH=/nowy \xC4\x85.db\r\n; komentarz\r\nX=1\r\n\r\n"
              "[Mac]\rPATH=/mac.db\r[Last]\nPATH=/last.db";
        QCOMPARE(bytesOf(sandbox.aliasFile()), replaced);

        aliases.store({ QStringLiteral("Nowy"), QStringLiteral("SQLITE"), QStringLiteral("/n.db") });
        // The new entry goes at the end with CRLF breaks; since the last line had no break, a
        // break and a blank line come first.
        QCOMPARE(bytesOf(sandbox.aliasFile()), replaced + "\r\n\r\n[Nowy]\r\nDRIVER=SQLITE\r\nPATH=/n.db\r\n");
        // Stara, Zintra Search, Mac, Last and Nowy: five entries.
        QCOMPARE(aliases.aliases().size(), std::size_t(5));
        // No lock file stays behind after the stores.
        QVERIFY(!QFile::exists(sandbox.aliasFile() + QStringLiteral(".lock")));
    }

    // A write that fails half-way (a full disc) keeps the old file whole and says so.
    void aliasFileThatCannotBeWrittenStaysAsItWas()
    {
        Sandbox sandbox;
        QByteArray before = "; sixty aliases\n";
        // Each entry is about 76 bytes, so sixty make roughly 4.5 KB, well past the 2048-byte
        // limit below: any rewrite of the file is cut short.
        for (int i = 0; i < 60; ++i)
            before += QStringLiteral("[Alias %1]\nDRIVER=SQLITE\nPATH=/home/user/catalogues/alias-number-%1.sqlite\n\n")
                          .arg(i)
                          .toUtf8();
        QVERIFY(writeBytes(sandbox.aliasFile(), before));
        // The catalogue is there already: only the alias is missing.
        registerDefaultAlias({ QStringLiteral("Full"), QStringLiteral("full.sqlite"), schema });
        const QString catalogue = sandbox.path(QStringLiteral("data/Full/full.sqlite"));
        // The catalogue is created straight through the driver, so opening the alias later only
        // has to add its missing entry.
        sqliteDriver().create({ QStringLiteral("Full"), QStringLiteral("SQLITE"), catalogue }, schema);
        QString storeError;
        QString openError;
        {
            const testing::FileSizeLimit fullDisc(2048);
            try {
                // Both a direct store and the open of an alias not yet listed rewrite the file, so
                // both meet the limit with the same message.
                AliasFile(sandbox.aliasFile())
                    .store({ QStringLiteral("New"), QStringLiteral("SQLITE"), QStringLiteral("/new.sqlite") });
            } catch (const DatabaseError& error) {
                storeError = error.message();
            }
            Database database;
            database.setAliasName(QStringLiteral("Full"));
            try {
                database.open();
            } catch (const DatabaseError& error) {
                openError = error.message();
            }
        }
        const QString expected = QStringLiteral("Cannot create file \"%1\". File too large").arg(sandbox.aliasFile());
        QCOMPARE(storeError, expected);
        QCOMPARE(openError, expected);
        QCOMPARE(bytesOf(sandbox.aliasFile()), before);
        // Only aliases.conf is left: no temporary copy or lock file remains after the failed
        // writes.
        QCOMPARE(filesUnder(sandbox.dir.path()).filter(QStringLiteral("aliases")), { QStringLiteral("aliases.conf") });

        // With room again, the catalogue is adopted.
        Database database;
        database.setAliasName(QStringLiteral("Full"));
        // Without the limit, the open finds the existing catalogue and appends its alias to the
        // file.
        database.open();
        QVERIFY(database.connection().tables().contains(QStringLiteral("t_rows")));
        QVERIFY(bytesOf(sandbox.aliasFile()).startsWith(before));
    }

    // An alias file that is there but cannot be read is an error; it is never taken for an empty
    // one and written over.
    void unreadableAliasFileIsNeverRewritten()
    {
        Sandbox sandbox;
        const QByteArray before = "[Mine]\nPATH=/mine.db\n";
        QVERIFY(writeBytes(sandbox.aliasFile(), before));
        // Write permission only, so a reading open fails for any user bound by permissions.
        QVERIFY(QFile::setPermissions(sandbox.aliasFile(), QFileDevice::WriteOwner));
        const testing::FilePermissionsApply permissions;
        QFile probe(sandbox.aliasFile());
        // A user who can read it anyway, such as root, would see nothing fail, so the test is
        // skipped.
        if (probe.open(QIODevice::ReadOnly))
            QSKIP("this user can read any file");
        registerDefaultAlias({ QStringLiteral("Fresh"), QStringLiteral("fresh.sqlite"), schema });
        const AliasFile aliases(sandbox.aliasFile());
        // Both find and store throw, rather than taking the file for an empty one.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, aliases.find(QStringLiteral("Mine")));
        QVERIFY_THROWS_EXCEPTION(
            DatabaseError, aliases.store({ QStringLiteral("Other"), QStringLiteral("SQLITE"), QStringLiteral("/o") }));
        Database database;
        database.setAliasName(QStringLiteral("Fresh"));
        try {
            // The default alias Fresh would have to be added to the file, so the open stops with
            // the permission error on the alias file.
            database.open();
            QFAIL("no error raised");
        } catch (const DatabaseError& error) {
            QCOMPARE(
                error.message(), QStringLiteral("Cannot open file \"%1\". Permission denied").arg(sandbox.aliasFile()));
        }
        // Read permission is given back only to check that the bytes are untouched.
        QVERIFY(QFile::setPermissions(sandbox.aliasFile(), QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        QCOMPARE(bytesOf(sandbox.aliasFile()), before);
    }

    // A first start on a full disc reports why and leaves nothing that a later start would adopt.
    void creationThatFailsLeavesNothingBehind()
    {
        Sandbox sandbox;
        registerDefaultAlias({ QStringLiteral("Cramped"), QStringLiteral("cramped.sqlite"), schema });
        {
            // The limit is small enough that creating the catalogue fails, as the message below
            // shows.
            const testing::FileSizeLimit fullDisc(1024);
            Database database;
            database.setAliasName(QStringLiteral("Cramped"));
            try {
                database.open();
                QFAIL("no error raised");
            } catch (const DatabaseError& error) {
                const QString path = sandbox.path(QStringLiteral("data/Cramped/cramped.sqlite"));
                // The message names the catalogue path and carries SQLite's own reason.
                QCOMPARE(error.message(),
                    QStringLiteral("Cannot create database \"%1\": disk I/O error (File too large)").arg(path));
            }
        }
        // No part-written catalogue is left and no alias was added, so a later start cannot adopt
        // a broken file.
        QCOMPARE(filesUnder(sandbox.path(QStringLiteral("data"))), QStringList());
        QVERIFY(!QFile::exists(sandbox.aliasFile()));

        Database database;
        database.setAliasName(QStringLiteral("Cramped"));
        // Without the limit, the next open creates the catalogue in full.
        database.open();
        QVERIFY(database.connection().tables().contains(QStringLiteral("t_rows")));
        QCOMPARE(filesUnder(sandbox.path(QStringLiteral("data"))), { QStringLiteral("Cramped/cramped.sqlite") });
    }

    // Several programs starting at once on a fresh machine: each one opens the same catalogue,
    // which is whole, and the alias file keeps every alias each of them added.
    void firstStartsAtOnceShareOneGoodCatalogue()
    {
        Sandbox sandbox;
        // An existing entry in another encoding with CRLF breaks, which every child's write must
        // keep byte for byte.
        const QByteArray other = "; \xB3\xF3\x64\xBF\r\n[Other]\r\nPATH=/other.db\r\n";
        QVERIFY(writeBytes(sandbox.aliasFile(), other));
        // The children wait until this file exists.
        const QString gate = sandbox.path(QStringLiteral("gate"));
        constexpr int programs = 8;
        std::vector<std::unique_ptr<QProcess>> started;
        for (int i = 0; i < programs; ++i) {
            auto& process = started.emplace_back(std::make_unique<QProcess>());
            // Each child is this same executable, run in the mode main() picks for
            // "--open-at-once", with its own index and the gate's path.
            process->start(QCoreApplication::applicationFilePath(),
                { QStringLiteral("--open-at-once"), QString::number(i), gate });
        }
        // All are ready before any goes on, so that they meet the fresh machine together.
        for (auto& process : started)
            QVERIFY(process->waitForReadyRead(30'000));
        // A child prints "ready" only after registering its aliases, so once each has output all
        // stand at the gate; writing the gate releases them together.
        QVERIFY(writeBytes(gate, "go"));
        for (auto& process : started) {
            QVERIFY(process->waitForFinished(60'000));
            // A child that failed wrote its reason to standard error, which is shown here.
            QVERIFY2(process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0,
                qPrintable(QString::fromUtf8(process->readAllStandardError())));
        }

        const AliasFile aliases(sandbox.aliasFile());
        const QString catalogue = sandbox.path(QStringLiteral("data/Shared/shared.sqlite"));
        QCOMPARE(aliases.find(QStringLiteral("Shared"))->path, catalogue);
        for (int i = 0; i < programs; ++i)
            QVERIFY2(aliases.find(QStringLiteral("Own %1").arg(i)), qPrintable(QString::number(i)));
        // Other, Shared and one Own alias per child: 8 + 2 = 10 entries.
        QCOMPARE(aliases.aliases().size(), std::size_t(programs + 2));
        QVERIFY(bytesOf(sandbox.aliasFile()).startsWith(other));
        QStringList expected { QStringLiteral("Shared/shared.sqlite") };
        for (int i = 0; i < programs; ++i)
            expected << QStringLiteral("Own %1/own.sqlite").arg(i);
        expected.sort();
        // One catalogue for Shared and one for each Own alias, with no second shared copy and no
        // leftover files.
        QCOMPARE(filesUnder(sandbox.path(QStringLiteral("data"))), expected);
    }

    void missingAliasIsCreatedWithItsDatabase()
    {
        Sandbox sandbox;
        registerDefaultAlias({ QStringLiteral("Fresh"), QStringLiteral("fresh.sqlite"), schema });
        Database database;
        database.setAliasName(QStringLiteral("Fresh"));
        // With no alias file at all, opening creates the catalogue under the data folder and
        // records its path as the alias.
        database.open();
        QVERIFY(database.connected());
        const QString expected = sandbox.path(QStringLiteral("data/Fresh/fresh.sqlite"));
        QCOMPARE(AliasFile(sandbox.aliasFile()).find(QStringLiteral("Fresh"))->path, expected);
        QVERIFY(QFile::exists(expected));
        QVERIFY(database.connection().tables().contains(QStringLiteral("t_rows")));
    }

    void unknownAliasAndUnreadableDatabasesFail_data()
    {
        QTest::addColumn<QString>("aliasText");
        QTest::addColumn<QByteArray>("fileContents"); // written to db.sqlite when not empty
        QTest::newRow("no such alias") << QString() << QByteArray();
        // The path's folder does not exist.
        QTest::newRow("missing folder") << "[Broken]\nPATH=%1/none/db.sqlite\n" << QByteArray();
        QTest::newRow("missing file") << "[Broken]\nPATH=%1/db.sqlite\n" << QByteArray();
        // 4096 bytes of 'x' are not a SQLite file.
        QTest::newRow("damaged file") << "[Broken]\nPATH=%1/db.sqlite\n" << QByteArray(4096, 'x');
        // An unknown driver name, with a file present at the path.
        QTest::newRow("unknown driver") << "[Broken]\nDRIVER=PARADOX\nPATH=%1/db.sqlite\n" << QByteArray("x");
    }
    void unknownAliasAndUnreadableDatabasesFail()
    {
        QFETCH(QString, aliasText);
        QFETCH(QByteArray, fileContents);
        Sandbox sandbox;
        QFile aliases(sandbox.aliasFile());
        QVERIFY(aliases.open(QIODevice::WriteOnly));
        // Each %1 becomes the sandbox folder, so every path lies inside it.
        aliases.write(QString(aliasText).replace(QStringLiteral("%1"), sandbox.dir.path()).toUtf8());
        aliases.close();
        if (!fileContents.isEmpty()) {
            QFile file(sandbox.path(QStringLiteral("db.sqlite")));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(fileContents);
        }
        const QStringList connections = QSqlDatabase::connectionNames();
        // Returns the error's message, or a text in parentheses when the open succeeded or threw
        // while still connected; the check below rejects any text starting with "(".
        const auto failureOfOpen = [] {
            Database database;
            database.setAliasName(QStringLiteral("Broken"));
            try {
                database.open();
            } catch (const DatabaseError& error) {
                return database.connected() ? QStringLiteral("(connected)") : error.message();
            }
            return QStringLiteral("(opened)");
        };
        const QString failure = failureOfOpen();
        QVERIFY2(!failure.startsWith(u'('), qPrintable(failure));
        // Opened ahead on another thread, it fails the same way, when opened.
        Database::openAhead(QStringLiteral("Broken"));
        QCOMPARE(failureOfOpen(), failure);
        // The failed openings, ahead or not, leave no named Qt connection behind.
        QCOMPARE(QSqlDatabase::connectionNames(), connections);
        // Nothing was created in place of the missing database.
        QCOMPARE(QFile::exists(sandbox.path(QStringLiteral("db.sqlite"))), !fileContents.isEmpty());
    }

    // A program may open its database on another thread while it builds its windows. The first
    // open takes that connection, readied as open() readies one, and it serves this thread; missing
    // search indexes are built here, where their progress can be shown.
    void connectionOpenedAheadServesTheFirstOpen()
    {
        // Any Qt warning about threads or connections still in use fails the test, so a connection
        // used or removed on the wrong thread is caught.
        QTest::failOnWarning(
            QRegularExpression(QStringLiteral("thread|still in use"), QRegularExpression::CaseInsensitiveOption));
        Sandbox sandbox;
        // Static so that the mappings outlive every connection given a pointer to them, the one
        // opened on another thread included.
        static const CaseMapping mapping { { u'ż', u'Ż' }, { u'ó', u'Ó' }, { u'ł', u'Ł' }, { u'w', u'W' } };
        static const CaseMapping asciiOnly { { u'w', u'W' } };
        // Besides the schema, the alias names t_rows.name and t_rows.id; the index
        // t_rows_id_unique that the open makes, and uniquenessNotEnforced() below, tie the second
        // list to a unique index on id.
        registerDefaultAlias({ QStringLiteral("Ahead"), QStringLiteral("ahead.sqlite"), schema,
            { { QStringLiteral("t_rows"), QStringLiteral("name") } },
            { { QStringLiteral("t_rows"), QStringLiteral("id") } } });
        {
            Database made;
            made.setAliasName(QStringLiteral("Ahead"));
            made.open();
            QSqlQuery rows(made.connection());
            // Dropping the unique index and storing id 1 twice means the next open cannot build it
            // again: it reports t_rows.id as not enforced, and the missing index makes that open
            // report progress.
            QVERIFY(rows.exec(QStringLiteral("drop index t_rows_id_unique")));
            QVERIFY(rows.exec(QStringLiteral("insert into t_rows values (1, 'żółw'), (1, 'kot')")));
        }
        const QStringList connections = QSqlDatabase::connectionNames();
        QList<QThread*> progressThreads;
        // Opens with the given mapping and records the thread of every progress callback.
        const auto openFirst = [&](const CaseMapping& upperCase) {
            auto database = std::make_unique<Database>();
            database->setAliasName(QStringLiteral("Ahead"));
            database->setUpperCase(&upperCase);
            database->setProgress([&](qint64, qint64) { progressThreads << QThread::currentThread(); });
            database->open();
            return database;
        };
        // Runs the connection's upper() on the text, or returns "(failed)".
        const auto upperOf = [](Database& database, const QString& text) {
            QSqlQuery upper(database.connection());
            upper.prepare(QStringLiteral("select upper(?)"));
            upper.addBindValue(text);
            return upper.exec() && upper.next() ? upper.value(0).toString() : QStringLiteral("(failed)");
        };

        Database::openAhead(QStringLiteral("Ahead"), &mapping);
        // Made before anyone asks for it.
        QTRY_COMPARE(QSqlDatabase::connectionNames().size(), connections.size() + 1);
        std::unique_ptr<Database> database = openFirst(mapping);
        // Still one extra connection: the first open took the one made ahead rather than making
        // another.
        QCOMPARE(QSqlDatabase::connectionNames().size(), connections.size() + 1);
        // The connection's driver was moved to this thread, so the connection serves it.
        QCOMPARE(database->connection().driver()->thread(), QThread::currentThread());
        QCOMPARE(database->uniquenessNotEnforced(), QStringList { QStringLiteral("t_rows.id") });
        QCOMPARE(upperOf(*database, QStringLiteral("żółw")), QStringLiteral("ŻÓŁW"));
        // Progress was reported, and only from this thread.
        QVERIFY(!progressThreads.isEmpty());
        QCOMPARE(progressThreads.count(QThread::currentThread()), progressThreads.size());
        QVERIFY(!database
                     ->upperCaseLikeCandidates(
                         QStringLiteral("t_rows"), { QStringLiteral("name") }, QStringLiteral("%ÓŁW%"))
                     .condition.isEmpty());
        database.reset();
        // Letting the Database go removes its connection.
        QCOMPARE(QSqlDatabase::connectionNames(), connections);

        // With its index in place, the catalogue is only read.
        progressThreads.clear();
        Database::openAhead(QStringLiteral("Ahead"), &mapping);
        database = openFirst(mapping);
        // Nothing is built this time, so no progress is reported.
        QVERIFY(progressThreads.isEmpty());
        database.reset();

        // An opening for another mapping, or for a file the alias no longer names, is not taken.
        Database::openAhead(QStringLiteral("Ahead"), &mapping);
        // The ahead connection was made for mapping, so an open with asciiOnly makes its own: only
        // w is upper-cased.
        database = openFirst(asciiOnly);
        QCOMPARE(upperOf(*database, QStringLiteral("żółw")), QStringLiteral("żółW"));
        database.reset();
        const QString moved = sandbox.path(QStringLiteral("moved.sqlite"));
        QVERIFY(QFile::copy(sandbox.path(QStringLiteral("data/Ahead/ahead.sqlite")), moved));
        Database::openAhead(QStringLiteral("Ahead"), &mapping);
        // The alias is repointed after the opening ahead began, so that connection names the old
        // file and is passed over.
        AliasFile(sandbox.aliasFile()).store({ QStringLiteral("Ahead"), QStringLiteral("SQLITE"), moved });
        database = openFirst(mapping);
        QCOMPARE(database->connection().databaseName(), moved);
        database.reset();
        // Connections opened ahead but not taken are gone by now as well.
        QCOMPARE(QSqlDatabase::connectionNames(), connections);
    }

    void tablesAndQueriesReadAppendAndBind()
    {
        Sandbox sandbox;
        registerDefaultAlias({ QStringLiteral("Rows"), QStringLiteral("rows.sqlite"), schema });
        Database database;
        database.setAliasName(QStringLiteral("Rows"));
        Table table(&database);
        // The ".db" suffix is dropped: t_rows is opened, while t_none.db below fails because
        // t_none does not exist. The database is never opened explicitly; the table's open opens
        // it.
        table.setTableName(QStringLiteral("t_rows.db"));
        table.open();
        QVERIFY(table.eof());
        QCOMPARE(table.recordCount(), 0);
        // Opened while the table is empty, counted once asked for: the rows appended by then count.
        Table counted(&database);
        counted.setTableName(QStringLiteral("t_rows"));
        counted.open();
        table.append();
        table.setFieldValue(QStringLiteral("id"), 1);
        table.setFieldValue(QStringLiteral("name"), QStringLiteral("pierwszy \"cytat\""));
        table.append(); // posts the row before
        table.setFieldValue(QStringLiteral("id"), 7);
        table.setFieldValue(QStringLiteral("name"), QStringLiteral("siódmy"));
        table.post();
        table.first();
        QCOMPARE(table.recordCount(), 2);
        QCOMPARE(counted.recordCount(), 2);
        // Field names match without regard to case.
        QCOMPARE(table.fieldByName(QStringLiteral("ID")).asInteger(), 1);
        table.next();
        QCOMPARE(table.fieldByName(QStringLiteral("name")).asString(), QStringLiteral("siódmy"));
        table.next();
        QVERIFY(table.eof());
        // An unknown field name throws.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, table.fieldByName(QStringLiteral("nope")));

        Query query(&database);
        query.clearSql();
        query.addSql(QStringLiteral("select * from t_rows"));
        // Lines added with addSql make up one statement.
        query.addSql(QStringLiteral("where name = ?"));
        query.addBindValue(QStringLiteral("pierwszy \"cytat\""));
        query.open();
        QCOMPARE(query.recordCount(), 1);
        QCOMPARE(query.fieldByName(QStringLiteral("id")).asInteger(), 1);

        // An empty table's max() is null, which reads as 0.
        query.close();
        query.clearSql();
        query.addSql(QStringLiteral("select max(id) as id from t_rows where id > 100"));
        query.open();
        QVERIFY(query.field(0).isNull());
        QCOMPARE(query.field(0).asInteger(), 0);

        query.close();
        query.clearSql();
        query.addSql(QStringLiteral("select * from t_none"));
        QVERIFY_THROWS_EXCEPTION(DatabaseError, query.open());
        // A failed open leaves the query closed.
        QVERIFY(!query.active());

        Table missing(&database);
        missing.setTableName(QStringLiteral("t_none.db"));
        QVERIFY_THROWS_EXCEPTION(DatabaseError, missing.open());
    }

    // Rows that cannot be read are an error with the engine's text, never a shorter result.
    void damagedRowsAreAnError()
    {
        Sandbox sandbox;
        registerDefaultAlias({ QStringLiteral("Damaged"), QStringLiteral("damaged.sqlite"), schema });
        const QString path = sandbox.path(QStringLiteral("data/Damaged/damaged.sqlite"));
        {
            Database database;
            database.setAliasName(QStringLiteral("Damaged"));
            database.open();
            QSqlQuery insert(database.connection());
            QVERIFY(database.connection().transaction());
            insert.prepare(QStringLiteral("insert into t_rows values (?, ?)"));
            // Each name is about 312 bytes, so 2000 rows spread the table over many pages and
            // damage to the file's second half hits rows.
            for (int id = 0; id < 2000; ++id) {
                insert.addBindValue(id);
                insert.addBindValue(QStringLiteral("Opis programu numer %1. ").arg(id).repeated(12));
                QVERIFY(insert.exec());
            }
            QVERIFY(database.connection().commit());
        }
        QVERIFY(testing::damageSecondHalf(path));

        Database database;
        database.setAliasName(QStringLiteral("Damaged"));
        Query query(&database);
        query.addSql(QStringLiteral("select * from t_rows"));
        int rows = 0;
        try {
            // The loop counts the rows read before the error; leaving it normally would mean rows
            // were lost silently.
            for (query.open(); !query.eof(); query.next())
                ++rows;
            QFAIL(qPrintable(QStringLiteral("%1 of 2000 rows read, and no error").arg(rows)));
        } catch (const DatabaseError& error) {
            QCOMPARE(error.message(), QStringLiteral("database disk image is malformed"));
        }
        // After the error the query stands at its end and cannot be counted.
        QVERIFY(query.eof());
        QVERIFY_THROWS_EXCEPTION(DatabaseError, query.recordCount());

        // A table opens at its first row; its damage is met where it is read, or counted.
        Table table(&database);
        table.setTableName(QStringLiteral("t_rows"));
        table.open();
        // The first rows are intact, so the table opens; counting or walking to the end reaches
        // the damage and throws.
        QVERIFY(!table.eof());
        QVERIFY_THROWS_EXCEPTION(DatabaseError, table.recordCount());
        QVERIFY_THROWS_EXCEPTION(DatabaseError, [&table] {
            while (!table.eof())
                table.next();
        }());
    }

    // A statement run again with other values reads the new rows; letting go of it frees the
    // file for writers even with rows left unread, and values that do not fit it are an error.
    void queryRunAgainReadsItsNewValues()
    {
        Sandbox sandbox;
        registerDefaultAlias({ QStringLiteral("Again"), QStringLiteral("again.sqlite"), schema });
        Database database;
        database.setAliasName(QStringLiteral("Again"));
        database.open();
        {
            QSqlQuery insert(database.connection());
            QVERIFY(database.connection().transaction());
            QVERIFY(insert.prepare(QStringLiteral("insert into t_rows values (?, 'x')")));
            for (int id = 1; id <= 300; ++id) {
                insert.addBindValue(id);
                QVERIFY(insert.exec());
            }
            QVERIFY(database.connection().commit());
        }
        // Closes the query, rebuilds the same statement and binds the values; an empty list leaves
        // its one placeholder unbound.
        const auto from = [](Query& query, const QVariantList& values) {
            query.close();
            query.clearSql();
            query.addSql(QStringLiteral("select id from t_rows where id >= ? order by id"));
            for (const QVariant& value : values)
                query.addBindValue(value);
            query.open();
        };
        Query query(&database);
        from(query, { 100 });
        QCOMPARE(query.field(0).asInteger(), 100);
        // Ids 100 to 300: 201 rows.
        QCOMPARE(query.recordCount(), 201);
        query.next();
        QCOMPARE(query.field(0).asInteger(), 101);
        // Closed with 199 rows unread; the writer below must still get in at once.
        query.close();

        QSqlDatabase writer = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("writer"));
        writer.setDatabaseName(sandbox.path(QStringLiteral("data/Again/again.sqlite")));
        // A zero busy timeout makes the writer fail at once on any lock the query still holds,
        // instead of waiting.
        writer.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
        QVERIFY(writer.open());
        QSqlQuery write(writer);
        QVERIFY2(
            write.exec(QStringLiteral("insert into t_rows values (301, 'y')")), qPrintable(write.lastError().text()));
        // The statement and the handle are let go before removeDatabase(), which otherwise warns
        // that the connection is still in use.
        write = QSqlQuery();
        writer.close();
        writer = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("writer"));

        from(query, { 250 });
        QCOMPARE(query.field(0).asInteger(), 250);
        // Ids 250 to 301, the writer's row included: 52 rows.
        QCOMPARE(query.recordCount(), 52);
        // No value for the placeholder is an error, and the query is left closed.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, from(query, {}));
        QVERIFY(!query.active());
        from(query, { 301 });
        QCOMPARE(query.field(0).asInteger(), 301);
        query.next();
        QVERIFY(query.eof());
    }

    // A table opened to append to, as the add windows open both, holds none of its rows: other
    // programs write the file at once. Its rows are read from the first row once asked for.
    void openTableLeavesTheFileToWriters()
    {
        Sandbox sandbox;
        registerDefaultAlias({ QStringLiteral("Open"), QStringLiteral("open.sqlite"), schema });
        Database database;
        database.setAliasName(QStringLiteral("Open"));
        database.open();
        QSqlQuery(database.connection()).exec(QStringLiteral("insert into t_rows values (1, 'a'), (2, 'b')"));
        Table table(&database);
        table.setTableName(QStringLiteral("t_rows"));
        table.open();
        // Counting reads the two rows, yet the writer below must still get in at once.
        QCOMPARE(table.recordCount(), 2);

        QSqlDatabase writer = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("writer"));
        writer.setDatabaseName(sandbox.path(QStringLiteral("data/Open/open.sqlite")));
        writer.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
        QVERIFY(writer.open());
        QSqlQuery write(writer);
        QVERIFY2(
            write.exec(QStringLiteral("insert into t_rows values (3, 'c')")), qPrintable(write.lastError().text()));

        QStringList names;
        // Reading starts from the first row once asked, so it sees row 3, written after the table
        // opened.
        for (; !table.eof(); table.next())
            names << table.fieldByName(QStringLiteral("name")).asString();
        QCOMPARE(names, QStringList({ QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") }));
        // Walking to the end let go of the file, so this second write also succeeds.
        QVERIFY2(
            write.exec(QStringLiteral("insert into t_rows values (4, 'd')")), qPrintable(write.lastError().text()));

        // Rows that cannot be read when first asked for close the table whole, with the row
        // being appended: posting after that stores nothing.
        table.first();
        table.append();
        table.setFieldValue(QStringLiteral("id"), 5);
        // Renaming the table away makes the next read fail.
        QVERIFY(write.exec(QStringLiteral("alter table t_rows rename to t_moved")));
        // eof() is where rows are first read after first(), and the failure closes the table.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, table.eof());
        QVERIFY(!table.active());
        QVERIFY(write.exec(QStringLiteral("alter table t_moved rename to t_rows")));
        table.post();
        QVERIFY(write.exec(QStringLiteral("select count(*) from t_rows")) && write.next());
        // Rows 1 to 4 only: the row with id 5, appended before the failure, was dropped.
        QCOMPARE(write.value(0).toInt(), 4);
        write = QSqlQuery();
        writer.close();
        writer = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("writer"));
    }

    void upperUsesTheConnectionsMapping_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("upper");
        QTest::newRow("ascii") << "Gra"
                               << "GRA";
        // Every letter of źródło is in the mapping.
        QTest::newRow("mapped two-byte letters") << "źródło"
                                                 << "ŹRÓDŁO";
        // Neither ä nor é is in the mapping, so both stay as stored.
        QTest::newRow("unlisted letters stay") << "äé"
                                               << "äé";
        // Neither € nor b is in the mapping, so only a changes.
        QTest::newRow("three-byte letter") << "a€b"
                                           << "A€b";
        QTest::newRow("empty") << ""
                               << "";
    }
    void upperUsesTheConnectionsMapping()
    {
        QFETCH(QString, stored);
        QFETCH(QString, upper);
        Sandbox sandbox;
        // Only listed letters change; G maps to itself.
        static const CaseMapping mapping { { u'a', u'A' }, { u'G', u'G' }, { u'r', u'R' }, { u'ź', u'Ź' },
            { u'ó', u'Ó' }, { u'd', u'D' }, { u'ł', u'Ł' }, { u'o', u'O' } };
        registerDefaultAlias({ QStringLiteral("Upper"), QStringLiteral("upper.sqlite"), schema });
        Database database;
        database.setAliasName(QStringLiteral("Upper"));
        database.setUpperCase(&mapping);
        Query query(&database);
        // The database is never opened explicitly; the query's open opens it.
        query.addSql(QStringLiteral("select upper(?)"));
        query.addBindValue(stored);
        query.open();
        QCOMPARE(query.field(0).asString(), upper);
    }

    // Whole numbers read at once through SQLite's own interface are those the cursor reads, with
    // every kind of bound value, and the rows a key names are found by it.
    void wholeNumberRowsAreWhatTheCursorReads()
    {
        Sandbox sandbox;
        registerDefaultAlias({ QStringLiteral("Keys"), QStringLiteral("keys.sqlite"),
            { QStringLiteral("create table t (id integer, a text, b real)") } });
        Database database;
        database.setAliasName(QStringLiteral("Keys"));
        database.open();
        QSqlQuery insert(database.connection());
        // Two rows share 'Łódź', one id needs more than 32 bits, and a and b hold nulls.
        for (const char* row : { "(7, 'Łódź', 1.5)", "(-3, null, 2)", "(9000000000, 'x', null)", "(4, 'Łódź', 1.5)" })
            QVERIFY(insert.exec(QStringLiteral("insert into t values %1").arg(QString::fromUtf8(row))));

        Query query(&database);
        // rowKey("t") supplies the key's expression, so each result row is a key and an id.
        const auto prepare = [&](const QString& where, const QVariantList& values) {
            query.close();
            query.clearSql();
            query.addSql(
                QStringLiteral("select %1, id from t where %2 order by rowid").arg(database.rowKey("t"), where));
            for (const QVariant& value : values)
                query.addBindValue(value);
        };
        // The bound values cover text with an integer, a 64-bit integer with a null, a real, and
        // text that matches nothing.
        const QList<std::pair<QString, QVariantList>> cases {
            { QStringLiteral("a = ? or b = ?"), { QStringLiteral("Łódź"), 2 } },
            { QStringLiteral("id > ? or ? is null"), { qint64(8000000000), QVariant() } },
            { QStringLiteral("b = ?"), { 1.5 } },
            { QStringLiteral("a = ?"), { QStringLiteral("nic") } },
        };
        for (const auto& [where, values] : cases) {
            prepare(where, values);
            std::vector<qint64> cursor;
            // The cursor's rows, flattened the way wholeNumberRows() returns them: two numbers per
            // row.
            for (query.open(); !query.eof(); query.next())
                cursor.insert(cursor.end(), { query.value(0).toLongLong(), query.value(1).toLongLong() });
            prepare(where, values);
            QCOMPARE(query.wholeNumberRows(2), cursor);
            // Reading all rows at once leaves the query closed.
            QVERIFY(!query.active());
        }
        prepare(QStringLiteral("a = ?"), { QStringLiteral("Łódź") });
        const std::vector<qint64> keys = query.wholeNumberRows(2);
        // The rows with ids 7 and 4 match, as key, id, key, id: four numbers.
        QCOMPARE(keys.size(), std::size_t(4));
        // rowKeyAmong() gives a condition and its values that pick the rows with the listed keys;
        // given only the second row's key, the result is that key with id 4.
        const auto [among, values] = database.rowKeyAmong(QStringLiteral("t"), { keys[2] });
        prepare(among, values);
        QCOMPARE(query.wholeNumberRows(2), (std::vector<qint64> { keys[2], 4 }));

        prepare(QStringLiteral("nothing = ?"), { 1 });
        // An unknown column makes the statement fail, which throws.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, query.wholeNumberRows(1));

        // A reader that stops halfway leaves no statement behind: one would keep the table locked.
        struct Enough { };
        prepare(QStringLiteral("a = ?"), { QStringLiteral("Łódź") });
        int rowsSeen = 0;
        // The callback throws on the first row, and the exception reaches the caller unchanged.
        QVERIFY_THROWS_EXCEPTION(Enough, query.readWholeNumberRows(2, [&](const qint64*) {
            ++rowsSeen;
            throw Enough {};
        }));
        QCOMPARE(rowsSeen, 1);
        // Dropping the table succeeds only when no statement on it is left open.
        QVERIFY2(insert.exec(QStringLiteral("drop table t")), qPrintable(insert.lastError().text()));
    }

    // Read in halves side by side, a statement gives the rows it gives read whole, in its order,
    // with the engine's functions on the second connection too, whenever the halves start; inside a
    // transaction, whose rows another connection would not see, it is read whole. The second
    // connection goes with the first.
    void rowsReadInHalvesAreTheRowsReadWhole_data()
    {
        QTest::addColumn<Halving>("halving");
        QTest::addColumn<bool>("halvedAtOnce");
        // The default: halving starts only once rows are many, so a read stopped at the first row
        // opens no second connection.
        QTest::newRow("once rows are many") << Halving {} << false;
        QTest::newRow("at once") << Halving { true, {}, {} } << true;
        // The other statement finds id 4999, so halving starts at once.
        QTest::newRow("at once as another statement finds a row")
            << Halving { false, QStringLiteral("select 1 from t where id = ?"), { 4999 } } << true;
        // It finds no row for id 5001, so halving waits as in the default.
        QTest::newRow("once rows are many as another statement finds none")
            << Halving { false, QStringLiteral("select 1 from t where id = ?"), { 5001 } } << false;
    }
    void rowsReadInHalvesAreTheRowsReadWhole()
    {
        QFETCH(Halving, halving);
        QFETCH(bool, halvedAtOnce);
        Sandbox sandbox;
        registerDefaultAlias({ QStringLiteral("Halves"), QStringLiteral("halves.sqlite"),
            { QStringLiteral("create table t (id integer, a text)") } });
        static const CaseMapping mapping { { u'ł', u'Ł' }, { u'ó', u'Ó' }, { u'd', u'D' }, { u'ź', u'Ź' } };
        Database database;
        database.setAliasName(QStringLiteral("Halves"));
        database.setUpperCase(&mapping);
        database.open();
        QSqlQuery insert(database.connection());
        // Every key from 1 to 5000, so that whichever keys the halves end at, rows stand there.
        QVERIFY(
            insert.exec(QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < 5000) "
                                       "insert into t (rowid, id, a) select i, i, case when i % 3 = 0 then 'kot' "
                                       "else 'żółw łódź' end from n")));

        Query query(&database);
        // Reads the rows whose a matches %ŁÓDŹ% under the mapping, whole or in halves split on k,
        // keeping rowid and id; keep throws Enough after rowsWanted rows to stop the read.
        const auto read = [&](bool inHalves, std::size_t rowsWanted = std::numeric_limits<std::size_t>::max()) {
            query.close();
            query.clearSql();
            query.addSql(QStringLiteral("select rowid, id, rowid as k from t where upper_like_any(?, a) order by k"));
            query.addBindValue(QStringLiteral("%ŁÓDŹ%"));
            std::vector<qint64> rows;
            struct Enough { };
            const auto keep = [&](const qint64* row) {
                rows.insert(rows.end(), { row[0], row[1] });
                // rows holds two numbers per row, so its size over two counts rows.
                if (rows.size() / 2 == rowsWanted)
                    throw Enough {};
            };
            try {
                if (inHalves)
                    query.readWholeNumberRowsInHalves(2, QStringLiteral("t"), QStringLiteral("k"), halving, keep);
                else
                    query.readWholeNumberRows(2, keep);
            } catch (const Enough&) {
            }
            return rows;
        };
        const QString file = QFileInfo(database.connection().databaseName()).canonicalFilePath();
        const auto descriptorsOnTheFile = [&] { return descriptorsOn(file); };
        const std::vector<qint64> whole = read(false);
        // Every third id holds 'kot', leaving 5000 − 1666 = 3334 matching rows of two numbers
        // each.
        QCOMPARE(whole.size(), std::size_t(2 * (5000 - 5000 / 3)));
        // Only this connection has the file open.
        QCOMPARE(descriptorsOnTheFile(), 1);
        // Halved at once, the upper half is under way before the first row comes.
        QCOMPARE(read(true, 1), std::vector<qint64>(whole.begin(), whole.begin() + 2));
        // A second descriptor means the upper half's connection opened before the first row came.
        QCOMPARE(descriptorsOnTheFile(), halvedAtOnce ? 2 : 1);
        QCOMPARE(read(true), whole);
        // The second connection stays open after the read.
        QCOMPARE(descriptorsOnTheFile(), 2);

        // Keys as far apart as they go.
        QVERIFY(insert.exec(QStringLiteral("insert into t (rowid, id, a) values (-9223372036854775808, -1, 'ŁÓDŹ'), "
                                           "(9223372036854775807, 1, 'łódź')")));
        const std::vector<qint64> fromEndToEnd = read(false);
        // Both extreme keys match, one upper-case already and one through the mapping, adding two
        // rows.
        QCOMPARE(fromEndToEnd.size(), whole.size() + 4);
        QCOMPARE(read(true), fromEndToEnd);

        database.startTransaction();
        QVERIFY(insert.exec(QStringLiteral("delete from t where rowid between 2 and 4999")));
        // The delete leaves rowids 1 and 5000, neither a multiple of 3, and the two extremes, in
        // key order; the uncommitted delete is seen only on this connection, which reads it whole.
        QCOMPARE(read(true),
            (std::vector<qint64> {
                std::numeric_limits<qint64>::min(), -1, 1, 1, 5000, 5000, std::numeric_limits<qint64>::max(), 1 }));
        database.rollback();

        database.close();
        // Closing the database closes the second connection too.
        QCOMPARE(descriptorsOnTheFile(), 0);
    }

    // Statements read as one take the file's read lock once: another program's writer waits until
    // they end, then writes at once. A read in halves within them is still read in halves, and
    // within a transaction of the connection's own they leave that transaction as it was.
    void readingAsOneHoldsWritersBackUntilItEnds()
    {
        Sandbox sandbox;
        registerDefaultAlias({ QStringLiteral("AsOne"), QStringLiteral("as-one.sqlite"),
            { QStringLiteral("create table t (id integer, a text)") } });
        static const CaseMapping mapping { { u'a', u'A' } };
        Database database;
        database.setAliasName(QStringLiteral("AsOne"));
        database.setUpperCase(&mapping);
        database.open();
        QSqlQuery insert(database.connection());
        QVERIFY(insert.exec(QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n "
                                           "where i < 5000) insert into t (rowid, id, a) select i, i, 'a' from n")));
        QSqlDatabase writer = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("writer"));
        writer.setDatabaseName(database.connection().databaseName());
        writer.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
        QVERIFY(writer.open());
        QSqlQuery write(writer);

        Query query(&database);
        const auto rowsOf = [&](const QString& statement, bool inHalves) {
            query.close();
            query.clearSql();
            query.addSql(statement);
            std::vector<qint64> rows;
            // One number per row.
            const auto keep = [&](const qint64* row) { rows.push_back(row[0]); };
            // Halving at once, so the second connection is opened for the upper half.
            Halving atOnce;
            atOnce.atOnce = true;
            if (inHalves)
                query.readWholeNumberRowsInHalves(1, QStringLiteral("t"), QStringLiteral("k"), atOnce, keep);
            else
                query.readWholeNumberRows(1, keep);
            return rows;
        };
        const QString file = QFileInfo(database.connection().databaseName()).canonicalFilePath();
        const auto descriptorsOnTheFile = [&] { return descriptorsOn(file); };
        const QString keys = QStringLiteral("select rowid as k from t order by k");
        const std::vector<qint64> whole = rowsOf(keys, false);
        QCOMPARE(whole.size(), std::size_t(5000));
        {
            const ReadingAsOne together(database);
            QCOMPARE(rowsOf(QStringLiteral("select count(*) from t"), false), std::vector<qint64> { 5000 });
            // Under ReadingAsOne the read lock is held between statements, so the writer, which
            // does not wait, fails.
            QVERIFY(!write.exec(QStringLiteral("insert into t values (0, 'b')")));
            // The second connection, made for the upper half, reads the file too.
            const int descriptors = descriptorsOnTheFile();
            QCOMPARE(rowsOf(keys, true), whole);
            // One more descriptor: the connection for the upper half.
            QCOMPARE(descriptorsOnTheFile(), descriptors + 1);
            QCOMPARE(rowsOf(QStringLiteral("select count(*) from t"), false), std::vector<qint64> { 5000 });
        }
        // When the scope ends the lock goes, and the write succeeds.
        QVERIFY2(write.exec(QStringLiteral("insert into t values (0, 'b')")), qPrintable(write.lastError().text()));
        QCOMPARE(rowsOf(QStringLiteral("select count(*) from t"), false), std::vector<qint64> { 5001 });

        database.startTransaction();
        QVERIFY(insert.exec(QStringLiteral("delete from t where rowid > 2")));
        {
            const ReadingAsOne together(database);
            // Inside this connection's own transaction, halves read only rows 1 and 2, all the
            // delete left.
            QCOMPARE(rowsOf(keys, true), (std::vector<qint64> { 1, 2 }));
        }
        // Ending ReadingAsOne neither committed nor rolled back the transaction.
        QVERIFY(database.inTransaction());
        database.rollback();
        QCOMPARE(rowsOf(QStringLiteral("select count(*) from t"), false), std::vector<qint64> { 5001 });

        write = QSqlQuery();
        writer.close();
        writer = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("writer"));
    }

    // The engine's one-call conditions must pick exactly the rows that an "upper(c) like ?" per
    // column picks, whatever the pattern.
    void anyUpperCaseLikeMatchesSeparateClauses_data()
    {
        QTest::addColumn<QString>("pattern");
        // The patterns cover lone wildcards, mapped and unmapped letters, _, a backslash, a quote,
        // an empty pattern, patterns with no wildcard and a three-byte character.
        for (const char* pattern : { "%", "%%", "%GRA%", "%gra%", "%ŹRÓDŁO%", "%źródło%", "%A_B%", "%_%", "%ŁÓ%",
                 "_RA%", "%O", "Ą%", "%ä%", "%Ä%", "%\\SETUP%", "%\"%", "%A%B%", "%__%", "%%%ÓD%%", "", "GRA", "%€%",
                 "%X€%", "%.%", "%AB%", "%XA%" })
            QTest::newRow(pattern) << QString::fromUtf8(pattern);
    }
    void anyUpperCaseLikeMatchesSeparateClauses()
    {
        QFETCH(QString, pattern);
        Sandbox sandbox;
        // A letter outside ASCII that maps into it starts a word as its image does.
        static const CaseMapping mapping { { u'a', u'A' }, { u'b', u'B' }, { u'g', u'G' }, { u'r', u'R' },
            { u'o', u'O' }, { u'd', u'D' }, { u'x', u'X' }, { u'ź', u'Ź' }, { u'ó', u'Ó' }, { u'ł', u'Ł' },
            { u'ą', u'Ą' }, { u'ſ', u'A' } };
        registerDefaultAlias({ QStringLiteral("Fused"), QStringLiteral("fused.sqlite"),
            { QStringLiteral("create table t (id integer, a text, b text)") } });
        Database database;
        database.setAliasName(QStringLiteral("Fused"));
        database.setUpperCase(&mapping);
        database.open();
        QSqlQuery insert(database.connection());
        insert.prepare(QStringLiteral("insert into t values (?, ?, ?)"));
        // The values include nulls, an integer, empty text, a backslash, a quote, wildcard
        // characters stored as text, and ſ, which maps to A.
        const QList<std::pair<QVariant, QVariant>> rows { { "Gra", "." }, { "źródło", "x" }, { "AXB", "axb" },
            { "Ab", "łódź" }, { QVariant(), "gra" }, { QVariant(), QVariant() }, { "ä", "Ą" }, { "", "" },
            { "GRY\\SETUP.EXE", "\"q\"" }, { "x€", "€" }, { 42, "o" }, { "ĄĄ", "a%b" }, { "ſb", "xſ" } };
        for (int id = 0; id < rows.size(); ++id) {
            insert.addBindValue(id);
            insert.addBindValue(rows[id].first);
            insert.addBindValue(rows[id].second);
            QVERIFY(insert.exec());
        }

        // Returns the matching ids, or {-1} when the statement fails, so a broken condition cannot
        // agree with an empty result.
        const auto ids = [&](const QString& condition, int bindings) {
            QSqlQuery select(database.connection());
            select.prepare(QStringLiteral("select id from t where %1 order by id").arg(condition));
            for (int i = 0; i < bindings; ++i)
                select.addBindValue(pattern);
            if (!select.exec())
                return QList<int> { -1 };
            QList<int> found;
            while (select.next())
                found << select.value(0).toInt();
            return found;
        };
        // The condition from anyUpperCaseLike() takes the pattern once, whatever the number of
        // columns.
        const QList<int> fused = ids(database.anyUpperCaseLike({ QStringLiteral("a"), QStringLiteral("b") }), 1);
        const QList<int> separate = ids(QStringLiteral("(upper(a) like ?) or (upper(b) like ?)"), 2);
        QCOMPARE(fused, separate);
        // The search text a row's index keeps, matched as bytes, picks the same rows.
        QCOMPARE(
            ids(QStringLiteral("engine_text_like_any(?, engine_search_text(a), engine_search_text(b))"), 1), separate);
    }
    // The engine's own matcher against SQLite's LIKE, on ASCII text made of the characters that
    // matter to LIKE: row by row, and as the engine's one-call condition over the same rows.
    void likeMatchesSqlitesOwnLikeOnAscii()
    {
        Sandbox sandbox;
        static const CaseMapping mapping { { u'a', u'A' }, { u'b', u'B' }, { u'x', u'X' } };
        registerDefaultAlias({ QStringLiteral("Like"), QStringLiteral("like.sqlite"),
            { QStringLiteral("create table t (id integer, a text, b text)") } });
        Database database;
        database.setAliasName(QStringLiteral("Like"));
        database.setUpperCase(&mapping);
        database.open();

        // A fixed seed gives the same rows and patterns on every run.
        QRandomGenerator random(15);
        const auto randomText = [&](const char* alphabet, int longest) {
            QString text = QStringLiteral(""); // empty, not null: null would be bound as SQL null
            const int length = random.bounded(longest + 1);
            for (int i = 0; i < length; ++i)
                text += QChar::fromLatin1(alphabet[random.bounded(static_cast<int>(qstrlen(alphabet)))]);
            return text;
        };
        QSqlQuery insert(database.connection());
        insert.prepare(QStringLiteral("insert into t values (?, ?, ?)"));
        QList<QString> values;
        for (int id = 0; id < 60; ++id) {
            // Column a mixes both cases of letters with wildcards and spaces; b holds only
            // lower-case letters.
            values << randomText("aAbBx_% ", 12);
            insert.addBindValue(id);
            insert.addBindValue(values.constLast());
            insert.addBindValue(randomText("abx", 4));
            QVERIFY(insert.exec());
        }

        for (int round = 0; round < 400; ++round) {
            // % stands three times in the alphabet, so patterns hold it more often than other
            // characters.
            const QString pattern = randomText("aAbB%%%_x", 9);
            QSqlQuery like(database.connection());
            like.setForwardOnly(true);
            QVERIFY(like.prepare(QStringLiteral("select id, a like ? from t order by id")));
            like.addBindValue(pattern);
            QVERIFY(like.exec());
            while (like.next()) {
                const QString& value = values.at(like.value(0).toInt());
                // likeMatches() takes the UTF-8 bytes of pattern and value.
                QVERIFY2(
                    likeMatches(pattern.toUtf8().toStdString(), value.toUtf8().toStdString()) == like.value(1).toBool(),
                    qPrintable(QStringLiteral("'%1' like '%2'").arg(value, pattern)));
            }

            const auto ids = [&](const QString& condition, int bindings) {
                QSqlQuery select(database.connection());
                select.prepare(QStringLiteral("select id from t where %1 order by id").arg(condition));
                for (int i = 0; i < bindings; ++i)
                    select.addBindValue(pattern);
                QList<int> found;
                if (!select.exec())
                    return QList<int> { -1 };
                while (select.next())
                    found << select.value(0).toInt();
                return found;
            };
            QCOMPARE(ids(database.anyUpperCaseLike({ QStringLiteral("a"), QStringLiteral("b") }), 1),
                ids(QStringLiteral("(upper(a) like ?) or (upper(b) like ?)"), 2));
        }
    }
};

// One of several programs that the test starts at once: it waits at the gate, then opens the
// shared default alias and one of its own, and checks the shared catalogue's table.
int openAtOnce(const QString& index, const QString& gate)
{
    registerDefaultAlias({ QStringLiteral("Shared"), QStringLiteral("shared.sqlite"), schema });
    registerDefaultAlias({ QStringLiteral("Own %1").arg(index), QStringLiteral("own.sqlite"), schema });
    // The parent waits for this line before it writes the gate.
    QTextStream(stdout) << "ready" << Qt::endl;
    // Polls for the gate file every 200 microseconds.
    while (!QFile::exists(gate))
        QThread::usleep(200);
    try {
        Database shared;
        shared.setAliasName(QStringLiteral("Shared"));
        shared.open();
        if (!shared.connection().tables().contains(QStringLiteral("t_rows"))) {
            QTextStream(stderr) << "the shared catalogue has no table" << Qt::endl;
            return 1;
        }
        Database own;
        own.setAliasName(QStringLiteral("Own %1").arg(index));
        own.open();
    } catch (const Error& error) {
        // Any platform Error becomes exit code 1 with its message on standard error, where the
        // parent reports it.
        QTextStream(stderr) << error.message() << Qt::endl;
        return 1;
    }
    return 0;
}

// A main of its own so that, called with "--open-at-once" and two more arguments, the executable
// runs as one of the children; otherwise it runs the tests.
int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (argc == 4 && qstrcmp(argv[1], "--open-at-once") == 0)
        return openAtOnce(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    TestDatabase test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_database.moc"
