/*
 * Tests the tool that takes an old Paradox catalogue over into the program's catalogue, on SQLite
 * and on a PostgreSQL server. Each test writes old tables through pxlib into a fresh temporary
 * folder, runs the import tool as its own process, and checks its exit code, standard output and
 * error against what the catalogue then holds. catalogueRows and expectedRows turn both sides into
 * one '|'-joined line per program, so a whole takeover is checked by one list comparison.
 * useDriver must run before catalogue() or the tool, so that the alias file already names the
 * PostgreSQL database when that driver is asked for. readOldCatalogue is also called directly, to
 * check reading apart from writing.
 */
#include "platform/Errors.h"
#include "platform/database/Database.h"
#include "support/PostgresServer.h"
#include "support/ProgramRun.h"
#include "support/TemporaryCatalogue.h"
#include "ztr_search/catalogue/CatalogueImport.h"
#include "ztr_search/catalogue/CatalogueSchema.h"
#include "ztr_search/catalogue/CatalogueSearch.h"
#include "ztr_search/catalogue/CatalogueText.h"
#include "ztr_search/catalogue/WielkieLitery.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QStringEncoder>
#include <QTest>
// pxlib's header declares C functions without saying so.
extern "C" {
#include <paradox.h>
}
#include <cstring>

using testing::PostgresServer;

namespace {

// One field of a Paradox table to write: its name, a pxlib field type such as pxfLong or pxfAlpha,
// and its length in bytes, which also fixes where the field lies in each record.
struct FieldDefinition {
    const char* name;
    char type;
    int length;
};

// Writes a Paradox table as the old engine kept it, through pxlib: text in Windows-1250, an
// empty value as a field of zero bytes.
void writeParadox(
    const QString& fileName, const std::vector<FieldDefinition>& fields, const std::vector<QVariantList>& records)
{
    pxdoc_t* document = PX_new();
    QVERIFY(document);
    // pxlib frees the field list itself, so it comes from pxlib's own allocator.
    auto* definitions
        = static_cast<pxfield_t*>(document->malloc(document, sizeof(pxfield_t) * fields.size(), "field definitions"));
    // The record length is the sum of the field lengths. For example, the program table gives
    // 4+80+255+120+120 = 579 bytes, the size of the buffer below.
    int recordSize = 0;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        definitions[i].px_fname = PX_strdup(document, fields[i].name);
        definitions[i].px_ftype = fields[i].type;
        definitions[i].px_flen = fields[i].length;
        definitions[i].px_fdc = 0;
        recordSize += fields[i].length;
    }
    // 0 means the file was created. The table is made without an index.
    QCOMPARE(PX_create_file(document, definitions, static_cast<int>(fields.size()),
                 QFile::encodeName(fileName).constData(), pxfFileTypNonIndexDB),
        0);
    QStringEncoder windows1250("windows-1250");
    std::vector<char> data(static_cast<std::size_t>(recordSize));
    for (const QVariantList& record : records) {
        // The buffer is cleared for each record, so a null value skipped below leaves its field
        // all zero bytes.
        std::fill(data.begin(), data.end(), '\0');
        int offset = 0;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            char* at = data.data() + offset;
            // The offset moves on before the null check, so a skipped field still leaves the next
            // field at its own place.
            offset += fields[i].length;
            // Each record needs a value for each field. The "no serial field" case passes two
            // fields with two values.
            const QVariant& value = record.at(static_cast<qsizetype>(i));
            if (value.isNull())
                continue;
            if (fields[i].type == pxfAlpha) {
                QByteArray bytes = windows1250(value.toString());
                // The limit is in Windows-1250 bytes, one per letter, Polish ones included. So the
                // 255 letters 'ś' of the last program exactly fill opis_programu.
                QVERIFY(bytes.size() <= fields[i].length);
                PX_put_data_alpha(document, at, fields[i].length, bytes.data());
            } else if (fields[i].type == pxfShort) {
                PX_put_data_short(document, at, fields[i].length, static_cast<short>(value.toInt()));
            } else if (fields[i].type == pxfNumber) {
                PX_put_data_double(document, at, fields[i].length, value.toDouble());
            } else {
                // The remaining type used here, pxfLong, is written as a long.
                PX_put_data_long(document, at, fields[i].length, value.toInt());
            }
        }
        QVERIFY(PX_put_record(document, data.data()) >= 0);
    }
    // The document is closed before PX_delete frees it along with the field list it owns.
    PX_close(document);
    PX_delete(document);
}

// The two old tables. An eight-character serial number exactly fills numer_seryjny.
const std::vector<FieldDefinition> discFields { { "id_plyty", pxfLong, 4 }, { "nazwa_plyty", pxfAlpha, 60 },
    { "numer_seryjny", pxfAlpha, 8 } };
const std::vector<FieldDefinition> programFields { { "id_plyty", pxfLong, 4 }, { "nazwa_programu", pxfAlpha, 80 },
    { "opis_programu", pxfAlpha, 255 }, { "instalacja", pxfAlpha, 120 }, { "wymagania", pxfAlpha, 120 } };

// Three discs whose names hold Polish letters, a dash and typographic quotes, all of which
// Windows-1250 can hold. 65535 is the highest id among them.
const std::vector<QVariantList> oldDiscs { { 3, "Zintra 5/1999 – świąteczna", "0A1B2C3D" },
    { 7, "Łódzka płyta", "01234567" }, { 65535, "ŻÓŁTA „ostatnia”", "FFFFFFFF" } };

// Five programs, in the order of programFields: id, name, description, install path, requirements.
// Two belong to disc 3, two to disc 7 and one to disc 65535. "Pusty opis" has a null description
// and null requirements, and "Długi" fills its description field.
std::vector<QVariantList> oldPrograms()
{
    return { { 3, "Szachy", "Gra logiczna", "GRY\\SZACHY\\SETUP.EXE", "." },
        { 3, "Edytor", "źródło tekstu, zażółć gęślą jaźń", "EDYTOR\\SETUP.EXE", "Windows 95" },
        { 7, "Cytat", "Program \"w cudzysłowie\" i 'apostrofach'", "CYTAT\\C.EXE", "100% RAM" },
        { 7, "Pusty opis", QVariant(), "PUSTY\\P.EXE", QVariant() },
        { 65535, "Długi", QString(255, u'ś'), "D\\D.EXE", "Pentium" } };
}

// What a catalogue holds after the takeover: every field of every disc and program, in id order.
QStringList catalogueRows(platform::Database& database)
{
    // The left join keeps a disc that has no programs, as one row with four empty program fields.
    // Rows come sorted by disc id, then by program name.
    platform::Query query(&database);
    query.addSql(
        QStringLiteral("select d.id_plyty, nazwa_plyty, numer_seryjny, nazwa_programu, opis_programu, "
                       "instalacja, wymagania from t_plyty d left join t_programy p on p.id_plyty = d.id_plyty "
                       "order by d.id_plyty, nazwa_programu"));
    query.open();
    QStringList rows;
    for (; !query.eof(); query.next()) {
        QStringList fields;
        for (int i = 0; i < 7; ++i)
            fields << query.field(i).asString();
        rows << fields.join(u'|');
    }
    return rows;
}

// Builds the rows catalogueRows should read back, straight from oldDiscs and oldPrograms. A null
// program field is expected back as "." so "Pusty opis" gives "7|Łódzka płyta|01234567|Pusty
// opis|.|PUSTY\P.EXE|.".
QStringList expectedRows()
{
    QStringList rows;
    for (const QVariantList& disc : oldDiscs) {
        QList<QVariantList> programs;
        for (const QVariantList& program : oldPrograms())
            if (program.at(0) == disc.at(0))
                programs << program;
        // Programs of one disc are sorted by name to match the query's order. Here Cytat comes
        // before Pusty opis, and Edytor before Szachy.
        std::sort(programs.begin(), programs.end(),
            [](const QVariantList& a, const QVariantList& b) { return a.at(1).toString() < b.at(1).toString(); });
        for (const QVariantList& program : programs) {
            QStringList fields { disc.at(0).toString(), disc.at(1).toString(), disc.at(2).toString() };
            for (int i = 1; i < 5; ++i)
                fields << (program.at(i).isNull() ? QStringLiteral(".") : program.at(i).toString());
            rows << fields.join(u'|');
        }
    }
    return rows;
}

} // namespace

// One PostgreSQL server serves the whole test object. Each data row gets its own temporary folder
// from init and cleanup.
class TestCatalogueImport : public QObject {
    Q_OBJECT

    PostgresServer server;
    // The program's alias file and data folder, new for each test.
    std::unique_ptr<testing::TemporaryCatalogue> computer;
    // Counts the PostgreSQL databases made so far, so each row gets a new one: import1, import2
    // and so on.
    int databases = 0;

    QString oldFolder() const { return computer->path(QStringLiteral("stary")); }

    // The disc table is written in capitals and the program table in small letters. A takeover
    // therefore only succeeds if the tool finds each table whatever the case of its name.
    void writeOldCatalogue(const std::vector<QVariantList>& discs, const std::vector<QVariantList>& programs)
    {
        QDir().mkpath(oldFolder());
        // Tables copied from Windows keep their upper-case names.
        writeParadox(oldFolder() + QStringLiteral("/T_PLYTY.DB"), discFields, discs);
        writeParadox(oldFolder() + QStringLiteral("/t_programy.db"), programFields, programs);
    }

    // Points the alias "Zintra Search" at `driver`: SQLite through the engine's default, or a new
    // PostgreSQL database.
    bool useDriver(const QString& driver)
    {
        if (driver == u"sqlite")
            return true;
        // The server is started once, on the first PostgreSQL row. false means it could not start,
        // and the caller then hands over to REQUIRE_POSTGRES.
        if (!server.running() && !server.start())
            return false;
        const QString name = QStringLiteral("import%1").arg(++databases);
        server.createDatabase(name);
        QFile aliases(computer->path(QStringLiteral("aliases.conf")));
        // Truncate replaces any earlier entry, so the alias file names only this row's database.
        aliases.open(QIODevice::WriteOnly | QIODevice::Truncate);
        aliases.write(server.aliasEntry(QStringLiteral("Zintra Search"), name).toUtf8());
        return true;
    }

    // The catalogue as the program opens it.
    std::unique_ptr<platform::Database> catalogue()
    {
        // The default alias and the Polish upper-case table are set before the database is handed
        // out, so searches here fold letters as the program does.
        platform::registerDefaultAlias(catalogueDefinition());
        auto database = std::make_unique<platform::Database>();
        database->setAliasName(QStringLiteral("Zintra Search"));
        database->setUpperCase(&wielkieLiteryMapping());
        return database;
    }

    using Run = testing::ProgramRun;
    Run runTool(const QStringList& arguments)
    {
        // Runs the tool binary whose path the build puts in ZTR_IMPORT_TOOL. The exit code, output
        // and error come back in the ProgramRun.
        return testing::runProgram(QStringLiteral(ZTR_IMPORT_TOOL), arguments);
    }

private slots:
    void init() { computer = std::make_unique<testing::TemporaryCatalogue>(); }
    void cleanup() { computer.reset(); }

    void oldCatalogueIsTakenOverWhole_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::newRow("SQLite") << "sqlite";
        QTest::newRow("PostgreSQL") << "postgres";
    }
    void oldCatalogueIsTakenOverWhole()
    {
        QFETCH(QString, driver);
        if (!useDriver(driver))
            REQUIRE_POSTGRES(server);
        writeOldCatalogue(oldDiscs, oldPrograms());
        // With only a folder given, the tool writes to the "Zintra Search" alias, as its message
        // below says.
        const Run run = runTool({ oldFolder() });
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        // The counts 3 and 5 are the sizes of oldDiscs and oldPrograms.
        QCOMPARE(run.out, QStringLiteral("Przeniesiono do katalogu „Zintra Search”: płyty: 3, programy: 5.\n"));
        // No terminal, no progress bar.
        QVERIFY(run.err.isEmpty());

        auto database = catalogue();
        QCOMPARE(catalogueRows(*database), expectedRows());
        // The text was decoded, not copied byte for byte: the search finds it by its letters.
        platform::Query search(database.get());
        // "gęślą" occurs only in Edytor's description, on disc 3, so the search finds exactly one
        // program.
        prepareSearch(search, *database, WielkieLitery(QStringLiteral("gęślą")));
        search.open();
        QCOMPARE(search.recordCount(), 1);
        QCOMPARE(
            search.fieldByName(QStringLiteral("nazwa_plyty")).asString(), QStringLiteral("Zintra 5/1999 – świąteczna"));
    }

    void progressBarShowsOnATerminal()
    {
        const QString script = QStandardPaths::findExecutable(QStringLiteral("script"));
        if (script.isEmpty())
            QSKIP("script(1) is needed to give the tool a terminal");
        writeOldCatalogue(oldDiscs, oldPrograms());
        QProcess terminal;
        // script -qec runs the tool under a pseudo terminal, discards its typescript to /dev/null
        // and exits with the tool's own code. Whatever the terminal showed arrives on script's
        // standard output.
        terminal.start(script,
            { QStringLiteral("-qec"), QStringLiteral("'%1' '%2'").arg(QStringLiteral(ZTR_IMPORT_TOOL), oldFolder()),
                QStringLiteral("/dev/null") });
        QVERIFY(terminal.waitForFinished(120000));
        const QString screen = QString::fromUtf8(terminal.readAllStandardOutput());
        QCOMPARE(terminal.exitCode(), 0);
        // The bar is redrawn in place after a carriage return. At its end it shows 40 hash marks
        // and 8 of 8 steps, which equals the three discs plus the five programs.
        QVERIFY2(screen.contains(QStringLiteral("\r[") + QString(40, u'#') + QStringLiteral("] 100% (8/8)")),
            qPrintable(screen));
        QVERIFY(screen.contains(QStringLiteral("płyty: 3, programy: 5")));
    }

    // A catalogue holding any of the old ids, or a write that fails half-way, is left as it was.
    void clashOrFailureWritesNothing_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QString>("fault");
        for (const char* driver : { "sqlite", "postgres" }) {
            QTest::addRow("%s: clashing disc", driver) << driver << "disc";
            QTest::addRow("%s: clashing program", driver) << driver << "program";
            QTest::addRow("%s: refused value", driver) << driver << "refused";
        }
    }
    void clashOrFailureWritesNothing()
    {
        QFETCH(QString, driver);
        QFETCH(QString, fault);
        if (!useDriver(driver))
            REQUIRE_POSTGRES(server);
        auto database = catalogue();
        database->open();
        // 7 clashes with an old disc. 9 is no old id: for "program" it is the disc of the added
        // orphan program, which the tool still reports as a clash, and for "refused" it clashes
        // with nothing.
        const int present = fault == u"disc" ? 7 : 9;
        {
            // One disc is stored through the engine before the tool runs. It must be the only row
            // left afterwards.
            platform::Table discs(database.get());
            discs.setTableName(QStringLiteral("t_plyty.db"));
            discs.open();
            discs.append();
            discs.setFieldValue(QStringLiteral("id_plyty"), present);
            discs.setFieldValue(QStringLiteral("nazwa_plyty"), QStringLiteral("Moja płyta"));
            discs.setFieldValue(QStringLiteral("numer_seryjny"), QStringLiteral("12345678"));
            discs.post();
        }
        std::vector<QVariantList> programs = oldPrograms();
        if (fault == u"program")
            programs.push_back({ 9, "Sierota", ".", "S.EXE", "." });
        if (fault == u"refused") {
            // The catalogue refuses the last program, after every disc and most programs went in.
            QSqlQuery refuse(database->connection());
            // SQLite's raise(abort) and PL/pgSQL's raise exception both make the insert of a
            // program named "Zły" fail.
            QVERIFY(refuse.exec(driver == u"sqlite"
                    ? QStringLiteral("create trigger refuse before insert on t_programy when new.nazwa_programu = "
                                     "'Zły' begin select raise(abort, 'refused'); end")
                    : QStringLiteral("create function refuse() returns trigger language plpgsql as $$ begin if "
                                     "new.nazwa_programu = 'Zły' then raise exception 'refused'; end if; return new; "
                                     "end $$; create trigger refuse before insert on t_programy for each row execute "
                                     "function refuse()")));
            // "Zły" is appended last, so everything before it has gone in when the insert fails.
            programs.push_back({ 65535, "Zły", ".", "Z.EXE", "." });
        }
        database->close();
        writeOldCatalogue(oldDiscs, programs);

        // The alias is named explicitly here. It is the same one the tool uses by default.
        const Run run = runTool({ QStringLiteral("--alias"), QStringLiteral("Zintra Search"), oldFolder() });
        QCOMPARE(run.exitCode, 1);
        QVERIFY(run.err.endsWith(QStringLiteral("Nic nie przeniesiono.\n")));
        if (fault != u"refused")
            QVERIFY2(run.err.startsWith(QStringLiteral("Katalog ma już płyty o numerach: %1\n").arg(present)),
                qPrintable(run.err));
        QVERIFY(run.out.isEmpty());
        // Only the disc stored by the test remains: three disc fields, then four empty program
        // fields from the left join.
        QCOMPARE(catalogueRows(*database), QStringList { QStringLiteral("%1|Moja płyta|12345678||||").arg(present) });
    }

    // The import is a writer like the program's add windows: while one of them writes, it waits
    // its turn no longer than they wait for each other, then writes nothing.
    void importTakesItsTurnWithTheProgramsWriters_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::newRow("SQLite") << "sqlite";
        QTest::newRow("PostgreSQL") << "postgres";
    }
    void importTakesItsTurnWithTheProgramsWriters()
    {
        QFETCH(QString, driver);
        if (!useDriver(driver))
            REQUIRE_POSTGRES(server);
        writeOldCatalogue(oldDiscs, oldPrograms());
        auto database = catalogue();
        {
            // A write transaction stays open while the tool runs. The tool has to give up with
            // "database is locked" under both drivers and exit with 1.
            const platform::Transaction adding(*database);
            const Run run = runTool({ oldFolder() });
            QCOMPARE(run.exitCode, 1);
            QVERIFY2(run.err.contains(QStringLiteral("database is locked")), qPrintable(run.err));
        }
        // Once the transaction has ended, nothing is in the catalogue. The second run then
        // succeeds, which shows the first failed only for want of its turn.
        QCOMPARE(catalogueRows(*database), QStringList());
        QCOMPARE(runTool({ oldFolder() }).exitCode, 0);
    }

    void badOldTablesAreRefused_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("one id for two discs") << "twice";
        QTest::newRow("disc id 0") << "zero";
        QTest::newRow("program of disc 70000") << "large";
        QTest::newRow("no program table") << "missing";
        QTest::newRow("no serial field") << "field";
        QTest::newRow("not a Paradox file") << "garbage";
        QTest::newRow("no folder") << "folder";
    }
    void badOldTablesAreRefused()
    {
        QFETCH(QString, fault);
        std::vector<QVariantList> discs = oldDiscs;
        std::vector<QVariantList> programs = oldPrograms();
        // A second disc 7 gives one id to two discs.
        if (fault == u"twice")
            discs.push_back({ 7, "Druga siódemka", "77777777" });
        if (fault == u"zero")
            discs.push_back({ 0, "Zero", "00000000" });
        // No old disc has id 70000, which is also above 65535.
        if (fault == u"large")
            programs.push_back({ 70000, "Za daleko", ".", "X.EXE", "." });
        writeOldCatalogue(discs, programs);
        if (fault == u"missing")
            QVERIFY(QFile::remove(oldFolder() + QStringLiteral("/t_programy.db")));
        if (fault == u"field")
            writeParadox(
                oldFolder() + QStringLiteral("/T_PLYTY.DB"), { discFields[0], discFields[1] }, { { 3, "Bez numeru" } });
        if (fault == u"garbage") {
            QFile file(oldFolder() + QStringLiteral("/t_programy.db"));
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // 4096 bytes of 'x' in place of a Paradox table.
            file.write(QByteArray(4096, 'x'));
        }
        if (fault == u"folder")
            QVERIFY(QDir(oldFolder()).removeRecursively());
        // Every fault already makes the reader throw, without any catalogue being opened.
        QVERIFY_THROWS_EXCEPTION(platform::DatabaseError, readOldCatalogue(oldFolder()));
        const Run run = runTool({ oldFolder() });
        QCOMPARE(run.exitCode, 1);
        // A path that is not there may have been meant for an image as well as for an old catalogue.
        if (fault == u"missing")
            QCOMPARE(run.err.section(u'\n', 0, 0),
                QStringLiteral("W folderze %1 nie ma tabeli t_programy.db").arg(oldFolder()));
        // The reader's own words are Polish, like the tool's; only the library's reason may follow.
        if (fault == u"garbage")
            QVERIFY2(run.err.startsWith(
                         QStringLiteral("Nie można odczytać tabeli Paradox \"%1/t_programy.db\": ").arg(oldFolder())),
                qPrintable(run.err));
        // For a missing folder, the tool reports on standard output in its per-path form, yet
        // still exits with 1.
        if (fault == u"folder")
            QCOMPARE(run.out.section(u'\n', 0, 0),
                QStringLiteral("nie dodano: %1 – nie ma takiego pliku ani folderu").arg(oldFolder()));
        // The catalogue was never touched, so the engine did not even create it.
        QVERIFY(!QFile::exists(computer->path(QStringLiteral("data/Zintra Search/bazadanych.sqlite"))));
    }

    void numbersOfAnyIntegerKindAreDiscIds()
    {
        // The old tables may keep ids as short, long or floating numbers.
        QDir().mkpath(oldFolder());
        // The disc id is a floating number of 8 bytes, and the field names are in capitals. The
        // program table keeps its id as a 2-byte short.
        writeParadox(oldFolder() + QStringLiteral("/t_plyty.db"),
            { { "ID_PLYTY", pxfNumber, 8 }, { "NAZWA_PLYTY", pxfAlpha, 20 }, { "NUMER_SERYJNY", pxfAlpha, 8 } },
            { { 12.0, "Dwunasta", "0000000C" } });
        writeParadox(oldFolder() + QStringLiteral("/t_programy.db"),
            { { "id_plyty", pxfShort, 2 }, programFields[1], programFields[2], programFields[3], programFields[4] },
            { { 12, "Jeden", "Opis", "J.EXE", "." } });
        const OldCatalogue old = readOldCatalogue(oldFolder());
        QCOMPARE(old.discs.size(), std::size_t(1));
        QCOMPARE(old.discs[0].id, 12);
        QCOMPARE(old.discs[0].name, QStringLiteral("Dwunasta"));
        QCOMPARE(old.programs[0].disc, 12);

        // 12.5 is not a whole number, so it cannot be a disc id and reading fails.
        writeParadox(oldFolder() + QStringLiteral("/t_plyty.db"),
            { { "ID_PLYTY", pxfNumber, 8 }, { "NAZWA_PLYTY", pxfAlpha, 20 }, { "NUMER_SERYJNY", pxfAlpha, 8 } },
            { { 12.5, "Ułamek", "0000000C" } });
        QVERIFY_THROWS_EXCEPTION(platform::DatabaseError, readOldCatalogue(oldFolder()));
    }
};

// QTEST_GUILESS_MAIN gives a QCoreApplication, since no window is shown.
QTEST_GUILESS_MAIN(TestCatalogueImport)
#include "tst_catalogue_import.moc"
