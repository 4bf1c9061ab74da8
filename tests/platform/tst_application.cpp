#include "platform/Application.h"
#include "platform/ApplicationStyle.h"

#include <QApplication>
#include <QFile>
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
