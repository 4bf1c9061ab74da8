// The main window around the interpreter: its start, its timers, the turtle pictures, the menus,
// the label clicks and printing.
#include "ConsoleFixture.h"

#include <QMenuBar>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>

// Every test slot gets a fresh ConsoleFixture from init and loses it in cleanup, so each starts
// with only the greeting on screen. The tests call Form1's timer handlers and trigger its actions
// directly instead of waiting for real ticks or clicks.
class TestKavrinoMainWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<ConsoleFixture> console;

    // Lists which of the four turtle pictures are visible, always in the order Image2 to Image5
    // and joined by single spaces, or an empty string when none is. isVisibleTo(Form1) is used so
    // the answer does not depend on the window itself being shown.
    static QString visiblePictures()
    {
        QStringList names;
        const QList<std::pair<QString, platform::PictureControl*>> pictures { { "Image2", Form1->Image2 },
            { "Image3", Form1->Image3 }, { "Image4", Form1->Image4 }, { "Image5", Form1->Image5 } };
        for (const auto& [name, image] : pictures)
            if (image->isVisibleTo(Form1))
                names << name;
        return names.join(u' ');
    }
    // A gray level below 64 counts as black, so pixels darkened by scaling or printing still pass
    // where an exact black comparison would not.
    static bool isBlack(QRgb pixel) { return qGray(pixel) < 64; }

private slots:
    // A new fixture per test keeps state from leaking between tests, such as the turtle, the
    // screen lines and the timers.
    void init() { console = std::make_unique<ConsoleFixture>(); }
    // Destroying the fixture here ensures the old one is gone before the next init builds another.
    void cleanup() { console.reset(); }

    void startState()
    {
        QCOMPARE(console->screen(), (QStringList { "Witaj w Kavrino!", "Autor: Kwintel", "" }));
        QCOMPARE(Form1->Edit1->text(), QString());
        QCOMPARE(Form1->windowTitle(), QStringLiteral("Kavrino"));
        QVERIFY(Form1->windowState() & Qt::WindowMaximized);
        QVERIFY(!(Form1->windowFlags() & Qt::WindowMaximizeButtonHint));
        QCOMPARE(visiblePictures(), QStringLiteral("Image2 Image3 Image4 Image5"));
        QCOMPARE(Form1->Image2->geometry(), QRect(104, 64, 15, 18));
        QCOMPARE(Form1->Image3->geometry(), QRect(160, 72, 24, 16));
        QCOMPARE(Form1->Image4->geometry(), QRect(224, 72, 16, 24));
        QCOMPARE(Form1->Image5->geometry(), QRect(272, 88, 24, 16));
        QCOMPARE(Form1->Zolw1->geometry(), QRect(0, 0, 801, 417));
        QCOMPARE(Form1->ListBox1->geometry(), QRect(8, 416, 689, 105));
        QCOMPARE(Form1->Edit1->geometry(), QRect(8, 528, 689, 23));
        QCOMPARE(Form1->Button1->text(), QStringLiteral("OK!"));
        QVERIFY(!Form1->Label6->isVisibleTo(Form1));
        QVERIFY(Form1->Timer1->isRunning());
        QCOMPARE(Form1->Timer1->interval(), 300);
        QVERIFY(Form1->Timer2->isRunning());
        // Timer3 is disabled at start, yet its interval is already set to 100000.
        QVERIFY(!Form1->Timer3->enabled());
        QCOMPARE(Form1->Timer3->interval(), 100000);

        // A single caption tick shortens the title to "K" and shows only the picture for the start
        // heading, placed at the turtle's position (0, 0).
        Form1->Timer1Timer();
        QCOMPARE(Form1->windowTitle(), QStringLiteral("K"));
        QCOMPARE(visiblePictures(), QStringLiteral("Image2"));
        QCOMPARE(Form1->Image2->pos(), QPoint(0, 0));
    }

    // index picks Image2 to Image5, tip is a pixel that must be dark, and redBase gives the two
    // ends of a red line in that picture.
    void turtlePicturesHaveTheirShape_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QPoint>("tip");
        QTest::addColumn<QLine>("redBase");
        QTest::newRow("up") << 2 << QPoint(7, 0) << QLine(1, 16, 13, 16);
        QTest::newRow("right") << 3 << QPoint(23, 7) << QLine(2, 1, 2, 13);
        QTest::newRow("down") << 4 << QPoint(7, 23) << QLine(1, 7, 13, 7);
        QTest::newRow("left") << 5 << QPoint(0, 7) << QLine(21, 1, 21, 13);
    }
    void turtlePicturesHaveTheirShape()
    {
        QFETCH(int, index);
        QFETCH(QPoint, tip);
        QFETCH(QLine, redBase);
        const platform::PictureControl* images[] = { Form1->Image2, Form1->Image3, Form1->Image4, Form1->Image5 };
        // Subtracting 2 maps the indices 2 to 5 onto positions 0 to 3 of images.
        const QImage picture = images[index - 2]->picture().image();
        // The bitwise OR of the bottom-left and top-right pixels must come out as opaque white.
        // This passes if, for example, either corner is white, and fails if both are black.
        QCOMPARE(
            picture.pixel(0, picture.height() - 1) | picture.pixel(picture.width() - 1, 0), QColor(Qt::white).rgb());
        QVERIFY(isBlack(picture.pixel(tip)));
        int red = 0;
        // Counts the pixels that are exactly red. The 13 expected matches the inclusive span of
        // each redBase, for example x from 1 to 13 on row 16 for "up".
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                red += picture.pixel(x, y) == QColor(Qt::red).rgb();
        QCOMPARE(red, 13);
        QCOMPARE(picture.pixel(redBase.p1()), QColor(Qt::red).rgb());
        QCOMPARE(picture.pixel(redBase.p2()), QColor(Qt::red).rgb());
    }

    // Nine ticks walk through the eight caption states once and start over. The ninth caption
    // equals the first, and CaptionTick is back to 1.
    void captionCyclesInEightTicks()
    {
        QStringList captions;
        for (int tick = 0; tick < 9; ++tick) {
            Form1->Timer1Timer();
            captions << Form1->windowTitle();
        }
        QCOMPARE(captions, (QStringList { "K", "Ka", "Kavr", "Kavri", "Kavrin", "Kavrino", "Kavrino", "", "K" }));
        QCOMPARE(Form1->CaptionTick, 1);
    }

    // In these rows each "pw" n lowers the start heading of 180 by n, for example 180 − 270 = −90.
    // The tick then rewrites only −90 to 270 and −180 to 180. 450 and −270 stay as they are, and
    // so does 135, which has no picture of its own and keeps the last one shown.
    void headingRewriteAndPictureChoice_data()
    {
        QTest::addColumn<QStringList>("input");
        QTest::addColumn<int>("headingAfterTick");
        QTest::addColumn<QString>("visible");
        QTest::newRow("start") << QStringList {} << 180 << "Image2";
        QTest::newRow("-90 becomes 270") << QStringList { "pw", "270" } << 270 << "Image5";
        QTest::newRow("-180 becomes 180") << QStringList { "pw", "360" } << 180 << "Image2";
        QTest::newRow("90") << QStringList { "pw", "90" } << 90 << "Image3";
        QTest::newRow("0") << QStringList { "pw", "180" } << 0 << "Image4";
        QTest::newRow("135 keeps the last picture") << QStringList { "pw", "45" } << 135 << "Image2";
        QTest::newRow("450 is not rewritten") << QStringList { "lw", "270" } << 450 << "Image2";
        QTest::newRow("-270 is not rewritten") << QStringList { "pw", "450" } << -270 << "Image2";
        // After "sż" no picture is visible. After "pż" a picture comes back only when the heading
        // is one of the straight ones.
        QTest::newRow("hidden") << QStringList { "sż", "pw", "90" } << 90 << "";
        QTest::newRow("shown again at 90") << QStringList { "sż", "pw", "90", "pż" } << 90 << "Image3";
        QTest::newRow("shown again at 135") << QStringList { "sż", "pw", "45", "pż" } << 135 << "";
    }
    void headingRewriteAndPictureChoice()
    {
        QFETCH(QStringList, input);
        QFETCH(int, headingAfterTick);
        QFETCH(QString, visible);
        Form1->Timer1Timer(); // the picture of the start heading
        console->enterAll(input);
        // Moves the turtle to (30, 40) before the second tick so that the picture positions can be
        // checked.
        console->enterAll({ "nowexy", "30", "40" });
        Form1->Timer1Timer();
        QCOMPARE(Form1->Zolw1->Kat(), headingAfterTick);
        QCOMPARE(visiblePictures(), visible);
        // Every one of the four pictures, hidden or not, is moved to the turtle's position on the
        // tick.
        for (const platform::PictureControl* image : { Form1->Image2, Form1->Image3, Form1->Image4, Form1->Image5 })
            QCOMPARE(image->pos(), QPoint(30, 40));
    }

    // At 135 degrees the start picture Image2 stays and follows the turtle after it moves. One
    // more "pw" 45 reaches 90 and switches to Image3.
    void pictureFollowsTheTurtleBetweenStraightHeadings()
    {
        Form1->Timer1Timer();
        console->enterAll({ "pw", "45", "np", "10" });
        Form1->Timer1Timer();
        QCOMPARE(visiblePictures(), QStringLiteral("Image2"));
        QCOMPARE(Form1->Image2->pos(), QPoint(Form1->Zolw1->X(), Form1->Zolw1->Y()));
        console->enterAll({ "pw", "45" });
        Form1->Timer1Timer();
        QCOMPARE(visiblePictures(), QStringLiteral("Image3"));
    }

    // Answering 1 and then 30 starts Timer3 at 30 ms, and QTRY waits until a tick has emptied the
    // text screen. Answering 2 afterwards disables the timer. The 80 ms wait spans more than two
    // intervals, and the screen still holds exactly the three lines written after the clearing.
    void timedClearingEmptiesTheScreen()
    {
        console->enterAll({ "czyśćtekstczasowo", "1", "30" });
        QVERIFY(Form1->Timer3->isRunning());
        QCOMPARE(Form1->Timer3->interval(), 30);
        QTRY_COMPARE(Form1->ListBox1->count(), 0);
        console->enterAll({ "czyśćtekstczasowo", "2" });
        QVERIFY(!Form1->Timer3->enabled());
        QTest::qWait(80);
        QCOMPARE(console->screen(),
            (QStringList { "Czy chcesz uruchomić funkcję czyszczenia czasowego ?", "1 - tak  2 - nie",
                "Funcja czyszczenia czasowego została wyłączona!" }));
    }

    // No positive interval: the rest of the row happens, but the timer never fires.
    void timedClearingWithoutPositiveIntervalNeverFires_data()
    {
        QTest::addColumn<QString>("interval");
        QTest::newRow("zero") << "0";
        QTest::newRow("negative") << "-100";
    }
    // With zero or a negative interval the timer is left enabled but not running. After 50 ms the
    // screen still ends with the echoed interval, nine lines in all, so nothing was cleared.
    void timedClearingWithoutPositiveIntervalNeverFires()
    {
        QFETCH(QString, interval);
        console->enterAll({ "czyśćtekstczasowo", "1", interval });
        QVERIFY(Form1->Timer3->enabled());
        QVERIFY(!Form1->Timer3->isRunning());
        QTest::qWait(50);
        QCOMPARE(console->screen().mid(console->screen().size() - 2), (QStringList { "Ustalony czas:", interval }));
        QCOMPARE(console->screen().size(), 9);
    }

    // With the clock pinned to 21:22:23, one Timer2 tick writes that time in the long format and
    // resizes the label to fit its new text.
    void clockShowsTheTime()
    {
        QCOMPARE(Form1->Label5->text(), QStringLiteral("Time"));
        platform::setFixedDateTime(QDateTime(QDate(2024, 1, 2), QTime(21, 22, 23)));
        Form1->Timer2Timer();
        QCOMPARE(Form1->Label5->text(), platform::longTimeText(QTime(21, 22, 23)));
        QCOMPARE(Form1->Label5->size(), Form1->Label5->sizeHint());
    }

    // Label3 and Label4 both open AboutBox. It is hidden in between so that the second check
    // proves Label4 opened it. Label5 shows a message box captioned "Kavrino".
    void labelClicks()
    {
        QTest::mouseClick(Form1->Label3, Qt::LeftButton);
        QVERIFY(AboutBox->isVisible());
        AboutBox->hide();
        QTest::mouseClick(Form1->Label4, Qt::LeftButton);
        QVERIFY(AboutBox->isVisible());
        QTest::mouseClick(Form1->Label5, Qt::LeftButton);
        QCOMPARE(console->dialogs.messages(), QStringList { "To jest aktualna godzina." });
        QCOMPARE(console->dialogs.shown().constFirst().caption, QStringLiteral("Kavrino"));
    }

    // Each top-level action must carry a submenu, because menu() is dereferenced without a check.
    // Separators are written as "-".
    void menuLayout()
    {
        QStringList titles;
        for (QAction* menu : Form1->MainMenu1->actions()) {
            QStringList items;
            for (QAction* item : menu->menu()->actions())
                items << (item->isSeparator() ? QStringLiteral("-") : item->text());
            titles << menu->text() + ": " + items.join(u',');
        }
        QCOMPARE(titles,
            (QStringList { "Plik: Nowy,Otwórz,Zapisz,Drukuj,-,Zapisz polecenia…,Wykonaj polecenia z pliku…,"
                           "Wykonaj tekst edytora,Szybkość wykonywania,Następny wiersz,Zatrzymaj,-,Wyjście",
                "Pomoc: Spis procedur,O programie" }));
    }

    // The screen shows a question still waiting from "np", and "77" sits unconfirmed in the input
    // line. New clears the canvas and the input line, resets the turtle to x 0, heading 180 and
    // step 0, and leaves that question pending.
    void menuNewClearsTheScreenButKeepsTheQuestion()
    {
        console->enterAll({ "pisztekst", "abc", "nowexy", "5", "6", "np" });
        ConsoleFixture::type(Form1->Edit1, QStringLiteral("77"));
        Form1->Nowy1->trigger();
        QVERIFY(Form1->Zolw1->picture().isEmpty());
        QVERIFY(!Form1->Label6->isVisibleTo(Form1));
        QCOMPARE(Form1->Edit1->text(), QString());
        QCOMPARE(console->screen().constLast(), QStringLiteral("Ekran graficzny został wyczyszczony."));
        QCOMPARE(Form1->Zolw1->X(), 0);
        QCOMPARE(Form1->Zolw1->Kat(), 180);
        QCOMPARE(Form1->Zolw1->Krok(), 0);
        QCOMPARE(Form1->PendingState, kavrino::pending::stepLength);
    }

    void menuOpenAndSave()
    {
        QTemporaryDir dir;
        const QString saved = dir.filePath(QStringLiteral("obraz.bmp"));
        // An untouched canvas writes nothing and reports nothing.
        console->dialogs.answerFile(saved);
        // Saving an untouched canvas must not create the file.
        Form1->Zapisz1->trigger();
        QVERIFY(!QFile::exists(saved));
        const testing::ShownDialog save = console->dialogs.shown().constLast();
        QCOMPARE(save.kind, testing::ShownDialog::Kind::SavePicture);
        QCOMPARE(save.fileOptions.fileName, QStringLiteral("*.bmp"));
        QCOMPARE(save.fileOptions.defaultExtension, QStringLiteral("bmp"));
        QCOMPARE(save.fileOptions.filter, QStringLiteral("Bitmaps (*.bmp)|*.bmp"));

        // Heading 90 with a step of 50 draws along the top row, so pixel (10, 0) turns black.
        console->enterAll({ "pw", "90", "np", "50" });
        console->dialogs.answerFile(saved);
        Form1->Zapisz1->trigger();
        QImage written(saved);
        QCOMPARE(written.size(), QSize(801, 417));
        QVERIFY(isBlack(written.pixel(10, 0)));

        // New clears the canvas and Open then reloads the saved bitmap. The line count before and
        // after shows that opening writes nothing to the text screen.
        Form1->Nowy1->trigger();
        const int lines = Form1->ListBox1->count();
        console->dialogs.answerFile(saved);
        Form1->Otwrz1->trigger();
        QVERIFY(isBlack(Form1->Zolw1->picture().image().pixel(10, 0)));
        QCOMPARE(Form1->ListBox1->count(), lines);

        // The drawing is a bitmap, and a bitmap file is what is written, whatever the name.
        const QString png = dir.filePath(QStringLiteral("obraz.png"));
        console->dialogs.answerFile(png);
        Form1->Zapisz1->trigger();
        QFile pngFile(png);
        QVERIFY(pngFile.open(QIODevice::ReadOnly));
        // A .png name still receives BMP bytes, which start with the "BM" signature.
        QVERIFY(pngFile.readAll().startsWith("BM"));

        // A file that cannot be loaded leaves the canvas as it was.
        const QString bad = dir.filePath(QStringLiteral("zly.bmp"));
        // The file holds plain text, so loading it must fail with the bitmap error and leave the
        // drawn line in place.
        QFile file(bad);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a bitmap");
        file.close();
        console->dialogs.answerFile(bad);
        Form1->Otwrz1->trigger();
        QCOMPARE(console->dialogs.errors(), QStringList { "Bitmap image is not valid." });
        QVERIFY(isBlack(Form1->Zolw1->picture().image().pixel(10, 0)));
    }

    void menuQuitCancelledAndWindowItems()
    {
        Form1->show();
        console->dialogs.answerYesNo(false);
        // The dialog answers No, and the short wait gives any deferred close a chance to run
        // before the window is checked as still visible.
        Form1->Wyjcie2->trigger();
        const testing::ShownDialog asked = console->dialogs.shown().constLast();
        QCOMPARE(asked.kind, testing::ShownDialog::Kind::YesNo);
        QCOMPARE(asked.caption, QStringLiteral("Confirm"));
        QCOMPARE(asked.text, QStringLiteral("Czy napewno chcesz wyjść ?"));
        QCOMPARE(asked.icon, platform::MessageIcon::Question);
        QTest::qWait(20);
        QVERIFY(Form1->isVisible());

        // The help items open Form3 and AboutBox.
        Form1->Spisprocedur1->trigger();
        QVERIFY(Form3->isVisible());
        Form1->Oprogramie1->trigger();
        QVERIFY(AboutBox->isVisible());
    }

    // --- Printing

    void printCommandAndMenu_data()
    {
        // fromMenu chooses the N1 action or the typed "drukuj". confirmed is the answer to the
        // printer dialog. dialogShown is whether OKBottomDlg ends up visible, which happens for
        // the command even when printing is cancelled but not for the menu.
        QTest::addColumn<bool>("fromMenu");
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<bool>("dialogShown");
        QTest::newRow("drukuj, confirmed") << false << true << true;
        QTest::newRow("drukuj, cancelled: progress shown anyway") << false << false << true;
        QTest::newRow("menu, confirmed") << true << true << true;
        QTest::newRow("menu, cancelled: nothing shown") << true << false << false;
    }
    void printCommandAndMenu()
    {
        QFETCH(bool, fromMenu);
        QFETCH(bool, confirmed);
        QFETCH(bool, dialogShown);
        // Draws a line along the top row from x 0 to x 400.
        console->enterAll({ "pw", "90", "np", "400" });
        console->dialogs.answerPrinter(confirmed);
        if (fromMenu)
            Form1->N1->trigger();
        else
            console->enter(QStringLiteral("drukuj"));

        QCOMPARE(OKBottomDlg->isVisible(), dialogShown);
        // The printer dialog is asked for exactly once either way. The job starts and ends only
        // when it is confirmed.
        QCOMPARE(console->dialogs.count(testing::ShownDialog::Kind::Printer), 1);
        QCOMPARE(console->printer.target().started, confirmed ? 1 : 0);
        QCOMPARE(console->printer.target().ended, confirmed ? 1 : 0);
        QVERIFY(console->dialogs.errors().isEmpty());
        if (!fromMenu)
            QCOMPARE(console->screen().constLast(), QStringLiteral("drukuj"));
        if (!confirmed)
            return;
        QCOMPARE(Form1->PrintRect, QRect(0, 0, 800, 600));
        // The 801 by 417 canvas is stretched into 800 by 600: its top row of 400 pixels is the
        // page's top row of about 400, and nothing lies outside the area.
        const QImage page = console->printer.target().pages.constFirst();
        QVERIFY(isBlack(page.pixel(10, 0)));
        QVERIFY(isBlack(page.pixel(390, 0)));
        QVERIFY(!isBlack(page.pixel(410, 0)));
        QVERIFY(!isBlack(page.pixel(200, 5)));
        // Pixels just beyond the 800 by 600 print area, to the right and below, stay white.
        QCOMPARE(page.pixel(802, 0), QColor(Qt::white).rgb());
        QCOMPARE(page.pixel(10, 601), QColor(Qt::white).rgb());
    }

    // A line down the whole canvas is printed without a gap: the bands of the stretched picture
    // meet on whole device rows.
    void printedLineHasNoSeams()
    {
        // Draws a vertical line from (400, 0) down the whole 417-pixel height of the canvas.
        console->enterAll({ "nowexy", "400", "0", "skieruj", "0", "np", "417" });
        console->dialogs.answerPrinter(true);
        console->enter(QStringLiteral("drukuj"));
        const QImage page = console->printer.target().pages.constFirst();
        QList<int> gaps;
        // Scans every page row for a dark pixel within x 396 to 403, around where canvas x 400
        // lands after scaling (400 × 800 / 801 ≈ 399.5). Each row without one is recorded as a
        // gap.
        for (int y = 0; y < 600; ++y) {
            bool black = false;
            for (int x = 396; x <= 403; ++x)
                black = black || isBlack(page.pixel(x, y));
            if (!black)
                gaps << y;
        }
        QCOMPARE(gaps, QList<int>());
    }

    // An empty canvas still completes one job, and the middle of the page is white.
    void emptyCanvasPrintsAnEmptyPage()
    {
        console->dialogs.answerPrinter(true);
        console->enter(QStringLiteral("drukuj"));
        QCOMPARE(console->printer.target().ended, 1);
        const QImage page = console->printer.target().pages.constFirst();
        QCOMPARE(page.pixel(400, 300), QColor(Qt::white).rgb());
    }

    // When the printer fails to start, the progress dialog still appears, the error is reported,
    // and the screen ends with the echoed command.
    void printerThatCannotStart()
    {
        console->printer.target().failToStart = true;
        console->dialogs.answerPrinter(true);
        console->enter(QStringLiteral("drukuj"));
        QVERIFY(OKBottomDlg->isVisible());
        QCOMPARE(console->dialogs.errors(), QStringList { "Printer selected is not valid." });
        QCOMPARE(console->screen().constLast(), QStringLiteral("drukuj"));
    }

    // An abort that arrives while the picture is handed over ends the job; ending it then fails.
    void abortDuringPrinting_data()
    {
        QTest::addColumn<bool>("fromMenu");
        QTest::newRow("drukuj") << false;
        QTest::newRow("menu") << true;
    }
    void abortDuringPrinting()
    {
        QFETCH(bool, fromMenu);
        console->enterAll({ "pw", "90", "np", "400" });
        console->dialogs.answerPrinter(true);
        // A zero-delay single shot runs once the event loop turns during printing, so the abort
        // lands while the picture is being handed over. Ending the job then fails with the "not
        // currently printing" error.
        QTimer::singleShot(0, [] { platform::printer().abort(); });
        if (fromMenu)
            Form1->N1->trigger();
        else
            console->enter(QStringLiteral("drukuj"));
        QCOMPARE(console->printer.target().aborted, 1);
        QCOMPARE(console->printer.target().ended, 0);
        QCOMPARE(console->dialogs.errors(), QStringList { "Printer is not currently printing." });
        QVERIFY(!platform::printer().printing());
    }

    // --- The text screen

    void appendingDoesNotScroll()
    {
        // The window must be exposed so that the list box's scroll bar has real geometry. Forty
        // "pisz" commands add more lines than fit.
        Form1->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form1));
        for (int i = 0; i < 40; ++i)
            console->enterAll({ "pisz", QString::number(i) });
        QCoreApplication::processEvents();
        QCOMPARE(Form1->ListBox1->verticalScrollBar()->value(), 0);
        QVERIFY(Form1->ListBox1->verticalScrollBar()->maximum() > 0);
        QCOMPARE(Form1->ListBox1->itemHeight(), 15);
        // 15-pixel rows give 6 whole rows, 90 pixels, in the viewport. A seventh row would need
        // all 105 pixels, which the frame does not leave.
        QCOMPARE(Form1->ListBox1->verticalScrollBar()->pageStep(), 6); // 105 pixels less the frame
    }
};

// QTEST_MAIN creates the application and runs the private slots, calling init before each test and
// cleanup after it.
QTEST_MAIN(TestKavrinoMainWindow)
#include "tst_kavrino_main_window.moc"
