// Every text of the console's windows whole, at whatever scale the screen has (the test runs at
// 100, 150 and 200 %): each window as it opens, the command reference with every entry looked up,
// and a message box, whose caption the window manager must not cut.
#include "ConsoleFixture.h"
#include "kavrino/CommandReference.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "support/TextFit.h"
#include "support/WhenModalOpen.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QTest>
#include <functional>
#include <memory>

using testing::textsThatDoNotFit;
using testing::windowOffScreen;

namespace {

using Window = std::function<QWidget*()>;

} // namespace

class TestKavrinoTextFit : public QObject {
    Q_OBJECT

    std::unique_ptr<platform::Application> application;
    std::unique_ptr<testing::RecordingPrinter> printer;
    std::unique_ptr<ConsoleFixture> console;

private slots:
    void initTestCase() { application = std::make_unique<platform::Application>(); }
    void cleanupTestCase() { application.reset(); }
    void init()
    {
        printer = std::make_unique<testing::RecordingPrinter>();
        console = std::make_unique<ConsoleFixture>();
    }
    void cleanup()
    {
        console.reset();
        printer.reset();
    }

    void everyWindowShowsItsTextsWhole_data()
    {
        QTest::addColumn<Window>("window");
        QTest::newRow("console") << Window([] {
            Form1->showMaximized();
            return Form1;
        });
        QTest::newRow("command reference") << Window([] { return Form3; });
        QTest::newRow("text editor") << Window([] { return Form4; });
        QTest::newRow("about box") << Window([] { return AboutBox; });
        QTest::newRow("print progress") << Window([] { return OKBottomDlg; });
    }
    void everyWindowShowsItsTextsWhole()
    {
        QFETCH(Window, window);
        QWidget* shown = window();
        platform::showForm(shown);
        QVERIFY(QTest::qWaitForWindowExposed(shown));
        const QStringList problems = textsThatDoNotFit(shown);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
        const QString offScreen = windowOffScreen(shown);
        QVERIFY2(offScreen.isEmpty(), qPrintable(offScreen));
    }

    // Names, ways of writing and parameters side by side in their columns, and every line of
    // every description within the list.
    void everyReferenceEntryFits()
    {
        platform::showForm(Form3);
        QVERIFY(QTest::qWaitForWindowExposed(Form3));
        QStringList problems;
        const QStringList words = kavrino::pickListWords() + QStringList { QStringLiteral("tekst") };
        for (const QString& word : words) {
            Form3->ComboBox1->setEditText(word);
            QVERIFY(Form3->ListBox1->count() > 0);
            problems << textsThatDoNotFit(Form3);
        }
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    }

    // The text screen and the input line are drawn in the size asked for, at every scale: a bitmap
    // face comes in one size only, and its letters stayed small with wide gaps between them.
    void textScreenFaceScales()
    {
        Form1->showMaximized();
        QVERIFY(QTest::qWaitForWindowExposed(Form1));
        for (const QWidget* text : { static_cast<QWidget*>(Form1->ListBox1), static_cast<QWidget*>(Form1->Edit1) }) {
            const QFontInfo drawn(text->font());
            QVERIFY2(QFontDatabase::isScalable(drawn.family(), drawn.styleName()), qPrintable(drawn.family()));
            QCOMPARE(drawn.pixelSize(), text->font().pixelSize());
        }
    }

    void messageBoxIsAsWideAsItsCaption()
    {
        Form1->showMaximized();
        QVERIFY(QTest::qWaitForWindowExposed(Form1));
        QStringList problems;
        int width = 0;
        testing::whenOpen<QMessageBox>([&](QMessageBox* box) {
            problems = textsThatDoNotFit(box) << windowOffScreen(box);
            if (!QTest::qWaitForWindowExposed(box))
                problems << QStringLiteral("the message box never showed");
            width = box->width();
            box->accept();
        });
        platform::setDialogService(nullptr); // the desktop's own message box, not the console's scripted one
        platform::showMessage(QStringLiteral("Wybierz procedurę!"));
        problems.removeAll(QString());
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
        QVERIFY2(width >= platform::captionWidth(QStringLiteral("Kavrino")),
            qPrintable(QStringLiteral("%1 < %2").arg(width).arg(platform::captionWidth(QStringLiteral("Kavrino")))));
    }
};

QTEST_MAIN(TestKavrinoTextFit)
#include "tst_kavrino_text_fit.moc"
