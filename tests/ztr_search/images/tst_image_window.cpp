// The window that adds discs from images, driven through its widgets over a real SQLite catalogue
// and real images: listing a folder, editing a name, adding, stopping, and the drop on the search
// window that opens it.
#include "../StartedProgram.h"
#include "platform/Application.h"
#include "platform/drives/VolumeSerial.h"
#include "platform/images/DiscImage.h"
#include "support/CoverDiscImages.h"
#include "support/DiscImages.h"
#include "support/ScriptedDialogs.h"
#include "support/TemporaryCatalogue.h"
#include "ztr_search/ProgramStart.h"
#include "ztr_search/catalogue/CatalogueSchema.h"
#include "ztr_search/formDodajObrazy.h"
#include "ztr_search/formSzukaj.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <memory>

using testing::CoverDisc;
using testing::ImageKind;

namespace {

const QString inw = QStringLiteral("ztr_menu/ztr_menu.inw");

} // namespace

// Each test runs the search program in this process over a temporary catalogue, with dialogs
// answered by script and config written inside the temporary folder, and reaches the window
// through its widgets and the global frmSzukaj.
class TestImageWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<testing::TemporaryCatalogue> computer;
    std::unique_ptr<testing::ScriptedDialogs> dialogs;
    std::unique_ptr<platform::Application> application;

    QString shelf() const { return computer->path(QStringLiteral("półka")); }

    // The schema is created before the program starts so that it opens an existing catalogue;
    // waiting for the disc list keeps later checks of cmbListaPlyt from racing the loader.
    void start()
    {
        computer->create(catalogueSchema());
        startZintraSearch(application);
        QTRY_VERIFY(!frmSzukaj->discListPending());
    }

    // A missing item reads as an empty string, so an empty cell and a missing one compare alike.
    QString cell(TfrmDodajObrazy* window, int row, int column)
    {
        const QTableWidgetItem* item = window->tblObrazy->item(row, column);
        return item ? item->text() : QString();
    }

    // Runs `check` on the modal window once it is open, then closes it; returns whether it opened.
    bool whenOpen(const std::function<void(TfrmDodajObrazy*)>& check)
    {
        // A modal window blocks whatever opened it, so a timer polls every 20 ms for the active
        // modal widget instead of waiting after the call.
        bool opened = false;
        auto* poll = new QTimer(this);
        connect(poll, &QTimer::timeout, this, [&opened, poll, check] {
            auto* window = qobject_cast<TfrmDodajObrazy*>(QApplication::activeModalWidget());
            if (!window)
                return;
            // The timer is stopped and released before check runs, so check runs once even if it
            // spins the event loop itself.
            poll->stop();
            poll->deleteLater();
            opened = true;
            check(window);
            // Closing ends the window's modal loop and gives control back to its caller.
            window->close();
        });
        poll->start(20);
        // False if no such window appeared within 20 seconds.
        return QTest::qWaitFor([&opened] { return opened; }, 20000);
    }

private slots:
    void initTestCase() { platform::Application::setTitle(QStringLiteral("Zintra Search")); }
    void init()
    {
        computer = std::make_unique<testing::TemporaryCatalogue>();
        dialogs = std::make_unique<testing::ScriptedDialogs>();
        qputenv("XDG_CONFIG_HOME", computer->path(QStringLiteral("config")).toLocal8Bit());
        QDir().mkpath(shelf() + QStringLiteral("/2001"));
    }
    // The program goes first, while the dialog script and the catalogue it uses still exist.
    void cleanup()
    {
        application.reset();
        dialogs.reset();
        computer.reset();
    }

    void folderIsListedAndItsNewDiscsAdded()
    {
        const QString sub = shelf() + QStringLiteral("/2001");
        const QString iso = testing::makeCoverDiscImage(shelf(), QStringLiteral("zintra5.iso"), ImageKind::IsoJoliet,
            { QStringLiteral("Zintra 5/2001"), inw, testing::bracedMenu(QStringLiteral("Gra"), 3) });
        const QString cue = testing::makeCoverDiscImage(sub, QStringLiteral("Wrzesień.cue"), ImageKind::BinCue,
            { QStringLiteral(" "), inw, testing::bracedMenu(QStringLiteral("Żółw"), 2) });
        const QString known = testing::makeCoverDiscImage(sub, QStringLiteral("stara.nrg"), ImageKind::Nero,
            { QStringLiteral("STARA"), inw, testing::bracedMenu(QStringLiteral("Stara"), 2) });
        const QString noMenu = testing::makeCoverDiscImage(
            sub, QStringLiteral("pusta.iso"), ImageKind::Iso, { QStringLiteral("PUSTA"), {}, {} });
        QVERIFY(!iso.isEmpty() && !cue.isEmpty() && !known.isEmpty() && !noMenu.isEmpty());
        // A file that only claims to be an ISO image; it must still get a row, marked unreadable.
        QVERIFY(testing::writeFile(sub + QStringLiteral("/zepsuty.iso"), "nie obraz"));
        start();
        // The known disc's serial is taken from its image and stored under another name as id 7,
        // so the window must report the catalogue's name and the new ids must follow 7.
        const QString knownSerial = platform::serialText(platform::DiscImage(known).serial());
        computer->execute(QStringLiteral("insert into t_plyty values (?, ?, ?)"),
            { 7, QStringLiteral("Moja stara płyta"), knownSerial });

        auto* window = new TfrmDodajObrazy(frmSzukaj);
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
        // The scripted answer is the folder the button's dialog returns.
        dialogs->answerFile(shelf());
        QTest::mouseClick(window->Button_folder, Qt::LeftButton);
        QTRY_VERIFY(!window->busy());
        // All five images are listed, the broken one included; only lista-like non-image names
        // would be left out, and there are none here.
        QCOMPARE(window->tblObrazy->rowCount(), 5);
        // Sorted by path: the subfolder's images first, the .bin read through its sheet.
        const QStringList files { QStringLiteral("Wrzesień.cue"), QStringLiteral("pusta.iso"),
            QStringLiteral("stara.nrg"), QStringLiteral("zepsuty.iso"), QStringLiteral("zintra5.iso") };
        for (int row = 0; row < 5; ++row)
            QCOMPARE(cell(window, row, TfrmDodajObrazy::fileColumn), files[row]);
        // Its label is blank, so the name falls back to the file's base name.
        QCOMPARE(cell(window, 0, TfrmDodajObrazy::nameColumn), QStringLiteral("Wrzesień"));
        QCOMPARE(cell(window, 0, TfrmDodajObrazy::labelColumn), QString());
        QCOMPARE(cell(window, 0, TfrmDodajObrazy::menuColumn),
            QStringLiteral("ztr_menu\\ztr_menu.inw, nazwa={…}, programy: 2"));
        QCOMPARE(cell(window, 0, TfrmDodajObrazy::statusColumn), QStringLiteral("nowa"));
        QCOMPARE(cell(window, 1, TfrmDodajObrazy::statusColumn), QStringLiteral("brak menu na płycie"));
        QCOMPARE(cell(window, 2, TfrmDodajObrazy::serialColumn), knownSerial);
        QCOMPARE(cell(window, 2, TfrmDodajObrazy::statusColumn), QStringLiteral("już w bazie jako „Moja stara płyta”"));
        QVERIFY(cell(window, 3, TfrmDodajObrazy::statusColumn)
                    .startsWith(QStringLiteral("nieczytelny: to nie jest obraz płyty")));
        QCOMPARE(cell(window, 4, TfrmDodajObrazy::labelColumn), QStringLiteral("Zintra 5/2001"));
        QCOMPARE(
            cell(window, 4, TfrmDodajObrazy::serialColumn), platform::serialText(platform::DiscImage(iso).serial()));

        // The name is typed into the table as into any cell.
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        window->tblObrazy->setCurrentCell(4, TfrmDodajObrazy::nameColumn);
        window->tblObrazy->setFocus();
        // F2 opens the cell editor as a user would, rather than setting the item's text directly.
        QTest::keyClick(window->tblObrazy, Qt::Key_F2);
        auto* editor = window->tblObrazy->viewport()->findChild<QLineEdit*>();
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("Zintra maj"));
        QTest::keyClick(editor, Qt::Key_Return);
        // The view commits what was typed once the key's event has ended.
        QTRY_COMPARE(cell(window, 4, TfrmDodajObrazy::nameColumn), QStringLiteral("Zintra maj"));

        QTest::mouseClick(window->Button_dodaj, Qt::LeftButton);
        QTRY_VERIFY(!window->busy());
        // One summary message: added the cue and zintra5.iso; skipped the known disc, the one with
        // no menu and the unreadable file.
        QCOMPARE(dialogs->messages().size(), 1);
        QCOMPARE(dialogs->messages().constLast(),
            QStringLiteral("Dodano płyt: 2.\rPominięto: 3 (już w bazie: 1, bez menu: 1, z błędem menu: 0, nieczytelne "
                           "obrazy: 1).\rNie udało się dodać: 0."));
        QCOMPARE(cell(window, 0, TfrmDodajObrazy::statusColumn), QStringLiteral("dodana"));
        QCOMPARE(cell(window, 4, TfrmDodajObrazy::statusColumn), QStringLiteral("dodana"));
        // New ids follow the highest existing one: 7 gives 8 and 9, with 2 and 3 programs.
        QCOMPARE(
            computer->rows(QStringLiteral("select d.id_plyty, nazwa_plyty, count(*) from t_plyty d join t_programy "
                                          "p on p.id_plyty = d.id_plyty group by d.id_plyty order by 1")),
            QStringList({ QStringLiteral("8|Wrzesień|2"), QStringLiteral("9|Zintra maj|3") }));
        // The disc list was refreshed, and the folders remembered for installing from them.
        QCOMPARE(frmSzukaj->cmbListaPlyt->count(), 3);
        QCOMPARE(rememberedImageFolders(), QStringList({ sub, shelf() }));
    }

    void stopEndsBetweenTwoDiscs()
    {
        // Six discs of 40 programs each give the writer enough work for the stop press to land
        // between two discs.
        for (int i = 0; i < 6; ++i)
            QVERIFY(!testing::makeCoverDiscImage(shelf(), QStringLiteral("zintra%1.iso").arg(i), ImageKind::Iso,
                { QStringLiteral("ZINTRA%1").arg(i), inw, testing::bracedMenu(QStringLiteral("Gra"), 40) })
                         .isEmpty());
        start();
        TfrmDodajObrazy window(frmSzukaj);
        window.show();
        // DodajSciezki lists the folder without going through the folder dialog.
        window.DodajSciezki({ shelf() });
        QTRY_VERIFY(!window.busy());
        QCOMPARE(window.tblObrazy->rowCount(), 6);

        // The first disc is written at the press; "Przerwij" comes before the next.
        QTest::mouseClick(window.Button_dodaj, Qt::LeftButton);
        // The stop button is already enabled when the add click returns.
        QVERIFY(window.Button_przerwij->isEnabled());
        QTest::mouseClick(window.Button_przerwij, Qt::LeftButton);
        QTRY_VERIFY(!window.busy());
        // The message must begin with the stop notice and count the five unwritten discs
        // separately from the other skips.
        QVERIFY2(dialogs->messages().value(0).startsWith(QStringLiteral("Przerwano.\rDodano płyt: 1.\rPominięto: 5 "
                                                                        "(już w bazie: 0, bez menu: 0, z błędem menu: "
                                                                        "0, nieczytelne obrazy: 0, nie dodawane po "
                                                                        "przerwaniu: 5).")),
            qPrintable(dialogs->messages().value(0)));
        // Nothing half-written: the one disc with all its programs.
        QCOMPARE(computer->rows(QStringLiteral("select nazwa_plyty, count(*) from t_plyty d join t_programy p on "
                                               "p.id_plyty = d.id_plyty group by nazwa_plyty")),
            QStringList(QStringLiteral("ZINTRA0|40")));
        // The bar stops at the one disc written.
        QCOMPARE(window.ProgressBar1->value(), 1);
    }

    void dropOnTheSearchWindowOpensTheWindowWithTheImages()
    {
        QVERIFY(!testing::makeCoverDiscImage(shelf(), QStringLiteral("zintra.iso"), ImageKind::Iso,
            { QStringLiteral("ZINTRA"), inw, testing::bracedMenu(QStringLiteral("Gra"), 2) })
                     .isEmpty());
        start();
        QMimeData data;
        data.setUrls({ QUrl::fromLocalFile(shelf()) });
        const QPoint at = frmSzukaj->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(frmSzukaj, &enter);
        // The window must accept the drag on entry; a real drag sends no drop otherwise.
        QVERIFY(enter.isAccepted());
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(frmSzukaj, &drop);

        QStringList listed;
        bool read = false;
        QVERIFY(whenOpen([&listed, &read](TfrmDodajObrazy* window) {
            // Listing goes on while the window is open, so the wait for it happens inside the
            // check.
            read = QTest::qWaitFor([window] { return !window->busy(); }, 10000);
            for (int row = 0; row < window->tblObrazy->rowCount(); ++row)
                listed << window->tblObrazy->item(row, TfrmDodajObrazy::statusColumn)->text();
        }));
        QVERIFY(read);
        QCOMPARE(listed, QStringList(QStringLiteral("nowa")));

        // The menu opens it empty.
        int rows = -1;
        // Queued so the action fires inside whenOpen's wait, after the polling timer has started.
        QTimer::singleShot(0, frmSzukaj->Dodajpytyzobrazow1, &QAction::trigger);
        QVERIFY(whenOpen([&rows](TfrmDodajObrazy* window) { rows = window->tblObrazy->rowCount(); }));
        QCOMPARE(rows, 0);
        // The menu entry sits third in the file menu, with its text.
        QCOMPARE(frmSzukaj->Plik1->actions().indexOf(frmSzukaj->Dodajpytyzobrazow1), 2);
        QCOMPARE(frmSzukaj->Dodajpytyzobrazow1->text(), QStringLiteral("Dodaj płyty z obrazów…"));
    }
};

QTEST_MAIN(TestImageWindow)
#include "tst_image_window.moc"
