#include "OpenQueryLines.h"
#include "OtherProgram.h"
#include "platform/Application.h"
#include "platform/system/Cursor.h"
#include "support/DiscImages.h"
#include "support/PostgresServer.h"
#include "support/ScriptedDialogs.h"
#include "support/TemporaryCatalogue.h"
#include "ztr_search/ProgramStart.h"
#include "ztr_search/catalogue/CatalogueSchema.h"
#include "ztr_search/catalogue/CatalogueSearch.h"
#include "ztr_search/catalogue/CatalogueText.h"
#include "ztr_search/catalogue/DiscWriter.h"
#include "ztr_search/catalogue/WielkieLitery.h"
#include "ztr_search/controls/LineList.h"
#include "ztr_search/formBazaDanych.h"
#include "ztr_search/formDodajPelna.h"
#include "ztr_search/formSzukaj.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using testing::PostgresServer;

namespace {

// The sample discs, and more that only a server's case mapping and pattern matching can part
// from SQLite's: capitals and letters from outside Polish, "_" and "%" in the texts, quotes.
const testing::CatalogueDiscs discs = testing::sampleDiscs() + testing::CatalogueDiscs { { 6, "ŻÓŁTA PŁYTA" } };

const QList<testing::CatalogueProgram> programs = testing::samplePrograms()
    + QList<testing::CatalogueProgram> {
          { 6, "Żółw", "ZAŻÓŁĆ GĘŚLĄ JAŹŃ", "ZOLW\\Z.EXE", "DOS 6.22" },
          { 2, "Ärger", "Gra z Niemiec, äöü", "ARGER\\A.EXE", "." },
          { 3, "Pod_kreślnik", "a_b i a%b", "POD\\P.EXE", "." },
          { 1, "Lublin nocą", "Przewodnik po mieście", "LUBLIN\\L.EXE", "." },
          { 3, "Apostrof", "Cudzysłów pojedynczy: 'apostrof'", "APOSTROF\\A.EXE", "." },
      };

} // namespace

class TestSearchPostgres : public QObject {
    Q_OBJECT

    PostgresServer server;
    testing::TemporaryCatalogue catalogue;
    QTemporaryDir& dir = catalogue.dir;
    QString sqliteAliases;
    QString postgresAliases;
    std::unique_ptr<testing::ScriptedDialogs> dialogs;
    std::unique_ptr<platform::Application> application;

    void start(const QString& aliases)
    {
        application.reset();
        qputenv("PLATFORM_DB_ALIASES", aliases.toLocal8Bit());
        application = std::make_unique<platform::Application>();
        platform::Application::setTitle(QStringLiteral("Zintra Search"));
        createZintraSearchForms(*application);
        frmSzukaj->show();
        QVERIFY(QTest::qWaitForWindowExposed(frmSzukaj));
    }

    QStringList search(const QString& word)
    {
        frmSzukaj->Edit_tytul->setText(word);
        QTest::keyClick(frmSzukaj->Edit_tytul, Qt::Key_Return);
        return frmSzukaj->ListBox1->lines();
    }

    // The lines of the search statement that reads every row, as the search window lists them.
    static QStringList scanLines(const QString& word)
    {
        platform::Query& query = *frmBazaDanych->qryztr;
        prepareSearch(query, *frmBazaDanych->DatabaseZtr, WielkieLitery(word), SearchPath::ScanEveryRow);
        query.open();
        return openQueryLines(query);
    }

    // The drive map declares only the CD-ROM drive `letter`, whose disc is a folder holding an
    // installer at `path` and is read from `medium` when one is given; the installer's file, or
    // nothing when it could not be made.
    QString cdRomWithInstaller(QChar letter, const QString& path, const QString& medium = {})
    {
        const QString disc = dir.filePath(QString(letter));
        QFile installer(disc + u'/' + path);
        QDir().mkpath(QFileInfo(installer).path());
        QFile map(dir.filePath(QStringLiteral("drives.map")));
        if (!installer.open(QIODevice::WriteOnly) || !map.open(QIODevice::WriteOnly))
            return {};
        map.write(QStringLiteral("%1: cdrom %2%3\n")
                      .arg(letter)
                      .arg(disc, medium.isEmpty() ? QString() : QStringLiteral(" | ") + medium)
                      .toUtf8());
        return installer.fileName();
    }

    // The full-game window, opened from the running program and filled as a user would.
    TForm_dodaj_pelna* fullGameWindow(
        const QString& disc, const QString& title, const QString& installer, const QString& description)
    {
        auto* window = new TForm_dodaj_pelna(frmSzukaj);
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
        window->Edit_opis->setText(disc);
        window->Edit_tytul->setText(title);
        dialogs->answerFile(installer);
        QTest::mouseClick(window->Button_przegladaj, Qt::LeftButton);
        window->Memo_opis->setPlainText(description);
        return window;
    }

private slots:
    void initTestCase()
    {
        REQUIRE_POSTGRES(server);
        dialogs = std::make_unique<testing::ScriptedDialogs>();

        // The same rows in a SQLite file and on the server; the program makes the server's tables.
        catalogue.fill(catalogueSchema(), discs, programs);
        sqliteAliases = catalogue.path(QStringLiteral("aliases.conf"));

        server.createDatabase(QStringLiteral("katalog"));
        postgresAliases = dir.filePath(QStringLiteral("postgres.conf"));
        QFile postgres(postgresAliases);
        QVERIFY(postgres.open(QIODevice::WriteOnly));
        postgres.write(server.aliasEntry(QStringLiteral("Zintra Search"), QStringLiteral("katalog")).toUtf8());
        postgres.close();
        start(postgresAliases);
        QVERIFY(dialogs->messages().isEmpty());
        QCOMPARE(frmSzukaj->cmbListaPlyt->count(), 0);
        testing::insertCatalogueRows(frmBazaDanych->DatabaseZtr->connection(), discs, programs);
        application.reset();
    }
    void cleanupTestCase()
    {
        application.reset();
        dialogs.reset();
    }

    // Words with three characters in a row between wildcards go through SQLite's search index;
    // shorter ones are looked for in every row. The server matches the stored values for every
    // word, which its trigram indexes serve where they can.
    void sameWordsGiveTheSameLinesOnBothDrivers_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<bool>("throughIndex");
        const std::pair<const char*, bool> words[] { { "", false }, { "gra", true }, { "GRA", true }, { "gRA", true },
            { "źródło", true }, { "ŹRÓDŁO", true }, { "Źródło", true }, { "a_b", false }, { "A_B", false },
            { "gr%logi", true }, { "szachy\\setup", true }, { "\\", false }, { "windows 9", true }, { "łódzka", true },
            { "ŁÓDZKA", true }, { "\"w cudz", true }, { "'", false }, { "\")) or 1=1 --", true },
            { "nic takiego", true }, { "%", false }, { "_", false }, { "__", false }, { "100%", true }, { "ó", false },
            { "Ó", false }, { "ä", false }, { "Ä", false }, { "äöü", true }, { "żółw", true },
            { "zażółć gęślą jaźń", true }, { "ŻÓŁTA", true }, { "płyta", true }, { "a%b", false }, { "_ó_", false },
            // A disc name only, one of a disc without programs among them.
            { "zintra", true }, { "5/1999", true }, { "ódzk", true }, { "pusta", true },
            // A program's field only.
            { "setup.exe", true }, { "dos 6.22", true }, { "logiczna", true }, { "kreśl", true }, { "c.exe", true },
            { "'apostrof'", true }, { "ÄRGER", true }, { "ärger", true },
            // The disc name and a program's field: on the same disc, and on another one.
            { "żół", true }, { "lublin", true },
            // Wildcards between runs and around short ones.
            { "pod_kre", true }, { "gra_l", true }, { "sz_chy", true }, { "g_a", false }, { "a_b i a%b", true },
            { "z%ó%w", false }, { "g%a%z%n", false }, { "gra%z%niem", true }, { "%%gra%%", true }, { "żół%jaźń", true },
            { "łó_zka%pł", true }, { "ra", false }, { "ół", false } };
        for (const auto& [word, throughIndex] : words)
            QTest::newRow(word) << QString::fromUtf8(word) << throughIndex;
    }
    void sameWordsGiveTheSameLinesOnBothDrivers()
    {
        QFETCH(QString, word);
        QFETCH(bool, throughIndex);
        dialogs->clear();
        start(sqliteAliases);
        QStringList onSqlite = search(word);
        QCOMPARE(frmBazaDanych->qryztr->sql().join(u' ').contains(QStringLiteral(" match ")), throughIndex);
        start(postgresAliases);
        QStringList onPostgres = search(word);
        QVERIFY(frmBazaDanych->qryztr->sql().join(u' ').contains(QStringLiteral(" union all ")));
        QStringList scanned = scanLines(word);
        QVERIFY(dialogs->shown().isEmpty());
        QVERIFY(onSqlite.size() >= 1);
        // Neither statement asks for an order, so the lines are compared as sets.
        for (QStringList* lines : { &onSqlite, &onPostgres, &scanned })
            std::sort(lines->begin() + 1, lines->end());
        QCOMPARE(onPostgres, onSqlite);
        QCOMPARE(scanned, onSqlite);
    }

    // Searches share one statement, kept prepared, and the server plans each with its word: one
    // plan for every word would go through the whole of each trigram index for a word they find
    // nothing in, and give up the parallel scan for a word in every program.
    void everySearchIsPlannedWithItsWord()
    {
        dialogs->clear();
        start(postgresAliases);
        const QStringList words { QStringLiteral("gra"), QStringLiteral("ół"), QStringLiteral("windows 9"),
            QStringLiteral("a_b"), QStringLiteral("łódzka"), QStringLiteral("ó"), QStringLiteral("nic takiego") };
        for (const QString& word : words)
            search(word);
        QSqlQuery statements(frmBazaDanych->DatabaseZtr->connection());
        QVERIFY(
            statements.exec(QStringLiteral("select generic_plans, custom_plans from pg_catalog.pg_prepared_statements "
                                           "where statement like '%union all%'")));
        QVERIFY(statements.next());
        QCOMPARE(statements.value(0).toInt(), 0);
        QCOMPARE(statements.value(1).toInt(), words.size());
        QVERIFY(!statements.next());
        QVERIFY(dialogs->shown().isEmpty());
    }

    void lostConnectionShowsTheErrorAndTheNextSearchConnects()
    {
        dialogs->clear();
        start(postgresAliases);
        const QStringList before = search(QStringLiteral("gra"));
        QCOMPARE(before.first(), QStringLiteral("Znaleziono 3 programów"));
        frmSzukaj->ListBox1->setLines({ QStringLiteral("stara linia") });

        // The server goes down under the search statement itself: the last result was let go
        // while the server was still there.
        frmBazaDanych->qryztr->close();
        server.stop();
        QVERIFY(server.start());
        search(QStringLiteral("gra"));
        QCOMPARE(dialogs->errors().size(), 1);
        QVERIFY2(dialogs->errors().first().contains(QStringLiteral("terminating connection")),
            qPrintable(dialogs->errors().first()));
        QCOMPARE(frmSzukaj->ListBox1->lines(), QStringList { QStringLiteral("stara linia") });
        QCOMPARE(platform::screenCursor(), platform::cursorDefault);

        QCOMPARE(search(QStringLiteral("gra")), before);
        QCOMPARE(dialogs->errors().size(), 1);
        // The disc list reads through the new connection too.
        frmSzukaj->WypelnijListePlyt();
        QCOMPARE(frmSzukaj->cmbListaPlyt->count(), discs.size());

        // The server goes down while a result is still open: the search statement kept from it
        // meets the dropped connection, and the search after that connects again.
        server.stop();
        QVERIFY(server.start());
        search(QStringLiteral("gra"));
        QCOMPARE(dialogs->errors().size(), 2);
        QCOMPARE(frmSzukaj->ListBox1->lines(), before);
        QCOMPARE(search(QStringLiteral("gra")), before);
        QCOMPARE(dialogs->errors().size(), 2);
    }

    void serverDownAtStartShowsBladBdeUntilItIsBack()
    {
        dialogs->clear();
        server.stop();
        start(postgresAliases);
        QCOMPARE(dialogs->messages(), QStringList { QStringLiteral("Błąd BDE") });
        search(QStringLiteral("gra"));
        QCOMPARE(dialogs->errors().size(), 1);
        QVERIFY(server.start());
        QCOMPARE(search(QStringLiteral("gra")).first(), QStringLiteral("Znaleziono 3 programów"));
        QCOMPARE(dialogs->errors().size(), 1);
    }

    // The tests below add discs, so they come after those that compare with the SQLite file.
    void programsOnOneServerAddAtOnceAndLoseNothing()
    {
        application.reset();
        qputenv("PLATFORM_DB_ALIASES", postgresAliases.toLocal8Bit());
        const int discsBefore
            = server.psql(QStringLiteral("katalog"), QStringLiteral("select count(*) from t_plyty")).toInt();
        constexpr int writers = 3;
        constexpr int discsEach = 20;
        QList<std::shared_ptr<QProcess>> programs;
        for (int writer = 1; writer <= writers; ++writer) {
            auto program = std::make_shared<QProcess>();
            program->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            program->start(QCoreApplication::applicationFilePath(),
                { QStringLiteral("--add-discs"), QStringLiteral("W%1").arg(writer), QString::number(discsEach) });
            programs << program;
        }
        for (const auto& program : programs) {
            QVERIFY(program->waitForFinished(120000));
            QCOMPARE(program->exitCode(), 0);
        }
        const int discsAfter = discsBefore + writers * discsEach;
        QCOMPARE(server.psql(QStringLiteral("katalog"),
                     QStringLiteral("select count(*), count(distinct id_plyty), max(id_plyty) from t_plyty")),
            QStringLiteral("%1|%1|%1").arg(discsAfter));
        QCOMPARE(server.psql(QStringLiteral("katalog"),
                     QStringLiteral("select count(*) from (select id_plyty from t_programy group by id_plyty "
                                    "having count(*) = %1) whole")
                         .arg(otherProgram::programsPerDisc)),
            QString::number(writers * discsEach));
    }

    void discAddedInOneProgramIsFoundInAnother()
    {
        dialogs->clear();
        qputenv("PLATFORM_DB_ALIASES", postgresAliases.toLocal8Bit());
        QProcess other;
        other.start(QCoreApplication::applicationFilePath(), { QStringLiteral("--search") });
        QVERIFY(other.waitForStarted());
        const auto searchInOther = [&](const QString& word) {
            other.write((word + u'\n').toUtf8());
            QByteArray answer;
            while (!answer.endsWith("\n\n") && other.waitForReadyRead(30000))
                answer += other.readAllStandardOutput();
            return QString::fromUtf8(answer).trimmed().split(u'\n');
        };
        QCOMPARE(searchInOther(QStringLiteral("wiedźmin")), QStringList { QStringLiteral("Znaleziono 0 programów") });

        const QString installer = cdRomWithInstaller(u'E', QStringLiteral("INSTALL/GRA.EXE"));
        QVERIFY(!installer.isEmpty());
        start(postgresAliases);
        TForm_dodaj_pelna* window = fullGameWindow(QStringLiteral("Pełna gra z serwera"), QStringLiteral("Wiedźmin"),
            installer, QStringLiteral("Gra fabularna"));
        QTest::mouseClick(window->button_dodaj, Qt::LeftButton);
        QCOMPARE(dialogs->messages(), QStringList { QStringLiteral("Dane zostały dodane do bazy") });
        window->close();

        QCOMPARE(searchInOther(QStringLiteral("wiedźmin")),
            (QStringList { QStringLiteral("Znaleziono 1 programów"),
                QStringLiteral(
                    "Wiedźmin - Gra fabularna. Instalacja: \\INSTALL\\GRA.EXE. Płyta: Pełna gra z serwera") }));
        other.closeWriteChannel();
        QVERIFY(other.waitForFinished(30000));
        QCOMPARE(other.exitCode(), 0);
    }

    void connectionLostDuringAnAddLeavesNothingBehind()
    {
        dialogs->clear();
        const QString image = testing::makeFatImage(dir, 16, QStringLiteral("5EC0FFEE"));
        QVERIFY(!image.isEmpty());
        const QString installer = cdRomWithInstaller(u'F', QStringLiteral("GRA.EXE"), image);
        QVERIFY(!installer.isEmpty());
        // The server cuts the program off in the middle of its rows, as a restart would.
        server.psql(QStringLiteral("katalog"),
            QStringLiteral(
                "create function cut_off() returns trigger language plpgsql as $$ begin "
                "if new.nazwa_programu = 'Przerwana' then perform pg_terminate_backend(pg_backend_pid()); "
                "end if; return new; end $$; "
                "create trigger cut_off before insert on t_programy for each row execute function cut_off()"));
        const QString counts
            = QStringLiteral("select (select count(*) from t_plyty), (select count(*) from t_programy)");
        const QString before = server.psql(QStringLiteral("katalog"), counts);

        start(postgresAliases);
        TForm_dodaj_pelna* window = fullGameWindow(
            QStringLiteral("Gra przerwana"), QStringLiteral("Przerwana"), installer, QStringLiteral("Opis"));
        QTest::mouseClick(window->button_dodaj, Qt::LeftButton);
        QCOMPARE(dialogs->errors().size(), 1);
        QCOMPARE(server.psql(QStringLiteral("katalog"), counts), before);
        QCOMPARE(window->Edit_tytul->text(), QStringLiteral("Przerwana"));

        // The next press connects again and stores the disc whole.
        server.psql(QStringLiteral("katalog"), QStringLiteral("drop trigger cut_off on t_programy"));
        dialogs->clear();
        QTest::mouseClick(window->button_dodaj, Qt::LeftButton);
        QCOMPARE(dialogs->messages(), QStringList { QStringLiteral("Dane zostały dodane do bazy") });
        QCOMPARE(server.psql(QStringLiteral("katalog"),
                     QStringLiteral("select count(*) from t_plyty d join t_programy p on p.id_plyty = d.id_plyty "
                                    "where numer_seryjny = '5EC0FFEE'")),
            QStringLiteral("1"));
        window->close();
    }

    // The discs are read a slice at a time once the window shows; a search meanwhile runs its own
    // statement on the same connection, which must take no slice's rows away.
    void searchWhileTheDiscListIsReadLosesNoDisc()
    {
        dialogs->clear();
        start(postgresAliases);
        QSqlQuery insert(frmBazaDanych->DatabaseZtr->connection());
        QVERIFY(insert.exec(QStringLiteral("insert into t_plyty select i, 'Płyta ' || i, lpad(to_hex(i), 8, '0') "
                                           "from generate_series(1000, 6999) i")));
        for (const QString& aliases : { postgresAliases, sqliteAliases }) {
            start(aliases);
            QVERIFY(frmSzukaj->discListPending());
            const QStringList found = search(QStringLiteral("gra"));
            QVERIFY(found.size() > 1);
            QTRY_VERIFY_WITH_TIMEOUT(!frmSzukaj->discListPending(), 60000);
            QCOMPARE(search(QStringLiteral("gra")), found);
            QVERIFY(dialogs->shown().isEmpty());
            const int count = frmSzukaj->cmbListaPlyt->count();
            frmSzukaj->WypelnijListePlyt();
            QCOMPARE(count, frmSzukaj->cmbListaPlyt->count());
        }
        start(postgresAliases);
        QVERIFY(QSqlQuery(frmBazaDanych->DatabaseZtr->connection())
                    .exec(QStringLiteral("delete from t_plyty where id_plyty >= 1000")));
    }

    // A menu read from a damaged disc may hold a NUL byte in a field. The server refuses one, and
    // SQLite's search stops at it, so the line would show words that no search finds. A word is
    // searched as such a text is stored.
    void nulInAStoredTextIsLeftOutOnBothDrivers()
    {
        for (const QString& aliases : { sqliteAliases, postgresAliases }) {
            dialogs->clear();
            start(aliases);
            DiscWriter writer(*frmBazaDanych);
            const ProgramRecord program { QStringLiteral("Null") + QChar(0) + QStringLiteral("Byte"),
                QStringLiteral("Opis z NUL") + QChar(0), QStringLiteral("NUL\\N.EXE"), QStringLiteral(".") };
            QCOMPARE(writer.add(QStringLiteral("Płyta z NUL"), QStringLiteral("0000ABCD"), { program }),
                DiscWriter::Result::Added);
            const QStringList lines = search(QStringLiteral("byte"));
            QCOMPARE(lines.size(), 2);
            QCOMPARE(lines.at(1), QStringLiteral("NullByte - Opis z NUL. Instalacja: NUL\\N.EXE. Płyta: Płyta z NUL"));
            // A word holding one, as pasted, is searched without it, through the index or not.
            QCOMPARE(search(QStringLiteral("null") + QChar(0) + QStringLiteral("byte")), lines);
            const QStringList short_ = search(QStringLiteral("lb"));
            QVERIFY(short_.contains(lines.at(1)));
            QCOMPARE(search(QStringLiteral("l") + QChar(0) + QStringLiteral("b")), short_);
            QVERIFY(dialogs->shown().isEmpty());
        }
    }
};

OTHER_PROGRAM_TEST_MAIN(TestSearchPostgres)
#include "tst_search_postgres.moc"
