// Every text of the catalogue's windows whole, at whatever scale the screen has (the test runs at
// 100, 150 and 200 %): the search window in both its modes, the add windows, the info window, and a
// message box, whose caption the window manager must not cut.
#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "support/TextFit.h"
#include "support/WhenModalOpen.h"
#include "ztr_search/controls/RadioGroup.h"
#include "ztr_search/formDodaj.h"
#include "ztr_search/formDodajPelna.h"
#include "ztr_search/formInformacje.h"
#include "ztr_search/formSzukaj.h"

#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

using testing::textsThatDoNotFit;
using testing::windowOffScreen;

namespace {

using Window = std::function<QWidget*(TfrmSzukaj*)>;

// Waits for the window to be exposed so that its measured geometry is real, then gathers every
// text that does not fit and any off-screen finding. Null strings are dropped so that only real
// findings fail the check. A failing QVERIFY here returns only from this helper: the test is
// marked failed, but the caller runs on.
void checkWhole(QWidget* window)
{
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QStringList problems = textsThatDoNotFit(window) << windowOffScreen(window);
    problems.removeAll(QString());
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
}

} // namespace

class TestZtrTextFit : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    std::unique_ptr<platform::Application> application;

private slots:
    void initTestCase()
    {
        // The environment is set before the application object is made, and points at file names
        // inside the temporary directory, which goes away with the test object.
        qputenv("PLATFORM_DRIVE_MAP", dir.filePath(QStringLiteral("none.map")).toLocal8Bit());
        qputenv("PLATFORM_DB_ALIASES", dir.filePath(QStringLiteral("aliases.conf")).toLocal8Bit());
        application = std::make_unique<platform::Application>();
        // The message box test measures its width against this same title.
        platform::Application::setTitle(QStringLiteral("Zintra Search"));
    }
    // The application goes before the temporary directory, which is declared earlier and so is
    // destroyed later.
    void cleanupTestCase() { application.reset(); }

    // Each row gives a function that takes the shown search window and returns the window to
    // check, which is either that window itself or a new one parented to it.
    void everyWindowShowsItsTextsWhole_data()
    {
        QTest::addColumn<Window>("window");
        QTest::newRow("search") << Window([](TfrmSzukaj* search) { return search; });
        QTest::newRow("disc view") << Window([](TfrmSzukaj* search) {
            // Item 1 of the operation group switches the search window to its disc view.
            search->RadioGroup_operacja->setItemIndex(1);
            return search;
        });
        // Parented to the local search window, so each new window is deleted with it when the test
        // function ends.
        QTest::newRow("add disc") << Window([](TfrmSzukaj* search) { return new TfrmDodaj(search); });
        QTest::newRow("add full game") << Window([](TfrmSzukaj* search) { return new TForm_dodaj_pelna(search); });
        QTest::newRow("info") << Window([](TfrmSzukaj* search) { return new TfrmInformacje(search); });
    }
    void everyWindowShowsItsTextsWhole()
    {
        QFETCH(Window, window);
        TfrmSzukaj search;
        search.show();
        QVERIFY(QTest::qWaitForWindowExposed(&search));
        // The search window is shown and exposed first, so the checked window opens over a live
        // parent.
        QWidget* shown = window(&search);
        shown->show();
        checkWhole(shown);
    }

    void messageBoxIsAsWideAsItsCaption()
    {
        TfrmSzukaj search;
        search.show();
        QVERIFY(QTest::qWaitForWindowExposed(&search));
        int width = 0;
        // The handler is set before the message is shown, so it catches the modal box and accepts
        // it to close it. If the box never opens, width stays 0 and the final check fails.
        testing::whenOpen<QMessageBox>([&](QMessageBox* box) {
            checkWhole(box);
            width = box->width();
            box->accept();
        });
        platform::showMessage(QStringLiteral("Błąd BDE"));
        QVERIFY(width >= platform::captionWidth(QStringLiteral("Zintra Search")));
    }
};

QTEST_MAIN(TestZtrTextFit)
#include "tst_ztr_text_fit.moc"
