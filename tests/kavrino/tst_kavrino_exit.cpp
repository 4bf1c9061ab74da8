// Ending the program from the console. Kept apart because a granted request closes every window
// and leaves the event loop.
#include "ConsoleFixture.h"
#include "kavrino/Program.h"
#include "kavrino/TurtlePictures.h"

class TestKavrinoExit : public QObject {
    Q_OBJECT
private slots:
    void quitCommandClosesTheWindows()
    {
        ConsoleFixture console;
        Form1->show();
        Form3->show();
        console.enter(QStringLiteral("dość"));
        QCOMPARE(Form1->Edit1->text(), QString()); // the handler finishes first
        QVERIFY(Form1->isVisible());
        QTRY_VERIFY(!Form1->isVisible());
        QVERIFY(!Form3->isVisible());
    }

    void quitMenuConfirmedClosesTheWindows()
    {
        ConsoleFixture console;
        Form1->show();
        console.dialogs.answerYesNo(true);
        Form1->Wyjcie2->trigger();
        QTRY_VERIFY(!Form1->isVisible());
        QCOMPARE(console.screen().size(), 3); // nothing appended
    }

    // The whole program, started as its main() starts it. Its icon and the windows not seen at
    // first are made once the console is up; every window carries the turtle.
    void programStartsWithTheTurtleOnEveryWindow()
    {
        {
            platform::Application application;
            kavrino::startProgram(application);
            application.onceShown([] { platform::Application::terminate(); });
            QCOMPARE(application.run(), 0);
            const QImage turtle = kavrino::turtleIcon().pixmap(32).toImage();
            for (QWidget* form : std::initializer_list<QWidget*> { Form1, Form3, AboutBox, Form4, OKBottomDlg }) {
                QVERIFY(form);
                QCOMPARE(form->windowIcon().pixmap(32).toImage(), turtle);
            }
        }
        Form1 = nullptr;
        Form3 = nullptr;
        AboutBox = nullptr;
        Form4 = nullptr;
        OKBottomDlg = nullptr;
    }
};

QTEST_MAIN(TestKavrinoExit)
#include "tst_kavrino_exit.moc"
