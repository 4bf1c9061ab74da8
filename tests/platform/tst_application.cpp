#include "platform/Application.h"
#include "platform/ApplicationStyle.h"
#include "platform/Fonts.h"

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QMainWindow>
#include <QMenuBar>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QTest>

namespace {

// Whether any of Qt's image format plugins has been loaded into this process.
bool imageFormatPluginLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/imageformats/");
}

QStringList events;
bool mainWindowPainted = false;

class MainWindow : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!mainWindowPainted)
            events << QStringLiteral("main window painted");
        mainWindowPainted = true;
    }
};

class LaterWindow : public QWidget {
public:
    LaterWindow()
    {
        events << QStringLiteral("later window made");
        // Ends run() once its message loop is going.
        platform::Application::terminate();
    }
};

MainWindow* mainWindow = nullptr;
LaterWindow* laterWindow = nullptr;

} // namespace

class TestApplication : public QObject {
    Q_OBJECT
private slots:
    // First, so that no other test has loaded a plugin before it looks.
    void menuOverflowArrowIsReadOnlyWhenDrawn()
    {
        platform::Application application;
        QVERIFY(!imageFormatPluginLoaded());
        QMainWindow window;
        window.menuBar()->addMenu(QStringLiteral("Plik"));
        QVERIFY(!imageFormatPluginLoaded());

        // Drawn, it is the arrow the desktop's style has.
        const auto* style = qobject_cast<QProxyStyle*>(QApplication::style());
        QVERIFY(style);
        std::unique_ptr<QStyle> plain(QStyleFactory::create(style->baseStyle()->name()));
        QVERIFY(plain);
        for (const auto arrow : { QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton }) {
            const QImage drawn = QApplication::style()->standardIcon(arrow).pixmap(16).toImage();
            QVERIFY(!drawn.isNull());
            QCOMPARE(drawn, plain->standardIcon(arrow).pixmap(16).toImage());
        }
    }

    // One installed face each: Qt works out the fallback faces of every face a font lists when it
    // is first used, a cost a start need not pay.
    void windowFontsNameOneInstalledFace_data()
    {
        QTest::addColumn<QString>("face");
        QTest::addColumn<QString>("installed");
        QTest::newRow("window font") << "MS Sans Serif" << "Liberation Sans";
        QTest::newRow("console font") << "Fixedsys" << "Terminus";
        QTest::newRow("about box title") << "Times New Roman" << "Liberation Serif";
        QTest::newRow("no stand-in") << "DejaVu Sans Mono" << "DejaVu Sans Mono";
    }
    void windowFontsNameOneInstalledFace()
    {
        QFETCH(QString, face);
        QFETCH(QString, installed);
        QVERIFY(QFontDatabase::families().contains(installed));
        const QFont font = platform::fontWithPixelHeight(face, 13);
        QCOMPARE(font.families(), QStringList { installed });
        QCOMPARE(font.pixelSize(), 13);
    }

    void windowsLeftForLaterAreMadeOnceTheMainWindowHasPainted()
    {
        events.clear();
        mainWindowPainted = false;
        {
            platform::Application application;
            application.createForm(mainWindow);
            application.createFormOnceShown(laterWindow);
            QVERIFY(laterWindow == nullptr);
            QCOMPARE(application.run(), 0);
            QCOMPARE(events, (QStringList { "main window painted", "later window made" }));
            QVERIFY(laterWindow != nullptr);
            // A window that sets no font of its own has the default window font.
            QCOMPARE(mainWindow->font(), platform::defaultWindowFont());
            // Only the main window's closing ends the program.
            QVERIFY(mainWindow->testAttribute(Qt::WA_QuitOnClose));
            QVERIFY(!laterWindow->testAttribute(Qt::WA_QuitOnClose));
        }
        mainWindow = nullptr;
        laterWindow = nullptr;
    }
};

QTEST_MAIN(TestApplication)
#include "tst_application.moc"
