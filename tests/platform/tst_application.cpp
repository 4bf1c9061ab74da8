#include "platform/Application.h"
#include "platform/ApplicationStyle.h"
#include "platform/Fonts.h"

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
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

// A text field's panel and frame of `size` as `style` draws them on the window's colour, at
// (3, 2) of the picture: the frame is drawn wherever the field stands.
QImage textFieldPanel(const QStyle& style, QSize size, QStyle::State state, const QPalette& palette)
{
    QImage picture(size + QSize(6, 4), QImage::Format_ARGB32_Premultiplied);
    picture.fill(palette.window().color());
    QStyleOptionFrame option;
    option.rect = QRect(QPoint(3, 2), size);
    option.state = state;
    option.palette = palette;
    option.lineWidth = 1;
    QPainter painter(&picture);
    style.drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter);
    return picture;
}

// The largest difference of one colour channel between two pictures of one size.
int largestDifference(const QImage& a, const QImage& b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            largest = std::max({ largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q)) });
        }
    return largest;
}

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

    // Each look of a text field's frame is drawn once and copied after: the copy is the frame Fusion
    // draws, in whatever order the looks come, one after another on the same size.
    void textFieldFrameIsFusionsInEveryLook()
    {
        const platform::ApplicationStyle style(QStringLiteral("fusion"));
        std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("fusion")));
        QVERIFY(fusion);
        // One palette for each set of colours, as a field keeps its own from paint to paint.
        const QPalette standard = fusion->standardPalette();
        QPalette red = standard;
        red.setColor(QPalette::Highlight, Qt::red);
        red.setColor(QPalette::Window, Qt::yellow);
        const QStyle::State enabled = QStyle::State_Enabled;
        const struct {
            const char* look;
            QSize size;
            QStyle::State state;
            QPalette palette;
        } looks[] {
            { "plain", QSize(200, 21), enabled, standard },
            { "focused", QSize(200, 21), enabled | QStyle::State_HasFocus, standard },
            { "disabled", QSize(200, 21), QStyle::State_None, standard },
            { "other colours", QSize(200, 21), enabled | QStyle::State_HasFocus, red },
            { "other size", QSize(57, 30), enabled | QStyle::State_HasFocus, red },
            { "plain again", QSize(200, 21), enabled, standard },
        };
        for (const auto& look : looks) {
            const QImage expected = textFieldPanel(*fusion, look.size, look.state, look.palette);
            for (int time = 0; time < 2; ++time) {
                const QImage drawn = textFieldPanel(style, look.size, look.state, look.palette);
                QVERIFY2(largestDifference(drawn, expected) <= 2, look.look);
            }
        }
        // The looks differ, so a copy of the wrong one would have shown above.
        QVERIFY(largestDifference(textFieldPanel(*fusion, QSize(200, 21), enabled, standard),
                    textFieldPanel(*fusion, QSize(200, 21), enabled | QStyle::State_HasFocus, standard))
            > 20);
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
