/*
 * Drives the program's search window against a SQLite catalogue in a temporary folder, as a user
 * would, and checks its lines, disc box, dialogs, cursor and layout. init gives each test, and
 * each data row, a fresh catalogue and dialog script; a test fills the catalogue if it needs rows,
 * then start builds the application and forms and waits for the disc box; cleanup ends them in the
 * reverse order. The helpers type, click rows and pick discs through real events. scanLines runs
 * the search statement over every row, and indexed or lazily read results are compared with it.
 * Errors and messages are checked through what the dialogs object collected.
 */
#include "OpenQueryLines.h"
#include "platform/Application.h"
#include "platform/ErrorReport.h"
#include "platform/system/Cursor.h"
#include "platform/system/Help.h"
#include "support/DamageSqliteFile.h"
#include "support/ScriptedDialogs.h"
#include "support/TemporaryCatalogue.h"
#include "ztr_search/ProgramStart.h"
#include "ztr_search/catalogue/CatalogueSchema.h"
#include "ztr_search/catalogue/CatalogueSearch.h"
#include "ztr_search/catalogue/CatalogueText.h"
#include "ztr_search/catalogue/WielkieLitery.h"
#include "ztr_search/controls/LineList.h"
#include "ztr_search/controls/RadioGroup.h"
#include "ztr_search/formBazaDanych.h"
#include "ztr_search/formSzukaj.h"

#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBrowser>
#include <algorithm>
#include <memory>

namespace {

using Program = testing::CatalogueProgram;
// The sample rows most tests fill the catalogue with; the counts asserted below rest on them, such
// as five programs for the empty word, two for "gra" and five discs in the box.
const testing::CatalogueDiscs& discs = testing::sampleDiscs();
const QList<Program>& programs = testing::samplePrograms();

} // namespace

// The forms are reached through frmSzukaj and frmBazaDanych once createZintraSearchForms has run
// for the application held here.
class TestSearchWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<testing::TemporaryCatalogue> catalogue;
    std::unique_ptr<testing::ScriptedDialogs> dialogs;
    // Made anew by each start and reset first in cleanup, so the forms made for it are gone before
    // the dialog script and the catalogue folder go.
    std::unique_ptr<platform::Application> application;

    // Builds the application and forms for the catalogue already in place, shows the search window
    // and returns only once the disc box has been read, so a test does not meet the disc read
    // still running. Each test calls it at most once, after init.
    void start()
    {
        application = std::make_unique<platform::Application>();
        platform::Application::setTitle(QStringLiteral("Zintra Search"));
        createZintraSearchForms(*application);
        frmSzukaj->show();
        QVERIFY(QTest::qWaitForWindowExposed(frmSzukaj));
        // The disc list is read once the window has been painted.
        QTRY_VERIFY(!frmSzukaj->discListPending());
    }

    // Types the word key by key into a cleared field and presses Return, so the search starts
    // through the field's own key handling. For "źródło" the letters ź, ó and ł go as key events
    // carrying their text, and r, d and o through keyClick.
    void search(const QString& word)
    {
        frmSzukaj->Edit_tytul->clear();
        // keyClicks knows Latin-1 only; Polish letters arrive as key events carrying their text.
        for (const QChar c : word) {
            // Below 0x80 a character is plain ASCII, which keyClick can turn into a key.
            if (c.unicode() < 0x80) {
                QTest::keyClick(frmSzukaj->Edit_tytul, c.toLatin1());
            } else {
                // A key event whose text holds the character is enough for a line edit to insert
                // it; Key_unknown keeps it from being read as any shortcut key.
                QTest::sendKeyEvent(QTest::Press, frmSzukaj->Edit_tytul, Qt::Key_unknown, QString(c), {});
                QTest::sendKeyEvent(QTest::Release, frmSzukaj->Edit_tytul, Qt::Key_unknown, QString(c), {});
            }
        }
        QTest::keyClick(frmSzukaj->Edit_tytul, Qt::Key_Return);
    }

    QStringList lines() const { return frmSzukaj->ListBox1->lines(); }

    // The lines of the search statement over every row, as the search window lists them.
    static QStringList scanLines(const QString& word)
    {
        // Runs on the window's own qryztr, so afterwards its sql() shows the scan statement; tests
        // read the window's statement before calling this.
        platform::Query& query = *frmBazaDanych->qryztr;
        prepareSearch(query, *frmBazaDanych->DatabaseZtr, WielkieLitery(word), SearchPath::ScanEveryRow);
        query.open();
        return openQueryLines(query);
    }

    // Index of the first line starting with prefix, or -1 when none does; the qsizetype index is
    // narrowed to int for selectLine and lines().at.
    int lineStarting(const QString& prefix) const
    {
        const QStringList all = lines();
        for (qsizetype i = 0; i < all.size(); ++i)
            if (all.at(i).startsWith(prefix))
                return static_cast<int>(i);
        return -1;
    }

    // Clicks the centre of the row's rectangle on the viewport, so selection goes through the
    // list's mouse handling; the row must be in view, since a row scrolled off has its rectangle
    // outside the viewport.
    void selectLine(int index)
    {
        LineList* list = frmSzukaj->ListBox1;
        const QRect line = list->visualRect(list->model()->index(index, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, line.center());
    }

    // setCurrentIndex alone does not emit activated, which Qt sends only for a user's choice, so
    // the signal is emitted by hand to run the window's reaction; a name missing from the box
    // fails the test here.
    void chooseDisc(const QString& name)
    {
        QComboBox* box = frmSzukaj->cmbListaPlyt;
        const int index = box->findText(name);
        QVERIFY(index >= 0);
        box->setCurrentIndex(index);
        emit box->activated(index);
    }

private slots:
    // QTest runs this before every test function and every data row, so no row sees another's
    // catalogue file or collected dialogs.
    void init()
    {
        catalogue = std::make_unique<testing::TemporaryCatalogue>();
        dialogs = std::make_unique<testing::ScriptedDialogs>();
    }
    // The application and the forms made for it go first, then the dialog script, then the
    // temporary folder; for a test that never called start, resetting the empty pointer does
    // nothing.
    void cleanup()
    {
        application.reset();
        dialogs.reset();
        catalogue.reset();
    }

    // No fill: the program makes an empty catalogue at data/Zintra Search/bazadanych.sqlite under
    // the temporary folder, shows no message and lists no discs, and the empty word finds nothing.
    void freshMachineGetsAnEmptyCatalogue()
    {
        start();
        QVERIFY(dialogs->messages().isEmpty());
        QVERIFY(QFile::exists(catalogue->dir.filePath(QStringLiteral("data/Zintra Search/bazadanych.sqlite"))));
        QCOMPARE(frmSzukaj->cmbListaPlyt->count(), 0);
        QCOMPARE(frmSzukaj->windowTitle(), QStringLiteral("Zintra Search"));
        QVERIFY(frmSzukaj->Edit_tytul->hasFocus());
        search(QString());
        QCOMPARE(lines(), QStringList { QStringLiteral("Znaleziono 0 programów") });
    }

    // Three ways the catalogue fails to open: its alias names a file in a folder that does not
    // exist, the file holds 8192 bytes of "x", or it lacks the t_plyty table.
    void catalogueThatCannotOpenShowsBladBde_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("missing folder") << "folder";
        QTest::newRow("damaged file") << "damaged";
        QTest::newRow("missing table") << "table";
    }
    void catalogueThatCannotOpenShowsBladBde()
    {
        QFETCH(QString, fault);
        if (fault == u"folder") {
            catalogue->pointAliasAt(catalogue->dir.filePath(QStringLiteral("none/catalogue.sqlite")));
        } else if (fault == u"damaged") {
            catalogue->pointAliasAt(catalogue->databasePath());
            QFile file(catalogue->databasePath());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(8192, 'x'));
        } else {
            catalogue->fill(catalogueSchema(), discs, programs);
            catalogue->execute(QStringLiteral("drop table t_plyty"));
        }
        start();
        QCOMPARE(dialogs->messages(), QStringList { QStringLiteral("Błąd BDE") });
        QCOMPARE(frmSzukaj->cmbListaPlyt->count(), 0);
        // Later uses meet the engine's own reason again, not a note that nothing is open, and the
        // cursor comes back.
        dialogs->clear();
        search(QStringLiteral("x"));
        // The two direct calls go through runGuarded so that each of the three uses ends in one
        // reported error and the test goes on.
        platform::runGuarded([] { frmSzukaj->WypelnijListePlyt(); });
        platform::runGuarded([] { frmBazaDanych->OtworzBaze(); });
        QCOMPARE(dialogs->errors().size(), 3);
        for (const QString& error : dialogs->errors())
            QVERIFY2(!error.contains(QStringLiteral("is not open")), qPrintable(error));
        QCOMPARE(platform::screenCursor(), platform::cursorDefault);

        // Once the catalogue can be opened, the next use opens it and goes on.
        QFile::remove(catalogue->databasePath());
        // A new file with the sample rows; the search below opens it without a restart of the
        // window and finds the two sample programs holding "gra".
        catalogue->fill(catalogueSchema(), discs, programs);
        dialogs->clear();
        search(QStringLiteral("gra"));
        QCOMPARE(dialogs->errors(), QStringList());
        QCOMPARE(lines().first(), QStringLiteral("Znaleziono 2 programów"));
        frmSzukaj->WypelnijListePlyt();
        QCOMPARE(frmSzukaj->cmbListaPlyt->count(), discs.size());
    }

    void searchFindsTheWordInAnyField_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QStringList>("names");
        // The empty word matches every program, five in the samples.
        QTest::newRow("empty word lists every program")
            << "" << QStringList { "Szachy", "Edytor", "AXB Commander", "Cytat", "Znaleziono skarb" };
        QTest::newRow("lower case finds capitals") << "gra" << QStringList { "Szachy", "Cytat" };
        QTest::newRow("polish lower case") << "źródło" << QStringList { "Edytor" };
        QTest::newRow("polish mixed case") << "Źródło" << QStringList { "Edytor" };
        QTest::newRow("polish capitals") << "ŹRÓDŁO" << QStringList { "Edytor" };
        // In the word "_" stands for one character and "%" for any run, as in an SQL like pattern:
        // "A_B" matches "AXB Commander".
        QTest::newRow("underscore is one character") << "A_B" << QStringList { "AXB Commander", "Znaleziono skarb" };
        // "gr" and "logi" with "a " between them, as in Szachy's "Gra logiczna".
        QTest::newRow("percent is any text") << "gr%logi" << QStringList { "Szachy" };
        QTest::newRow("install path") << "szachy\\setup" << QStringList { "Szachy" };
        QTest::newRow("requirements") << "windows 9" << QStringList { "Edytor" };
        QTest::newRow("disc name") << "łódzka" << QStringList { "AXB Commander" };
        QTest::newRow("double quote is a character") << "\"w cudz" << QStringList { "Cytat" };
        // Quotes and parentheses stay part of the word, so the statement's text cannot be closed
        // from it and nothing matches.
        QTest::newRow("quote and parenthesis cannot escape") << "\")) or 1=1 --" << QStringList {};
        QTest::newRow("no hits") << "nic takiego" << QStringList {};
    }
    void searchFindsTheWordInAnyField()
    {
        QFETCH(QString, word);
        QFETCH(QStringList, names);
        catalogue->fill(catalogueSchema(), discs, programs);
        start();
        search(word);
        QVERIFY(dialogs->errors().isEmpty());
        const QStringList found = lines();
        QCOMPARE(found.first(), QStringLiteral("Znaleziono %1 programów").arg(names.size()));
        // Order is not checked here, so names are compared sorted, each taken as the text before
        // the first " - " of its line.
        QStringList foundNames;
        for (qsizetype i = 1; i < found.size(); ++i)
            foundNames << found.at(i).section(QStringLiteral(" - "), 0, 0);
        foundNames.sort();
        names.sort();
        QCOMPARE(foundNames, names);
        // The whole word is selected so that typing replaces it.
        QCOMPARE(frmSzukaj->Edit_tytul->selectedText(), word);
    }

    // The search index only narrows the rows the search condition looks at: every word gives the
    // lines, in the order, that a search of every row gives, on a catalogue made before the index
    // existed and with programs added, changed and removed once it does, by this program or by
    // another one that has none of the engine's functions.
    void indexedSearchGivesTheLinesOfTheScan_data()
    {
        QTest::addColumn<QString>("word");
        // indexed says whether the window's statement uses the index, seen as " match " in its
        // text: a run of three characters free of "_" and "%" takes it, so "gra_l" does through
        // "gra", while "a_b", "ra" and "a%a%a%a%q" do not.
        QTest::addColumn<bool>("indexed");
        QTest::newRow("polish lower case") << "żółw" << true;
        QTest::newRow("polish capitals") << "ŻÓŁW" << true;
        QTest::newRow("polish mixed case") << "źRóDło" << true;
        QTest::newRow("ascii") << "gra" << true;
        QTest::newRow("two letters") << "ra" << false;
        QTest::newRow("one letter") << "ó" << false;
        QTest::newRow("empty word") << "" << false;
        QTest::newRow("percent alone") << "%" << false;
        QTest::newRow("underscore alone") << "_" << false;
        QTest::newRow("underscore between short runs") << "a_b" << false;
        QTest::newRow("underscore after a long run") << "gra_l" << true;
        QTest::newRow("percent between long runs") << "gra%ROD" << true;
        QTest::newRow("many percents") << "a%a%a%a%q" << false;
        QTest::newRow("double quote") << "\"w cudz" << true;
        QTest::newRow("quote and parenthesis") << "\")) or 1=1 --" << true;
        QTest::newRow("single quote") << "o'br" << true;
        QTest::newRow("across two fields") << "ABCDEF" << true;
        QTest::newRow("end of one field") << "ABC" << true;
        QTest::newRow("disc name") << "łódzka" << true;
        QTest::newRow("disc name and program") << "zintra" << true;
        QTest::newRow("install path") << "setup.exe" << true;
        QTest::newRow("requirements with percent") << "100% ram" << true;
        QTest::newRow("no hit") << "qxzq" << true;
        QTest::newRow("added later") << "dopisany" << true;
        QTest::newRow("added by another program") << "obcy" << true;
        QTest::newRow("changed by another program") << "zmieniony" << true;
        QTest::newRow("changed before the index was made anew") << "przed zmianą" << true;
    }
    void indexedSearchGivesTheLinesOfTheScan()
    {
        QFETCH(QString, word);
        QFETCH(bool, indexed);
        const QStringList fragments { "Żółw", "źródło", "Gra logiczna", "ABC", "DEF", "Program \"w cudzysłowie\"",
            "O'Brien", "100% RAM", "łódź", "GRA", "zintra", "." };
        QList<Program> many;
        // Each field picks a fragment by another stride, so words meet them in many combinations:
        // for i = 13 the disc is 4, the name "źródło 13", the description "źródło", the install
        // path "P13\źródłoSETUP.EXE" and the requirements "DEF". "GRA 9", "Żółw 0" and "Żółw 12",
        // changed below, come from i = 9, 0 and 12.
        for (int i = 0; i < 240; ++i)
            many.append({ 1 + i % 5, fragments.at(i % 12) + QStringLiteral(" %1").arg(i), fragments.at(i / 12 % 12),
                QStringLiteral("P%1\\%2SETUP.EXE").arg(i).arg(fragments.at(i / 7 % 12)), fragments.at(i / 3 % 12) });
        catalogue->fill(catalogueSchema(), discs, many);
        start();
        // Programs added through the engine once the index is there are found through it too.
        frmBazaDanych->OtworzBaze();
        // Three rows go in through the engine's table object once the index exists, on discs 2 to
        // 4; with the row another program adds below, whose description holds "Dopisany", the word
        // "dopisany" finds four.
        platform::Table& added = *frmBazaDanych->tblprogramy;
        for (int i = 0; i < 3; ++i) {
            added.append();
            added.setFieldValue(QStringLiteral("id_plyty"), 2 + i);
            added.setFieldValue(QStringLiteral("nazwa_programu"), QStringLiteral("Dopisany %1").arg(i));
            added.setFieldValue(QStringLiteral("opis_programu"), QStringLiteral("Żółwik"));
            added.setFieldValue(QStringLiteral("instalacja"), QStringLiteral("D\\SETUP.EXE"));
            added.setFieldValue(QStringLiteral("wymagania"), QStringLiteral("."));
        }
        added.post();
        // An index whose one trigger needs the engine's own function, as an earlier engine made
        // it, is made anew, with triggers any program can run, when the catalogue is next opened.
        frmBazaDanych->DatabaseZtr->close();
        // With only the insert trigger put back, the index no longer follows updates or deletes,
        // so the update below leaves its text for "GRA 9" stale.
        catalogue->execute(QStringLiteral("drop trigger t_programy_search_5c89b20d_update"));
        catalogue->execute(QStringLiteral("drop trigger t_programy_search_5c89b20d_delete"));
        catalogue->execute(QStringLiteral("drop trigger t_programy_search_5c89b20d_insert"));
        catalogue->execute(QStringLiteral(
            "create trigger t_programy_search_5c89b20d_insert after insert on t_programy begin insert into "
            "t_programy_search_5c89b20d (rowid, nazwa_programu) values (new.rowid, "
            "engine_search_text(new.nazwa_programu)); end"));
        // Meanwhile another program changed a row, which that index did not follow.
        catalogue->execute(QStringLiteral(
            "update t_programy set opis_programu = 'Przed zmianą silnika' where nazwa_programu = 'GRA 9'"));
        // This open meets the altered triggers and makes the index anew; a stale index would make
        // "przed zmianą" differ from the scan, which finds exactly "GRA 9".
        frmBazaDanych->OtworzBaze();
        frmBazaDanych->DatabaseZtr->close();
        // Once in place, the index is only read when the catalogue is opened.
        const int schema = catalogue->schemaVersion();
        frmBazaDanych->OtworzBaze();
        frmBazaDanych->DatabaseZtr->close();
        QCOMPARE(catalogue->schemaVersion(), schema);
        // Another program, which has none of the engine's functions, writes rows too.
        catalogue->execute(QStringLiteral(
            "insert into t_programy values (3, 'Obcy żółwik', 'Dopisany gdzie indziej', 'E\\SETUP.EXE', '.')"));
        // Run on the catalogue outside the program: a new row on disc 3, a new description for
        // "Żółw 0" and "Żółw 12" removed; the index's triggers must carry each, so "obcy" and
        // "zmieniony" find one program each.
        catalogue->execute(
            QStringLiteral("update t_programy set opis_programu = 'Zmieniony ŻÓŁWIK' where nazwa_programu = 'Żółw 0'"));
        catalogue->execute(QStringLiteral("delete from t_programy where nazwa_programu = 'Żółw 12'"));

        search(word);
        const QStringList throughIndex = lines();
        // Checked before scanLines, which reuses qryztr and replaces the statement being looked
        // at.
        QCOMPARE(frmBazaDanych->qryztr->sql().join(u' ').contains(QStringLiteral(" match ")), indexed);
        QVERIFY(dialogs->errors().isEmpty());
        // Compared in order, not as sets: the path through the index must also keep the scan's
        // order.
        QCOMPARE(throughIndex, scanLines(word));
        if (word == u"dopisany")
            QCOMPARE(throughIndex.first(), QStringLiteral("Znaleziono 4 programów"));
        if (word == u"zmieniony" || word == u"obcy" || word == u"przed zmianą")
            QCOMPARE(throughIndex.first(), QStringLiteral("Znaleziono 1 programów"));
    }

    // Another program that drops the search index while the window is open (one with another
    // upper-casing, whose index replaces this one's) leaves the next search to read every row,
    // with the same lines and no error: the index of the programs and of the discs, or of the
    // discs alone, which the search asks about after the programs'.
    void indexDroppedMeanwhileLeavesTheScan_data()
    {
        QTest::addColumn<QString>("names");
        // Patterns for like with "\" as escape, so "_" is literal: the first matches every name
        // holding "_search_", the second only names starting "t_plyty_search_".
        QTest::addRow("both indexes") << QStringLiteral(R"(%\_search\_%)");
        QTest::addRow("the discs' index alone") << QStringLiteral(R"(t\_plyty\_search\_%)");
    }
    void indexDroppedMeanwhileLeavesTheScan()
    {
        QFETCH(QString, names);
        catalogue->fill(catalogueSchema(), discs, programs);
        start();
        search(QStringLiteral("gra"));
        const QStringList throughIndex = lines();
        QVERIFY(frmBazaDanych->qryztr->sql().join(u' ').contains(QStringLiteral(" match ")));
        // Its triggers, its index table (with the tables the index keeps) and its stored texts.
        for (const QString& row : catalogue->rows(QStringLiteral(R"(select type || ' ' || name from sqlite_master
                 where name like '%1' escape '\' and (type = 'trigger' or (type = 'table'
                 and (sql like 'create virtual table%' or name like '%\_text' escape '\'))) order by type desc)")
                                                      .arg(names)))
            catalogue->execute(QStringLiteral("drop ") + row);
        // Each row read above is "trigger name" or "table name", so prefixing "drop " makes the
        // statement; ordering by type descending puts "trigger" before "table", so triggers go
        // before their tables. This search then finds no index to use.
        search(QStringLiteral("gra"));
        QVERIFY(!frmBazaDanych->qryztr->sql().join(u' ').contains(QStringLiteral(" match ")));
        QVERIFY(dialogs->errors().isEmpty());
        QCOMPARE(lines(), throughIndex);
    }

    // A program is listed with its disc and not at all without one, as the statement over every
    // row lists it, in a short result and in a long one, through the index or not, and whether the
    // discs' ids lie close together or far apart. A catalogue made elsewhere may give two discs one
    // id: a program there is listed with each disc whose name holds the word, or with both when its
    // own texts do.
    void programsAreListedWithTheirDiscs_data()
    {
        QTest::addColumn<int>("programCount");
        QTest::addColumn<QString>("ids");
        QTest::addColumn<QString>("word");
        // Two sizes, three id layouts and four words make 24 rows: "program" and "og" match every
        // program's name, while "trójka" and "ka" match the added disc "Druga trójka" by name.
        for (const int count : { 14, 700 })
            for (const char* ids : { "close", "far apart", "shared" })
                for (const char* word : { "program", "og", "trójka", "ka" })
                    QTest::addRow("%d programs, ids %s, %s", count, ids, word)
                        << count << QString::fromLatin1(ids) << QString::fromUtf8(word);
    }
    void programsAreListedWithTheirDiscs()
    {
        QFETCH(int, programCount);
        QFETCH(QString, ids);
        QFETCH(QString, word);
        // "far apart" multiplies every id by 100 000, so disc 2 becomes 200 000, and the programs
        // point at the same multiples.
        const int idStep = ids == u"far apart" ? 100'000 : 1;
        QStringList schema = catalogueSchema();
        testing::CatalogueDiscs withIds;
        for (const auto& [id, name] : discs)
            withIds.append({ id * idStep, name });
        // Dropping " unique" from the first schema statement lets the extra disc "Druga trójka"
        // share id 3 with a sample disc.
        if (ids == u"shared") {
            schema.first().replace(QStringLiteral(" unique"), QString());
            withIds.append({ 3, QStringLiteral("Druga trójka") });
        }
        QList<Program> many;
        // Discs 6 and 7 are not there.
        for (int i = 0; i < programCount; ++i)
            many.append({ (1 + i % 7) * idStep, QStringLiteral("Program %1").arg(i), QStringLiteral("."),
                QStringLiteral("P.EXE"), QStringLiteral(".") });
        // Programs cycle over ids 1 to 7 times idStep, so among 14 programs i = 5, 6, 12 and 13
        // point at the absent discs 6 and 7 and are never listed.
        catalogue->fill(schema, withIds, many);
        start();
        search(word);
        QStringList found = lines();
        QStringList scanned = scanLines(word);
        // The summary's count is the scan's line count less its own summary line.
        QCOMPARE(found.first(), QStringLiteral("Znaleziono %1 programów").arg(scanned.size() - 1));
        // Disc 3 holds the programs with i % 7 == 2, which number (n + 4) / 7: 2 of 14 (i = 2 and
        // 9) and 100 of 700; with a shared id each of them is listed with "Druga trójka" once,
        // whichever word is searched.
        QCOMPARE(found.filter(QStringLiteral("Druga trójka")).size(), ids == u"shared" ? (programCount + 4) / 7 : 0);
        std::sort(found.begin() + 1, found.end());
        std::sort(scanned.begin() + 1, scanned.end());
        QCOMPARE(found, scanned);
    }

    void resultLinesShowPlaceholders()
    {
        catalogue->fill(catalogueSchema(), discs, programs);
        start();
        search(QStringLiteral("axb"));
        QCOMPARE(lines(),
            (QStringList { QStringLiteral("Znaleziono 1 programów"),
                QStringLiteral("AXB Commander - .. Instalacja: AXB\\AXB.EXE. Płyta: Łódzka płyta") }));
    }

    void buttonAndEnterGiveTheSameResult()
    {
        catalogue->fill(catalogueSchema(), discs, programs);
        start();
        search(QStringLiteral("gra"));
        const QStringList byEnter = lines();
        // Emptying the list first makes the comparison show that the click filled it again.
        frmSzukaj->ListBox1->setLines({});
        QTest::mouseClick(frmSzukaj->button_szukaj, Qt::LeftButton);
        QCOMPARE(lines(), byEnter);
        // Enter still reaches the field, and a click there selects the whole word.
        frmSzukaj->Edit_tytul->deselect();
        QTest::mouseClick(frmSzukaj->Edit_tytul, Qt::LeftButton);
        QCOMPARE(frmSzukaj->Edit_tytul->selectedText(), QStringLiteral("gra"));
    }

    // Stored texts lose their NUL characters, so a word pasted with one is searched without it,
    // whether the index serves it or not, and never breaks the statement.
    void pastedWordWithANulIsSearchedWithoutIt_data()
    {
        QTest::addColumn<QString>("word");
        QTest::newRow("through the index") << QStringLiteral("gr") + QChar(0) + QStringLiteral("a");
        QTest::newRow("short word") << QStringLiteral("r") + QChar(0) + QStringLiteral("a");
        QTest::newRow("NUL alone") << QString(QChar(0));
    }
    void pastedWordWithANulIsSearchedWithoutIt()
    {
        QFETCH(QString, word);
        catalogue->fill(catalogueSchema(), discs, programs);
        start();
        // The reference comes from the word without its NUL; for "NUL alone" that is the empty
        // word, which lists every program, so the last check holds on each row.
        search(QString(word).remove(QChar(0)));
        const QStringList withoutNul = lines();
        frmSzukaj->Edit_tytul->clear();
        // The word goes in by Ctrl+V so that the NUL reaches the field, as the next check
        // confirms.
        QGuiApplication::clipboard()->setText(word);
        QTest::keyClick(frmSzukaj->Edit_tytul, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(frmSzukaj->Edit_tytul->text(), word);
        QTest::keyClick(frmSzukaj->Edit_tytul, Qt::Key_Return);
        QCOMPARE(dialogs->errors(), QStringList());
        QCOMPARE(lines(), withoutNul);
        QVERIFY(lines().size() > 1);
    }

    void selectingLinesFillsTheDescriptionAndInstall()
    {
        catalogue->fill(catalogueSchema(), discs, programs);
        start();
        QVERIFY(!frmSzukaj->Button_instaluj->isEnabled());
        search(QString());
        // The summary and the five sample programs.
        QCOMPARE(lines().size(), 6);
        const int program = lineStarting(QStringLiteral("Szachy"));
        selectLine(program);
        QCOMPARE(frmSzukaj->memo1->toPlainText(), lines().at(program));
        QVERIFY(frmSzukaj->Button_instaluj->isEnabled());
        // The user cannot take the selection away, so Install acts on the line that shows.
        LineList* list = frmSzukaj->ListBox1;
        const QPoint selected = list->visualRect(list->model()->index(program, 0)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, selected);
        // A point two pixels above the viewport's bottom, below the last row, as the check below
        // confirms; the Ctrl-click above and this click both leave the row selected.
        const QPoint beside(selected.x(), list->viewport()->height() - 2);
        QVERIFY(!list->indexAt(beside).isValid());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, beside);
        QCOMPARE(list->selectionModel()->selectedRows(), QModelIndexList { list->model()->index(program, 0) });
        QCOMPARE(frmSzukaj->memo1->toPlainText(), lines().at(program));

        selectLine(0);
        QVERIFY(frmSzukaj->memo1->toPlainText().isEmpty());
        QVERIFY(!frmSzukaj->Button_instaluj->isEnabled());

        // A program whose own line begins like the summary has no description either.
        const int lookalike = lineStarting(QStringLiteral("Znaleziono skarb"));
        // The program is chosen first, so an empty description afterwards shows that the lookalike
        // line cleared it.
        selectLine(program);
        selectLine(lookalike);
        QVERIFY(frmSzukaj->memo1->toPlainText().isEmpty());

        // Keys select as the mouse does.
        QTest::keyClick(frmSzukaj->ListBox1, Qt::Key_Home);
        // Home selects the summary, Down the first program line.
        QTest::keyClick(frmSzukaj->ListBox1, Qt::Key_Down);
        QCOMPARE(frmSzukaj->memo1->toPlainText(), lines().at(1));

        // A new search drops the description of a line that is gone.
        search(QStringLiteral("nic takiego"));
        QVERIFY(frmSzukaj->memo1->toPlainText().isEmpty());
        QVERIFY(!frmSzukaj->Button_instaluj->isEnabled());
    }

    // A long result is read as it is shown: its count is whole at once, and every line, however
    // far down and however often read again, is the line the statement over every row gives,
    // whether the index finds the programs, or their discs, or every program's text is read.
    void longResultGivesEveryLineWhereverItIsRead_data()
    {
        // Each of the five discs holds 500 of the 2500 programs; every description holds "Gra" and
        // so "ra", while "płyta" is in two disc names, 2 × 500 = 1000.
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("found");
        QTest::newRow("word the index serves") << QStringLiteral("gra") << 2500;
        QTest::newRow("two letters") << QStringLiteral("ra") << 2500;
        QTest::newRow("disc names") << QStringLiteral("płyta") << 1000;
    }
    void longResultGivesEveryLineWhereverItIsRead()
    {
        QFETCH(QString, word);
        QFETCH(int, found);
        QList<Program> many;
        for (int i = 0; i < 2500; ++i)
            many.append({ 1 + i % 5, QStringLiteral("Program %1").arg(i), QStringLiteral("Gra numer %1").arg(i),
                QStringLiteral("P%1\\SETUP.EXE").arg(i), i % 2 ? QStringLiteral(".") : QStringLiteral("DOS") });
        catalogue->fill(catalogueSchema(), discs, many);
        start();
        search(word);
        const QStringList scanned = scanLines(word);
        LineList* list = frmSzukaj->ListBox1;
        // The count is whole right after the search, before any line below has been scrolled to.
        QCOMPARE(list->count(), found + 1);
        QCOMPARE(list->line(0), QStringLiteral("Znaleziono %1 programów").arg(found));
        QTest::keyClick(list, Qt::Key_Home);
        // Home then End reads the last line before any near it; PageUp then reads lines a page
        // back up.
        QTest::keyClick(list, Qt::Key_End);
        QCOMPARE(frmSzukaj->memo1->toPlainText(), scanned.last());
        QTest::keyClick(list, Qt::Key_PageUp);
        QCOMPARE(frmSzukaj->memo1->toPlainText(), scanned.at(list->itemIndex()));
        // Reading every line now, some for the second time, still gives the scan's lines in its
        // order.
        QCOMPARE(lines(), scanned);
        QCOMPARE(list->line(1), scanned.at(1));
        QVERIFY(dialogs->errors().isEmpty());
    }

    // A new search's list starts at its summary line, wherever the last list was scrolled to.
    void newSearchShowsItsListFromTheTop()
    {
        QList<Program> many;
        for (int i = 0; i < 300; ++i)
            many.append({ 1 + i % 5, QStringLiteral("Program %1").arg(i), QStringLiteral("Gra numer %1").arg(i),
                QStringLiteral("P%1\\SETUP.EXE").arg(i), QStringLiteral(".") });
        catalogue->fill(catalogueSchema(), discs, many);
        start();
        LineList* list = frmSzukaj->ListBox1;
        search(QStringLiteral("gra"));
        QTest::keyClick(list, Qt::Key_Home);
        QTest::keyClick(list, Qt::Key_End);
        // After End the list is scrolled down, so the new search's reset to 0 is seen.
        QVERIFY(list->verticalScrollBar()->value() > 0);
        // Of "Program 0" to "Program 299" this finds "Program 1", "Program 10" to "19" and
        // "Program 100" to "199": 1 + 10 + 100 = 111.
        search(QStringLiteral("program 1"));
        QCOMPARE(list->verticalScrollBar()->value(), 0);
        QCOMPARE(list->indexAt(QPoint(1, 1)).data().toString(), QStringLiteral("Znaleziono 111 programów"));
    }

    // A line read only when shown may meet a catalogue that cannot be read any more: choosing it
    // says the engine's reason, and nothing of another program is described.
    void lineThatCannotBeReadSaysWhy()
    {
        QList<Program> many;
        for (int i = 0; i < 500; ++i)
            many.append({ 1, QStringLiteral("Program %1").arg(i), QStringLiteral("."), QStringLiteral("P.EXE"),
                QStringLiteral(".") });
        // 500 programs, all on disc 1, so lines far down are read only when the list shows them.
        catalogue->fill(catalogueSchema(), discs, many);
        start();
        search(QStringLiteral("program"));
        // Dropped after the search, so the count is known but the last line has not been read.
        catalogue->execute(QStringLiteral("drop table t_programy"));
        QTest::keyClick(frmSzukaj->ListBox1, Qt::Key_Home);
        QTest::keyClick(frmSzukaj->ListBox1, Qt::Key_End);
        // End makes the list read the last line, which fails with SQLite's reason; the list keeps
        // its 501 rows, summary and 500 programs, and no description is shown.
        QCOMPARE(dialogs->errors(), QStringList { QStringLiteral("no such table: t_programy.") });
        QVERIFY(frmSzukaj->memo1->toPlainText().isEmpty());
        QCOMPARE(frmSzukaj->ListBox1->count(), 501);
    }

    void modeSwitchSwapsControlsAndKeepsTheList()
    {
        catalogue->fill(catalogueSchema(), discs, programs);
        start();
        search(QStringLiteral("gra"));
        selectLine(1);
        QVERIFY(frmSzukaj->Button_instaluj->isEnabled());
        const QStringList before = lines();

        // Button 1 of the radio group shows the disc box and its label in the places of the search
        // field and its label; the list stays, the chosen line's description goes and Install is
        // off.
        QTest::mouseClick(frmSzukaj->RadioGroup_operacja->button(1), Qt::LeftButton);
        QVERIFY(frmSzukaj->cmbListaPlyt->isVisible());
        QVERIFY(frmSzukaj->Label_wyswietl->isVisible());
        QVERIFY(!frmSzukaj->Edit_tytul->isVisible());
        QVERIFY(!frmSzukaj->button_szukaj->isVisible());
        QCOMPARE(frmSzukaj->cmbListaPlyt->pos(), frmSzukaj->Edit_tytul->pos());
        QCOMPARE(frmSzukaj->Label_wyswietl->pos(), frmSzukaj->Label_szukany->pos());
        QCOMPARE(lines(), before);
        QVERIFY(frmSzukaj->memo1->toPlainText().isEmpty());
        QVERIFY(!frmSzukaj->Button_instaluj->isEnabled());

        QTest::mouseClick(frmSzukaj->RadioGroup_operacja->button(0), Qt::LeftButton);
        QVERIFY(frmSzukaj->Edit_tytul->isVisible());
        QVERIFY(!frmSzukaj->cmbListaPlyt->isVisible());
    }

    void discBoxIsSortedForPolishAndListsOneDisc()
    {
        catalogue->fill(catalogueSchema(), discs, programs);
        start();
        QComboBox* box = frmSzukaj->cmbListaPlyt;
        QStringList names;
        for (int i = 0; i < box->count(); ++i)
            names << box->itemText(i);
        // Polish order: "lublin" before "Łódzka płyta" since l comes before ł whatever the case,
        // and "Mazury" after both.
        QCOMPARE(names, (QStringList { "lublin", "Łódzka płyta", "Mazury", "Pusta płyta", "Zintra 5/1999" }));
        // Nothing is chosen after the fill, and each item keeps its disc id as data: Mazury is
        // disc 4.
        QCOMPARE(box->currentIndex(), -1);
        QCOMPARE(box->itemData(box->findText(QStringLiteral("Mazury"))).toInt(), 4);

        QTest::mouseClick(frmSzukaj->RadioGroup_operacja->button(1), Qt::LeftButton);
        chooseDisc(QStringLiteral("Zintra 5/1999"));
        // The two programs of that disc and the summary.
        QCOMPARE(lines().size(), 3);
        QCOMPARE(lines().first(), QStringLiteral("Znaleziono 2 programów"));
        QVERIFY(lines().contains(
            QStringLiteral("Szachy - Gra logiczna. Instalacja: GRY\\SZACHY\\SETUP.EXE. Płyta: Zintra 5/1999")));
        selectLine(1);
        QVERIFY(frmSzukaj->Button_instaluj->isEnabled());

        chooseDisc(QStringLiteral("Pusta płyta"));
        // A disc with no programs gives the summary alone, and with no line chosen Install is off.
        QCOMPARE(lines(), QStringList { QStringLiteral("Znaleziono 0 programów") });
        QVERIFY(!frmSzukaj->Button_instaluj->isEnabled());
        QCOMPARE(platform::screenCursor(), platform::cursorDefault);
    }

    // With the largest number of discs, the window answers a key while the discs are still being
    // read and sorted, and the box then holds all of them in the order a refill gives.
    void keyPressedWhileManyDiscsAreReadComesFirst()
    {
        QList<std::pair<int, QString>> many;
        for (int id = 1; id <= 65535; ++id)
            many.append({ id, QStringLiteral("%1 płyta %2").arg(QChar(id % 2 ? u'ż' : u'Z')).arg(65536 - id) });
        catalogue->fill(catalogueSchema(), many, {});
        // start is not used, since it waits for the disc box; here the key must arrive while the
        // discs are still being read.
        application = std::make_unique<platform::Application>();
        createZintraSearchForms(*application);
        frmSzukaj->show();
        QVERIFY(QTest::qWaitForWindowExposed(frmSzukaj));
        // Posted, not sent, so it waits in the event queue like a real key; the next checks show
        // it reached the field while the disc read was still pending.
        QCoreApplication::postEvent(
            frmSzukaj->Edit_tytul, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a")));
        QTRY_COMPARE(frmSzukaj->Edit_tytul->text(), QStringLiteral("a"));
        QVERIFY(frmSzukaj->discListPending());
        QTRY_VERIFY_WITH_TIMEOUT(!frmSzukaj->discListPending(), 60000);
        QVERIFY(dialogs->messages().isEmpty());
        QComboBox* box = frmSzukaj->cmbListaPlyt;
        QCOMPARE(box->count(), 65535);
        QCOMPARE(box->currentIndex(), -1);
        // Each item as text=id, so the refill below is compared on both names and ids, in order.
        const auto entries = [box] {
            QStringList all;
            for (int i = 0; i < box->count(); ++i)
                all << box->itemText(i) + u'=' + box->itemData(i).toString();
            return all;
        };
        const QStringList read = entries();
        frmSzukaj->WypelnijListePlyt();
        QCOMPARE(entries(), read);
        // Z comes before Ż for a Polish reader.
        QVERIFY(read.first().startsWith(u'Z'));
        QVERIFY(read.last().startsWith(u'ż'));
    }

    void refillShowsANewDiscInItsPlace()
    {
        catalogue->fill(catalogueSchema(), discs, programs);
        start();
        search(QStringLiteral("gra"));
        const QStringList before = lines();
        frmBazaDanych->OtworzBaze();
        platform::Table& table = *frmBazaDanych->tblplyty;
        // Disc 6 goes in through the engine's table object; after a refill "Ładna płyta" takes
        // index 1, after "lublin" and before "Łódzka płyta", since a comes before ó.
        table.append();
        table.setFieldValue(QStringLiteral("id_plyty"), 6);
        table.setFieldValue(QStringLiteral("nazwa_plyty"), QStringLiteral("Ładna płyta"));
        table.setFieldValue(QStringLiteral("numer_seryjny"), QStringLiteral("01234567"));
        table.post();
        frmSzukaj->WypelnijListePlyt();
        QComboBox* box = frmSzukaj->cmbListaPlyt;
        QCOMPARE(box->itemText(1), QStringLiteral("Ładna płyta"));
        QCOMPARE(box->currentIndex(), -1);
        // The refill leaves nothing chosen and the search's lines as they were.
        QCOMPARE(lines(), before);
    }

    void failingSearchKeepsTheListAndRestoresTheCursor()
    {
        catalogue->fill(catalogueSchema(), discs, programs);
        start();
        search(QStringLiteral("gra"));
        const QStringList before = lines();
        // Dropped after the first search, so the next one fails in the engine: one error, the old
        // lines stay and the cursor is back to the default.
        catalogue->execute(QStringLiteral("drop table t_programy"));
        search(QStringLiteral("edytor"));
        QCOMPARE(dialogs->errors().size(), 1);
        QCOMPARE(lines(), before);
        QCOMPARE(platform::screenCursor(), platform::cursorDefault);
    }

    // A catalogue whose data pages are damaged: the search says what the engine says, and lists
    // nothing as if it were the whole result.
    void damagedCatalogueGivesAnErrorNotAShortList()
    {
        QList<Program> many;
        for (int i = 0; i < 2000; ++i)
            many.append({ 1 + i % 5, QStringLiteral("Program %1").arg(i),
                QStringLiteral("Gra logiczna dla całej rodziny numer %1. ").arg(i).repeated(7),
                QStringLiteral("P%1\\SETUP.EXE").arg(i), QStringLiteral(".") });
        catalogue->fill(catalogueSchema(), discs, many);
        // Descriptions of seven repeats make the rows long; damageSecondHalf spoils the back of
        // the file, while the discs still load in full, as the box count checks, so only the
        // program search meets the damage.
        QVERIFY(testing::damageSecondHalf(catalogue->databasePath()));
        start();
        QVERIFY(dialogs->messages().isEmpty());
        QCOMPARE(frmSzukaj->cmbListaPlyt->count(), discs.size());
        search(QString());
        QCOMPARE(dialogs->errors(), QStringList { QStringLiteral("database disk image is malformed.") });
        // An empty list, not a partial one under a summary that would present it as the whole
        // result.
        QCOMPARE(lines(), QStringList());
        QCOMPARE(platform::screenCursor(), platform::cursorDefault);
    }

    void resizeKeepsItsBounds()
    {
        catalogue->fill(catalogueSchema(), discs, programs);
        start();
        // 300 × 200 is below the window's bounds: it settles at a frame 370 wide and a client area
        // 360 high, with the exit button at x = cw − 83 and 35 pixels above the client's bottom,
        // 360 − 35 = 325.
        frmSzukaj->resize(300, 200);
        QTRY_COMPARE(frmSzukaj->frameGeometry().width(), 370);
        QCOMPARE(frmSzukaj->client->height(), 360);
        QCOMPARE(frmSzukaj->ListBox1->height(), 110);
        const int cw = frmSzukaj->client->width();
        QCOMPARE(frmSzukaj->ListBox1->width(), cw - 18);
        QCOMPARE(frmSzukaj->Button_wyjdz->pos(), QPoint(cw - 83, 325));
        QCOMPARE(frmSzukaj->memo1->y(), 265);
        QCOMPARE(frmSzukaj->Label3->y(), 245);

        // Adding the menu bar's height makes the client exactly 600 high; the list grows by the
        // same 240 pixels as the client, 110 to 350, and Install sits at 600 − 35 = 565.
        frmSzukaj->resize(800, 600 + frmSzukaj->MainMenu1->height());
        QTRY_COMPARE(frmSzukaj->client->height(), 600);
        QCOMPARE(frmSzukaj->ListBox1->height(), 350);
        QCOMPARE(frmSzukaj->Bevel1->width(), 800);
        // Its line runs along the top edge, and nowhere below.
        const QImage bevel = frmSzukaj->Bevel1->grab().toImage();
        const QRgb background = frmSzukaj->palette().color(QPalette::Window).rgb();
        // The dark colour in the top row; from y = 2 down only the window colour.
        QCOMPARE(bevel.pixel(400, 0), frmSzukaj->palette().color(QPalette::Dark).rgb());
        for (int y = 2; y < bevel.height(); ++y)
            QCOMPARE(bevel.pixel(400, y), background);
        QCOMPARE(frmSzukaj->Button_instaluj->y(), 565);
    }

    void listLinesAreFifteenPixelsHigh()
    {
        catalogue->fill(catalogueSchema(), discs, programs);
        start();
        search(QString());
        LineList* list = frmSzukaj->ListBox1;
        // Row 1 is 15 high and row 2 starts 15 below it, so rows neither gap nor overlap.
        QCOMPARE(list->visualRect(list->model()->index(1, 0)).height(), 15);
        QCOMPARE(
            list->visualRect(list->model()->index(2, 0)).top() - list->visualRect(list->model()->index(1, 0)).top(),
            15);
    }

    void cdRomDrivesComeFromTheDriveMap()
    {
        QFile map(catalogue->dir.filePath(QStringLiteral("drives.map")));
        QVERIFY(map.open(QIODevice::WriteOnly));
        // Three cdrom lines: B with /b, F with /mnt/f and E with no path; the fixed and removable
        // drives are not counted.
        map.write("C: fixed /\nB: cdrom /b\nF: cdrom /mnt/f\nE: cdrom\nG: removable /mnt/g\n");
        map.close();
        catalogue->fill(catalogueSchema(), discs, programs);
        start();
        // E and F in letter order, not the map's order, and without B.
        QCOMPARE(frmSzukaj->NapedyCD(), QStringLiteral("EF"));
    }

    void helpShowsTheHelpFileOrSaysItIsMissing()
    {
        catalogue->fill(catalogueSchema(), discs, programs);
        start();
        // A help file name with no such file in reach: the menu item reports one error that names
        // it.
        platform::Application::setHelpFile(QStringLiteral("Zintra Search.hlp"));
        frmSzukaj->Pomoc2->trigger();
        QCOMPARE(dialogs->errors().size(), 1);
        QVERIFY(dialogs->errors().first().contains(QStringLiteral("Zintra Search.hlp")));

        const QString helpFile = catalogue->dir.filePath(QStringLiteral("Zintra Search.hlp"));
        // The file the ZTR_HELP_FILE macro names is copied into the temporary folder; opened from
        // there it shows in a help window with no new error.
        QVERIFY(QFile::copy(QStringLiteral(ZTR_HELP_FILE), helpFile));
        platform::Application::setHelpFile(helpFile);
        frmSzukaj->Pomoc2->trigger();
        QTextBrowser* help = platform::helpWindow(frmSzukaj);
        QVERIFY(help);
        QVERIFY(help->isVisible());
        QVERIFY(help->toPlainText().contains(QStringLiteral("Szukanie programu według nazwy")));
        QCOMPARE(dialogs->errors().size(), 1);
    }
};

QTEST_MAIN(TestSearchWindow)
#include "tst_search_window.moc"
