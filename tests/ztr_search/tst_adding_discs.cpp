/*
 * Tests the two adding windows end to end against a temporary catalogue and a simulated set of
 * drives. startWithDiscs builds the schema, adds any discs named "id=name", puts files and FAT
 * images on D, E and F, maps the drives, and only then creates the program's forms. Each test then
 * drives the cover-disc window or the full-game window through its buttons and checks the scripted
 * dialogs, the catalogue's rows and the search window's disc box. Covered are the order of the
 * checks before a write, a write refused part way, the highest disc id, catalogues made elsewhere,
 * and two processes adding at once.
 */
#include "MenuFixtures.h"
#include "OtherProgram.h"
#include "platform/Application.h"
#include "support/DiscImages.h"
#include "support/ScriptedDialogs.h"
#include "support/TemporaryCatalogue.h"
#include "ztr_search/ProgramStart.h"
#include "ztr_search/catalogue/CatalogueSchema.h"
#include "ztr_search/catalogue/DiscWriter.h"
#include "ztr_search/controls/LineList.h"
#include "ztr_search/formBazaDanych.h"
#include "ztr_search/formDodaj.h"
#include "ztr_search/formDodajPelna.h"
#include "ztr_search/formSzukaj.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <map>
#include <memory>

using testing::ShownDialog;

namespace {

// The text contains a "\r" between its two sentences, and the messages are compared with it as
// written.
const QString notACdRom = QStringLiteral("Wybrany napęd nie jest dyskiem CD-ROM!\rDane nie zostaną dodane");
// The message shown after a successful add.
const QString added = QStringLiteral("Dane zostały dodane do bazy");
// The message shown when the disc's serial is already in the catalogue.
const QString known = QStringLiteral("Ta płyta jest już w bazie");

// Gives one row per disc with its program count, ordered by id. The left join keeps discs that
// have no programs, with a count of 0, so "1|Stara|1E2D3C4B|0" shows that nothing was written.
const QString discsAndPrograms
    = QStringLiteral("select d.id_plyty, nazwa_plyty, numer_seryjny, count(p.id_plyty) from t_plyty d "
                     "left join t_programy p on p.id_plyty = d.id_plyty group by d.id_plyty order by d.id_plyty");

} // namespace

// Each test starts the whole program against its own catalogue. cleanup tears the program down
// before the catalogue it uses.
class TestAddingDiscs : public QObject {
    Q_OBJECT

    std::unique_ptr<testing::TemporaryCatalogue> computer;
    // Answers file choosers and records every message and error for the checks.
    std::unique_ptr<testing::ScriptedDialogs> dialogs;
    // Holds the running program. Resetting it closes the program, which
    // catalogueMadeElsewhereGetsItsUniqueIndex does before it rewrites a table.
    std::unique_ptr<platform::Application> application;
    // Each child process adds this many discs, so 2 + 2 * 40 discs are expected in the end.
    static constexpr int discsPerWriter = 40;

    // D is a CD-ROM drive holding a cover disc with a menu, E a CD-ROM drive whose disc has the
    // serial 1E2D3C4B, F a hard disc with the serial 0BADF00D.
    void startWithDiscs(const QStringList& extraDiscs = {})
    {
        // Extra discs are "id=name". Their serials count up from SERIAL01, so "7=Mazury" in third
        // place becomes id 7, name Mazury, serial SERIAL03.
        computer->create(catalogueSchema());
        int id = 0;
        for (const QString& disc : extraDiscs)
            computer->execute(QStringLiteral("insert into t_plyty values (?, ?, ?)"),
                { disc.section(u'=', 0, 0).toInt(), disc.section(u'=', 1),
                    QStringLiteral("SERIAL%1").arg(++id, 2, 10, QChar(u'0')) });
        // D is a plain folder with the menu, so a read there finds it but gets the fallback serial
        // "01234567".
        computer->put(QStringLiteral("D/ztr_menu/ztr_menu.inw"), fixture(QStringLiteral("ztr_menu.inw")));
        computer->put(QStringLiteral("E/INSTALL/SETUP.EXE"), "MZ");
        computer->put(QStringLiteral("F/gry/setup.exe"), "MZ");
        // E's image gives that CD-ROM drive its serial. F's image makes a hard disc with a serial
        // of its own, to show that a serial alone does not make a disc acceptable.
        const QString cd = testing::makeFatImage(computer->dir, 16, QStringLiteral("1E2D3C4B"));
        const QString hard = testing::makeFatImage(computer->dir, 32, QStringLiteral("0BADF00D"));
        QVERIFY(!cd.isEmpty() && !hard.isEmpty());
        computer->mapDrives(
            QStringLiteral("C: fixed /\nD: cdrom @/D\nE: cdrom @/E | %1\nF: fixed @/F | %2\n").arg(cd, hard));
        // The forms read the drive map when they are created, so the map has to be written first.
        start();
    }

    void start()
    {
        application = std::make_unique<platform::Application>();
        platform::Application::setTitle(QStringLiteral("Zintra Search"));
        createZintraSearchForms(*application);
        frmSzukaj->show();
        QVERIFY(QTest::qWaitForWindowExposed(frmSzukaj));
        // The disc box is filled without blocking, so tests wait until that has finished before
        // they look at it.
        QTRY_VERIFY(!frmSzukaj->discListPending());
    }

    // WA_DeleteOnClose makes close() destroy the window, so a later openAddDisc gets a new one.
    TfrmDodaj* openAddDisc()
    {
        auto* window = new TfrmDodaj(frmSzukaj);
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
        return window;
    }

    TForm_dodaj_pelna* openFullGame()
    {
        auto* window = new TForm_dodaj_pelna(frmSzukaj);
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
        return window;
    }

    // Fills the full-game window as a user would; an empty installer means none is chosen.
    void fillFullGame(TForm_dodaj_pelna* window, const QString& disc, const QString& title, const QString& installer,
        const QString& description)
    {
        window->Edit_opis->setText(disc);
        window->Edit_tytul->setText(title);
        // The installer is chosen the way a user would: a queued answer for the chooser, then a
        // click on the browse button.
        if (!installer.isEmpty()) {
            dialogs->answerFile(computer->path(installer));
            QTest::mouseClick(window->Button_przegladaj, Qt::LeftButton);
        }
        window->Memo_opis->setPlainText(description);
    }

    // Lists the search window's disc box in the order it shows, which is by name in the checks
    // below.
    QStringList discBox() const
    {
        QStringList names;
        for (int i = 0; i < frmSzukaj->cmbListaPlyt->count(); ++i)
            names << frmSzukaj->cmbListaPlyt->itemText(i);
        return names;
    }

private slots:
    void initTestCase() { platform::Application::setTitle(QStringLiteral("Zintra Search")); }
    void init()
    {
        computer = std::make_unique<testing::TemporaryCatalogue>();
        dialogs = std::make_unique<testing::ScriptedDialogs>();
    }
    // The program goes first, while the catalogue and the dialog script it may still use are
    // there.
    void cleanup()
    {
        application.reset();
        dialogs.reset();
        computer.reset();
    }

    // Only an empty string or spaces count as blank. A tab, or a word with spaces around it, does
    // not.
    void blankCellsAreSpacesOnly_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("blank");
        QTest::newRow("empty") << "" << true;
        QTest::newRow("spaces") << "   " << true;
        QTest::newRow("a tab") << "\t" << false;
        QTest::newRow("spaces around a word") << " a " << false;
    }
    void blankCellsAreSpacesOnly()
    {
        QFETCH(QString, text);
        QFETCH(bool, blank);
        QCOMPARE(TfrmDodaj::CzyPusty(text), blank);
    }

    // The existing ids are 1, 2 and 7, so the new disc gets 8, one past the highest. D is a plain
    // folder, so its serial is the fallback.
    void coverDiscIsStoredWithItsPrograms()
    {
        startWithDiscs({ QStringLiteral("1=Zintra 1/1999"), QStringLiteral("2=Atlas"), QStringLiteral("7=Mazury") });
        TfrmDodaj* window = openAddDisc();
        QTest::mouseClick(window->ButtonOdczytaj, Qt::LeftButton);
        QCOMPARE(window->EditNumer->text(), QStringLiteral("01234567"));
        window->EditOpis->setText(QStringLiteral("Zintra 7/1999"));
        QTest::mouseClick(window->ButtonDodaj, Qt::LeftButton);

        QCOMPARE(dialogs->messages(), QStringList { added });
        QCOMPARE(computer->rows(discsAndPrograms).last(), QStringLiteral("8|Zintra 7/1999|01234567|3"));
        // Cells read as they were, blank ones as "."; the requirements of the second were empty.
        QCOMPARE(computer->rows(QStringLiteral("select nazwa_programu, instalacja, wymagania from t_programy "
                                               "where id_plyty = 8 order by rowid")),
            (QStringList { QStringLiteral("Szachy mistrzowskie|GRY\\SZACHY\\SETUP.EXE|Pentium 100, 16 MB RAM"),
                QStringLiteral("Żółwik|EDU\\ZOLWIK\\|."),
                QStringLiteral("Atlas zwierząt|ENCYKLOP\\ATLAS\\INSTALUJ.EXE|.") }));
        // The description box is emptied with the serial and the list; the grid stays.
        QVERIFY(window->EditOpis->text().isEmpty() && window->EditNumer->text().isEmpty());
        QVERIFY(window->Memo1->toPlainText().isEmpty());
        QCOMPARE(window->sgznalezioneprogramy.rowCount(), 4);
        QCOMPARE(window->sciezkaMenu, QStringLiteral("D:\\ztr_menu\\ztr_menu.inw"));
        QCOMPARE(discBox(), (QStringList { "Atlas", "Mazury", "Zintra 1/1999", "Zintra 7/1999" }));

        // Nothing new has been read since.
        dialogs->clear();
        // After a successful add, the button refuses until the next read. The catalogue still has
        // 4 discs: 3 old and 1 new.
        window->EditOpis->setText(QStringLiteral("Znowu"));
        QTest::mouseClick(window->ButtonDodaj, Qt::LeftButton);
        QCOMPARE(dialogs->messages(), QStringList { QStringLiteral("Proszę najpierw odczytać płytę") });
        QCOMPARE(computer->rows(discsAndPrograms).size(), 4);

        // A new user finds a program by a word, and the disc's programs by the disc.
        window->close();
        // The lower-case "żółw" finds "Żółwik", so the search matches the Polish letters
        // regardless of case. The doubled dot comes from a description that already ends in one.
        frmSzukaj->Edit_tytul->setText(QStringLiteral("żółw"));
        QTest::mouseClick(frmSzukaj->button_szukaj, Qt::LeftButton);
        QCOMPARE(frmSzukaj->ListBox1->lines().mid(1),
            QStringList { QStringLiteral("Żółwik - Program do nauki rysowania dla najmłodszych, z polskim lektorem.. "
                                         "Instalacja: EDU\\ZOLWIK\\. Płyta: Zintra 7/1999") });
        // Index 3 is "Zintra 7/1999" in the sorted box. activated is emitted by hand because
        // setCurrentIndex does not emit it.
        frmSzukaj->cmbListaPlyt->setCurrentIndex(3);
        emit frmSzukaj->cmbListaPlyt->activated(3);
        QCOMPARE(frmSzukaj->ListBox1->lines().size(), 4);
    }

    // The braced name "   " is blank and is stored as ".". The tab description is not blank and is
    // kept. From "Wymagania:" on, the text leaves the description, and only spaces follow, so the
    // requirements become "." too. The installer joins the instalacja folder and the second
    // uruchomienie brace, for example "A\SETUP.EXE".
    void spacesInAMenuAreStoredAsPlaceholders()
    {
        startWithDiscs();
        computer->put(QStringLiteral("D/ztr_menu/ztr_menu.inw"),
            QByteArray("nazwa={   }\r\nopis={\t}\r\ninstalacja={A}\r\nuruchomienie={A}{SETUP.EXE}\r\n"
                       "nazwa={Druga}\r\nopis={Opis drugiej. Wymagania:  }\r\ninstalacja={B}\r\n"
                       "uruchomienie={B}{B.EXE}\r\n"));
        TfrmDodaj* window = openAddDisc();
        QTest::mouseClick(window->ButtonOdczytaj, Qt::LeftButton);
        window->EditOpis->setText(QStringLiteral("Spacje"));
        QTest::mouseClick(window->ButtonDodaj, Qt::LeftButton);
        QCOMPARE(dialogs->messages(), QStringList { added });
        QCOMPARE(computer->rows(QStringLiteral("select nazwa_programu, opis_programu, instalacja, wymagania "
                                               "from t_programy order by rowid")),
            (QStringList { QStringLiteral(".|\t|A\\SETUP.EXE|."), QStringLiteral("Druga|Opis drugiej. |B\\B.EXE|.") }));
    }

    // menuOn empty means no read. A ".inw" path means the menu is put there and chosen through the
    // chooser. "D" means the menu is found on D.
    void coverDiscChecksRunInOrder_data()
    {
        QTest::addColumn<QString>("menuOn"); // where the menu is chosen or found; empty: not read
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("message");
        QTest::newRow("fresh window, even with a description") << ""
                                                               << "Opis" << notACdRom;
        QTest::newRow("menu on a hard disc") << "F/menu.inw"
                                             << "Opis" << notACdRom;
        // E's serial matches the stored one, and that check comes before the check for an empty
        // description.
        QTest::newRow("known serial before an empty description") << "E/menu.inw"
                                                                  << "" << known;
        // D's fallback serial is not in the catalogue, so only the empty description is left to
        // refuse.
        QTest::newRow("empty description") << "D"
                                           << "" << QStringLiteral("Proszę podać opis płyty");
    }
    void coverDiscChecksRunInOrder()
    {
        QFETCH(QString, menuOn);
        QFETCH(QString, description);
        QFETCH(QString, message);
        startWithDiscs({ QStringLiteral("1=Stara") });
        // Sets the only disc's serial to E's, so that any read of E is refused as already known.
        computer->execute(QStringLiteral("update t_plyty set numer_seryjny = '1E2D3C4B'"));
        TfrmDodaj* window = openAddDisc();
        if (menuOn.endsWith(QStringLiteral(".inw"))) {
            dialogs->answerFile(computer->put(menuOn, fixture(QStringLiteral("ztr_menu.inw"))));
            // Taking D's menu away leaves nothing to find, so the read falls back to the queued
            // file choice.
            QFile::remove(computer->path(QStringLiteral("D/ztr_menu/ztr_menu.inw")));
        }
        if (!menuOn.isEmpty())
            QTest::mouseClick(window->ButtonOdczytaj, Qt::LeftButton);
        // Only the message from the add button is counted.
        dialogs->clear();
        window->EditOpis->setText(description);
        QTest::mouseClick(window->ButtonDodaj, Qt::LeftButton);
        QCOMPARE(dialogs->messages(), QStringList { message });
        QCOMPARE(computer->rows(discsAndPrograms), QStringList { QStringLiteral("1|Stara|1E2D3C4B|0") });
    }

    // The serial comes from the installer's drive, E's image. The installer is stored without its
    // drive letter, and with no requirements given, "." is stored for them.
    void fullGameIsStoredFromItsDrive()
    {
        startWithDiscs();
        TForm_dodaj_pelna* window = openFullGame();
        QCOMPARE(window->windowTitle(), QStringLiteral("Dodawanie pełnej wersji gry"));
        fillFullGame(window, QStringLiteral("Pełna gra 3/2000"), QStringLiteral("Wiedźmin"),
            QStringLiteral("E/INSTALL/SETUP.EXE"), QString());
        QCOMPARE(dialogs->shown().first().fileOptions.filter,
            QStringLiteral("Pliki wykonywalne (*.exe; *.bat)|*.exe; *.bat|Wszystkie pliki (*.*)|*.*"));
        QCOMPARE(window->Edit_instalacja->text(), QStringLiteral("E:\\INSTALL\\SETUP.EXE"));
        QCOMPARE(window->Edit_numer->text(), QStringLiteral("1E2D3C4B"));
        // One paragraph however long: Enter starts no new line, a pasted break ends what is kept.
        const QString paragraph = QStringLiteral("Gra fabularna o łowcy potworów. ").repeated(20);
        // Return and keypad Enter add no line break, so the box still reads "Gra".
        QTest::keyClicks(window->Memo_opis, QStringLiteral("Gra"));
        QTest::keyClick(window->Memo_opis, Qt::Key_Return);
        QTest::keyClick(window->Memo_opis, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(window->Memo_opis->toPlainText(), QStringLiteral("Gra"));
        // A pasted text with a break is stored only up to the break, so the catalogue receives the
        // paragraph alone.
        window->Memo_opis->setPlainText(paragraph + QStringLiteral("\nDruga linia"));

        QTest::mouseClick(window->button_dodaj, Qt::LeftButton);
        QCOMPARE(dialogs->messages(), QStringList { added });
        QCOMPARE(computer->rows(QStringLiteral("select d.id_plyty, nazwa_plyty, numer_seryjny, nazwa_programu, "
                                               "opis_programu, instalacja, wymagania from t_plyty d, t_programy p "
                                               "where d.id_plyty = p.id_plyty")),
            QStringList {
                QStringLiteral("1|Pełna gra 3/2000|1E2D3C4B|Wiedźmin|%1|\\INSTALL\\SETUP.EXE|.").arg(paragraph) });
        // After a successful add, every input is emptied, ready for the next game.
        for (QLineEdit* input : { window->Edit_opis, window->Edit_numer, window->Edit_tytul, window->Edit_instalacja })
            QVERIFY(input->text().isEmpty());
        QVERIFY(window->Memo_opis->toPlainText().isEmpty());
        QCOMPARE(discBox(), QStringList { "Pełna gra 3/2000" });
    }

    // Under Xvfb as well, where the focus is the window system's.
    void fullGameChecksRunInOrder_data()
    {
        // The rows follow the order of the checks: disc description, title, installer, game
        // description, CD-ROM drive, known serial. Each row fails at one check, and focus moves to
        // the control named for it.
        QTest::addColumn<QStringList>("inputs"); // disc, title, installer, description
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus"); // empty: where it was, on the button pressed
        // With all four inputs empty, the check on the disc description comes first.
        QTest::newRow("nothing") << QStringList { "", "", "", "" } << "Proszę podać opis płyty"
                                 << "Edit_opis";
        QTest::newRow("no title") << QStringList { "Płyta", "", "E/INSTALL/SETUP.EXE", "Opis" }
                                  << "Proszę wpisać tytuł gry"
                                  << "Edit_tytul";
        QTest::newRow("no installer") << QStringList { "Płyta", "Gra", "", "Opis" }
                                      << "Proszę wybrać plik instalujący grę"
                                      << "Button_przegladaj";
        // The serial is known here, but the missing description is reported instead, because that
        // check runs before the serial check.
        QTest::newRow("known serial, no description")
            << QStringList { "Płyta", "Gra", "E/INSTALL/SETUP.EXE", "" } << "Proszę opisać grę"
            << "Memo_opis";
        // The installer on F, a hard disc, fails the CD-ROM check, and focus goes to the installer
        // path.
        QTest::newRow("installer on a hard disc")
            << QStringList { "Płyta", "Gra", "F/gry/setup.exe", "Opis" } << notACdRom << "Edit_instalacja";
        QTest::newRow("known serial") << QStringList { "Płyta", "Gra", "E/INSTALL/SETUP.EXE", "Opis" } << known << "";
    }
    void fullGameChecksRunInOrder()
    {
        QFETCH(QStringList, inputs);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        startWithDiscs({ QStringLiteral("1=Stara") });
        computer->execute(QStringLiteral("update t_plyty set numer_seryjny = '1E2D3C4B'"));
        // Each message a real modal window, which takes the focus away until it closes.
        dialogs->showModalWindows(true);
        TForm_dodaj_pelna* window = openFullGame();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        fillFullGame(window, inputs[0], inputs[1], inputs[2], inputs[3]);
        // An installer on F fills the serial box from F's image, which shows the serial is read
        // before the CD-ROM check refuses it.
        if (inputs[2].startsWith(u'F'))
            QCOMPARE(window->Edit_numer->text(), QStringLiteral("0BADF00D"));
        QTest::mouseClick(window->button_dodaj, Qt::LeftButton);
        QCOMPARE(dialogs->messages(), QStringList { message });
        // Maps each focus name from the data rows to its widget; the empty name means the add
        // button keeps focus.
        const std::map<QString, QWidget*> controls { { "Edit_opis", window->Edit_opis },
            { "Edit_tytul", window->Edit_tytul }, { "Button_przegladaj", window->Button_przegladaj },
            { "Memo_opis", window->Memo_opis }, { "Edit_instalacja", window->Edit_instalacja },
            { "", window->button_dodaj } };
        // Focus comes back only after the modal message closes, so the check polls.
        QTRY_VERIFY(window->focusWidget() == controls.at(focus));
        QCOMPARE(computer->rows(discsAndPrograms), QStringList { QStringLiteral("1|Stara|1E2D3C4B|0") });
    }

    // The full-game disc on D and the cover disc on D both carry the fallback serial, so the
    // second add is refused whichever window stored the first.
    void knownSerialIsRefusedWhicheverWindowAddedIt()
    {
        startWithDiscs();
        // Neither disc in a plain folder has a serial to read: both carry "01234567".
        computer->put(QStringLiteral("D/GRA/SETUP.EXE"), "MZ");
        TForm_dodaj_pelna* game = openFullGame();
        fillFullGame(game, QStringLiteral("Pierwsza"), QStringLiteral("Gra"), QStringLiteral("D/GRA/SETUP.EXE"),
            QStringLiteral("Opis"));
        QTest::mouseClick(game->button_dodaj, Qt::LeftButton);
        game->close();
        TfrmDodaj* window = openAddDisc();
        QTest::mouseClick(window->ButtonOdczytaj, Qt::LeftButton);
        window->EditOpis->setText(QStringLiteral("Druga"));
        QTest::mouseClick(window->ButtonDodaj, Qt::LeftButton);
        QCOMPARE(dialogs->messages(), (QStringList { added, known }));
        // The first add stored one disc with one program, and the refused second add stored
        // nothing.
        QCOMPARE(computer->rows(discsAndPrograms), QStringList { QStringLiteral("1|Pierwsza|01234567|1") });
    }

    // Without a mouse: Esc loses nothing typed, Enter presses the button that has the focus.
    void keyboardAloneKeepsInputsAndPressesButtons()
    {
        startWithDiscs();
        TfrmDodaj* disc = openAddDisc();
        TForm_dodaj_pelna* game = openFullGame();
        QVERIFY(QTest::qWaitForWindowActive(game));
        // Escape in either window's field neither closes the window nor clears the text.
        for (QLineEdit* input : { disc->EditOpis, game->Edit_opis }) {
            input->setText(QStringLiteral("Zintra 5/1999"));
            QTest::keyClick(input, Qt::Key_Escape);
            QVERIFY(input->window()->isVisible());
            QCOMPARE(input->text(), QStringLiteral("Zintra 5/1999"));
        }
        game->Button_przegladaj->setFocus();
        QTRY_VERIFY(game->Button_przegladaj->hasFocus());
        // Keypad Enter on the focused browse button opens the file chooser, which is the only
        // dialog so far.
        QTest::keyClick(game->Button_przegladaj, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(dialogs->shown().size(), 1);
        game->Button_wyjdz->setFocus();
        QTRY_VERIFY(game->Button_wyjdz->hasFocus());
        // Return on the focused exit button closes the full-game window.
        QTest::keyClick(game->Button_wyjdz, Qt::Key_Return);
        QVERIFY(!game->isVisible());
        // Enter in a field presses no button.
        QTest::keyClick(disc->EditOpis, Qt::Key_Return);
        QVERIFY(disc->isVisible());
        QVERIFY(dialogs->messages().isEmpty());
    }

    // The trigger aborts the insert of a disc's third program. The whole disc must then be rolled
    // back and the window's inputs kept for a retry.
    void failedWriteStoresNothingAndKeepsTheInputs()
    {
        startWithDiscs({ QStringLiteral("1=Stara") });
        computer->execute(QStringLiteral("create trigger third_refused before insert on t_programy "
                                         "when (select count(*) from t_programy where id_plyty = new.id_plyty) >= 2 "
                                         "begin select raise(abort, 'trzeci program odrzucony'); end"));
        TfrmDodaj* window = openAddDisc();
        QTest::mouseClick(window->ButtonOdczytaj, Qt::LeftButton);
        window->EditOpis->setText(QStringLiteral("Nowa"));
        const QString list = window->Memo1->toPlainText();
        QTest::mouseClick(window->ButtonDodaj, Qt::LeftButton);
        QCOMPARE(dialogs->errors().size(), 1);
        QVERIFY2(dialogs->errors().first().contains(QStringLiteral("trzeci program odrzucony")),
            qPrintable(dialogs->errors().first()));
        // Only the disc set up earlier remains, with no programs, so the partly written disc left
        // nothing behind.
        QCOMPARE(computer->rows(discsAndPrograms), QStringList { QStringLiteral("1|Stara|SERIAL01|0") });
        QCOMPARE(window->EditOpis->text(), QStringLiteral("Nowa"));
        QCOMPARE(window->EditNumer->text(), QStringLiteral("01234567"));
        QCOMPARE(window->Memo1->toPlainText(), list);

        // Once the cause is gone, the same press stores the disc whole.
        computer->execute(QStringLiteral("drop trigger third_refused"));
        dialogs->clear();
        QTest::mouseClick(window->ButtonDodaj, Qt::LeftButton);
        QCOMPARE(dialogs->messages(), QStringList { added });
        // The retry stores the disc as id 2 with all three programs.
        QCOMPARE(computer->rows(discsAndPrograms).last(), QStringLiteral("2|Nowa|01234567|3"));
    }

    // With 65535 already used, both windows refuse to add. Each message names that id and ends in
    // the same closing sentence as the CD-ROM refusal.
    void noDiscIdPastTheHighest()
    {
        startWithDiscs({ QStringLiteral("65535=Ostatnia") });
        TfrmDodaj* window = openAddDisc();
        QTest::mouseClick(window->ButtonOdczytaj, Qt::LeftButton);
        window->EditOpis->setText(QStringLiteral("Za dużo"));
        QTest::mouseClick(window->ButtonDodaj, Qt::LeftButton);
        window->close();
        TForm_dodaj_pelna* game = openFullGame();
        fillFullGame(game, QStringLiteral("Też za dużo"), QStringLiteral("Gra"), QStringLiteral("E/INSTALL/SETUP.EXE"),
            QStringLiteral("Opis"));
        QTest::mouseClick(game->button_dodaj, Qt::LeftButton);
        QCOMPARE(dialogs->messages().size(), 2);
        for (const QString& message : dialogs->messages())
            QVERIFY2(message.contains(QStringLiteral("65535"))
                    && message.endsWith(QStringLiteral("Dane nie zostaną dodane")),
                qPrintable(message));
        // Nothing was added, and the full-game window keeps what was typed.
        QCOMPARE(computer->rows(discsAndPrograms), QStringList { QStringLiteral("65535|Ostatnia|SERIAL01|0") });
        QCOMPARE(game->Edit_opis->text(), QStringLiteral("Też za dużo"));
    }

    // The catalogue's disc table is rebuilt with no constraints. The program adds a unique index
    // on start only when the ids allow one.
    void catalogueMadeElsewhereGetsItsUniqueIndex_data()
    {
        QTest::addColumn<QVariantList>("ids");
        QTest::newRow("ids that differ") << QVariantList { 1, 2 };
        QTest::newRow("an id twice") << QVariantList { 1, 1 };
    }
    void catalogueMadeElsewhereGetsItsUniqueIndex()
    {
        QFETCH(QVariantList, ids);
        const bool repeated = ids.at(0) == ids.at(1);
        startWithDiscs();
        // The program is closed before its table is dropped and rebuilt under it.
        application.reset();
        computer->execute(QStringLiteral("drop table t_plyty"));
        computer->execute(
            QStringLiteral("create table t_plyty (id_plyty integer, nazwa_plyty text, numer_seryjny text)"));
        for (const QVariant& id : ids)
            computer->execute(QStringLiteral("insert into t_plyty values (?, 'Stara', ?)"), { id, id.toString() });
        const QString uniqueIndexes
            = QStringLiteral("select count(*) from pragma_index_list('t_plyty') where \"unique\" = 1");
        const QStringList discsBefore = computer->rows(discsAndPrograms);

        start();
        // Starting the program adds the index when the ids differ, and adds none when an id
        // repeats, while the rows stay as they were.
        QCOMPARE(computer->rows(uniqueIndexes), QStringList { repeated ? "0" : "1" });
        QCOMPARE(computer->rows(discsAndPrograms), discsBefore);

        // Adds go on; where the ids repeat the user is told so at the first add only.
        TForm_dodaj_pelna* game = openFullGame();
        fillFullGame(game, QStringLiteral("Nowa"), QStringLiteral("Gra"), QStringLiteral("E/INSTALL/SETUP.EXE"),
            QStringLiteral("Opis"));
        QTest::mouseClick(game->button_dodaj, Qt::LeftButton);
        TfrmDodaj* window = openAddDisc();
        QTest::mouseClick(window->ButtonOdczytaj, Qt::LeftButton);
        window->EditOpis->setText(QStringLiteral("Druga nowa"));
        QTest::mouseClick(window->ButtonDodaj, Qt::LeftButton);
        const QStringList messages = dialogs->messages();
        // With repeated ids, exactly one message mentions id_plyty, at the first add. Both adds
        // still succeed.
        QCOMPARE(messages.filter(QStringLiteral("id_plyty")).size(), repeated ? 1 : 0);
        QCOMPARE(messages.filter(added).size(), 2);
        // New ids continue past the highest. For example, ids {1, 1} give 2 and 3 to the two new
        // discs.
        const int highest = ids.at(1).toInt();
        QCOMPARE(computer->rows(QStringLiteral("select id_plyty from t_plyty where nazwa_plyty like '%nowa' "
                                               "order by id_plyty")),
            (QStringList { QString::number(highest + 1), QString::number(highest + 2) }));
    }

    // Two copies of the program on one catalogue, each adding discs as fast as it can, while a
    // third stands idle with its disc list read.
    void twoProgramsAddingAtOnceLoseNothing()
    {
        // This process is the idle third program, with its disc list read. Its box shows both
        // discs set up here.
        startWithDiscs({ QStringLiteral("1=Stara"), QStringLiteral("2=Druga") });
        QCOMPARE(frmSzukaj->cmbListaPlyt->count(), 2);
        QList<std::shared_ptr<QProcess>> programs;
        for (const QString& name : { QStringLiteral("A"), QStringLiteral("B") }) {
            auto program = std::make_shared<QProcess>();
            // Forwards the children's error output, so any failure they report appears in this
            // test's log.
            program->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            // Runs this same executable with --add-discs, a name and a count, so each child adds
            // discsPerWriter discs on its own.
            program->start(QCoreApplication::applicationFilePath(),
                { QStringLiteral("--add-discs"), name, QString::number(discsPerWriter) });
            programs << program;
        }
        for (const auto& program : programs) {
            // Each child gets up to 120 seconds, and must end normally with exit code 0.
            QVERIFY(program->waitForFinished(120000));
            QCOMPARE(program->exitStatus(), QProcess::NormalExit);
            QCOMPARE(program->exitCode(), 0);
        }
        const QStringList discs = computer->rows(discsAndPrograms);
        QCOMPARE(discs.size(), 2 + 2 * discsPerWriter);
        for (int i = 2; i < discs.size(); ++i) {
            const QStringList disc = discs.at(i).split(u'|');
            // Ids must run from 3 with no gaps or repeats, and every disc must hold
            // programsPerDisc programs, so neither writer lost or overwrote the other's work.
            QCOMPARE(disc.at(0).toInt(), i + 1);
            QCOMPARE(disc.at(3).toInt(), otherProgram::programsPerDisc);
        }
    }
};

// The main must handle both the plain test run and the --add-discs child mode that
// twoProgramsAddingAtOnceLoseNothing starts.
OTHER_PROGRAM_TEST_MAIN(TestAddingDiscs)
#include "tst_adding_discs.moc"
