/*
 * Drives the search form's about window through its menu action and checks the window's text,
 * layout, modality, focus and release. Each test shows a TfrmSzukaj and then calls openInfoWindow.
 * That helper queues a zero-delay timer and triggers the action, so the test body runs inside the
 * window's modal loop against the global frmInformacje. Once the loop ends, each test checks that
 * the window object has been deleted.
 */
#include "platform/Forms.h"
#include "ztr_search/controls/RadioGroup.h"
#include "ztr_search/formInformacje.h"
#include "ztr_search/formSzukaj.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <functional>

class TestInfoWindow : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

    // Chooses "Pomoc" > "O programie" and runs `whileOpen` inside the window's own modal loop.
    // A window still open afterwards, after a failed check, is closed so that the test goes on.
    void openInfoWindow(TfrmSzukaj& search, const std::function<void(TfrmInformacje&)>& whileOpen)
    {
        // A zero-delay timer fires only while an event loop runs. If triggering the action returns
        // without entering one, ran stays false and the check after the trigger fails.
        bool ran = false;
        QTimer::singleShot(0, this, [&] {
            // A QPointer lets the guard below see null, rather than a dangling pointer, if the
            // window is deleted during whileOpen.
            const QPointer<TfrmInformacje> window = frmInformacje;
            QVERIFY(window);
            ran = true;
            // The guard is set up before the next check. A failing QVERIFY returns from this
            // lambda, and the guard still closes the window, which ends its modal loop so
            // trigger() can return.
            const auto closeIfOpen = qScopeGuard([&] {
                if (window && window->isVisible())
                    window->close();
            });
            QVERIFY(QTest::qWaitForWindowExposed(window));
            whileOpen(*window);
        });
        search.Oprogramie1->trigger();
        QVERIFY(ran);
    }

    // A click as the window system delivers it, where modality is enforced; a click sent to the
    // widget itself would pass any modal window by.
    static void clickThroughTheWindowSystem(QWidget* widget)
    {
        QWidget* window = widget->window();
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, widget->mapTo(window, widget->rect().center()));
    }

private slots:
    // Points PLATFORM_DRIVE_MAP at a file in the temporary folder that this test never writes.
    void initTestCase() { qputenv("PLATFORM_DRIVE_MAP", dir.filePath(QStringLiteral("none.map")).toLocal8Bit()); }

    void showsTheProgramAndItsAuthor()
    {
        TfrmSzukaj search;
        search.show();
        QVERIFY(QTest::qWaitForWindowExposed(&search));
        QPointer<TfrmInformacje> shown;
        openInfoWindow(search, [&](TfrmInformacje& window) {
            shown = &window;
            QCOMPARE(QApplication::activeModalWidget(), &window);
            QCOMPARE(window.windowTitle(), QStringLiteral("Informacje o Zintra Search"));
            QCOMPARE(window.size(), QSize(264, 137));
            // Equal minimum and maximum sizes keep the window from being resized.
            QCOMPARE(window.minimumSize(), window.maximumSize());
            const Qt::WindowFlags flags = window.windowFlags();
            QVERIFY(flags & Qt::WindowCloseButtonHint);
            QVERIFY(!(flags
                & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowContextHelpButtonHint)));
            const QRect screen = window.screen()->availableGeometry();
            // The window must be centred on the available screen area, with at most 2 pixels of
            // slack in the sum of the horizontal and vertical offsets.
            QVERIFY((window.frameGeometry().center() - screen.center()).manhattanLength() <= 2);

            QCOMPARE(window.lines(),
                (QStringList {
                    "Zintra Search", "Katalog programów z płyt magazynu Zintra", "", "", "Autor: Lumbrek", "" }));
            // Every paragraph must be centred, the empty ones included; only the horizontal bits
            // of the alignment are compared.
            for (QTextBlock block = window.Memo1->document()->begin(); block.isValid(); block = block.next())
                QCOMPARE(block.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
            QCOMPARE(window.Memo1->geometry(), QRect(0, 10, 261, 87));
            QVERIFY(window.Memo1->isReadOnly());
            QCOMPARE(window.Memo1->frameShape(), QFrame::NoFrame);
            QCOMPARE(window.Memo1->focusPolicy(), Qt::NoFocus);
            QCOMPARE(window.Button1->text(), QStringLiteral("Ok"));
            QCOMPARE(window.Button1->geometry(), QRect(90, 106, 75, 25));
            // Focus arrives through events after the window shows, so the comparison is retried
            // until it holds or times out.
            QTRY_COMPARE(QApplication::focusWidget(), window.Button1);

            // The search window takes no input meanwhile.
            clickThroughTheWindowSystem(search.RadioGroup_operacja->button(1));
            // Index 0 still being selected shows that the modal window swallowed the click on
            // button 1.
            QCOMPARE(search.RadioGroup_operacja->itemIndex(), 0);

            // Pressing Ok ends the modal loop, so trigger() returns once this lambda is done.
            QTest::mouseClick(window.Button1, Qt::LeftButton);
        });
        // Released once closed.
        QVERIFY(shown.isNull());
        QVERIFY(!frmInformacje);
        // With the window gone, the same window-system click now reaches the search form and
        // selects button 1.
        clickThroughTheWindowSystem(search.RadioGroup_operacja->button(1));
        QCOMPARE(search.RadioGroup_operacja->itemIndex(), 1);
    }

    void eachUseIsAFreshWindowAndTheCloseBoxClosesIt()
    {
        TfrmSzukaj search;
        search.show();
        QVERIFY(QTest::qWaitForWindowExposed(&search));
        // Two rounds: the second must get a new window after the first one was closed and deleted.
        for (int use = 0; use < 2; ++use) {
            QPointer<TfrmInformacje> shown;
            openInfoWindow(search, [&](TfrmInformacje& window) {
                shown = &window;
                // What a window manager's close box sends.
                QCOMPARE(window.lines().first(), QStringLiteral("Zintra Search"));
                window.close();
            });
            QVERIFY(shown.isNull());
        }
    }

    void enterPressesOk()
    {
        TfrmSzukaj search;
        search.show();
        QVERIFY(QTest::qWaitForWindowExposed(&search));
        QPointer<TfrmInformacje> shown;
        openInfoWindow(search, [&](TfrmInformacje& window) {
            shown = &window;
            QTRY_COMPARE(QApplication::focusWidget(), window.Button1);
            // Return goes to the focused Ok button; the check below then requires the window to
            // have been deleted, as it is after a click.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        QVERIFY(shown.isNull());
    }
};

QTEST_MAIN(TestInfoWindow)
#include "tst_info_window.moc"
