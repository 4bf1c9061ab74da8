#include "platform/Application.h"
#include "platform/ApplicationStyle.h"
#include "platform/Fonts.h"

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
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
        for (const auto arrow :
            { QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton }) {
            const QImage drawn = QApplication::style()->standardIcon(arrow).pixmap(16).toImage();
            QVERIFY(!drawn.isNull());
            QCOMPARE(drawn, plain->standardIcon(arrow).pixmap(16).toImage());
        }
    }

    // One installed face each: Qt works out the fallback faces of every face a font lists when it
    // is first used, a cost a start need not pay. Each takes the room of the original's letters:
    // Fixedsys's cells of 8 by 15 pixels at a height of 16.
    void windowFontsNameOneInstalledFace_data()
    {
        QTest::addColumn<QString>("face");
        QTest::addColumn<int>("pixels");
        QTest::addColumn<QString>("installed");
        QTest::addColumn<QSize>("cell");
        QTest::newRow("window font") << "MS Sans Serif" << 11 << "Liberation Sans" << QSize();
        QTest::newRow("console font") << "Fixedsys" << 16 << "DejaVu Sans Mono" << QSize(8, 15);
        QTest::newRow("about box title") << "Times New Roman" << 13 << "Liberation Serif" << QSize();
        QTest::newRow("no stand-in") << "DejaVu Sans Mono" << 13 << "DejaVu Sans Mono" << QSize();
    }
    void windowFontsNameOneInstalledFace()
    {
        QFETCH(QString, face);
        QFETCH(int, pixels);
        QFETCH(QString, installed);
        QFETCH(QSize, cell);
        QVERIFY(QFontDatabase::families().contains(installed));
        const QFont font = platform::fontWithPixelHeight(face, pixels);
        QCOMPARE(font.families(), QStringList { installed });
        if (cell.isValid()) {
            const QFontMetrics metrics(font);
            QCOMPARE(QSize(metrics.horizontalAdvance(u'W'), metrics.height()), cell);
        } else {
            QCOMPARE(font.pixelSize(), pixels);
        }
    }

    // The window font's letters take the widths of the original's 8 points: the texts the windows
    // put in boxes of fixed width were measured in it.
    void windowFontTakesTheOriginalsWidths()
    {
        const QFontMetricsF metrics(platform::defaultWindowFont());
        const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
        const qreal average = metrics.horizontalAdvance(alphabet) / alphabet.size();
        QVERIFY2(average > 5.5 && average < 6.0, qPrintable(QString::number(average)));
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
