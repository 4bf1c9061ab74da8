// The command interpreter driven as a user drives it: lines typed into the input line and
// confirmed with Enter, answers read from the text screen and the error reports.
#include "ConsoleFixture.h"
#include "InterpreterScenarios.h"

#include "platform/system/Cursor.h"
#include "support/Metafiles.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace pending = kavrino::pending;

// Drives the real main window through ConsoleFixture. Lines are typed into Form1->Edit1 and
// confirmed, answers are read from the text screen, Form1->PendingState and the scripted error
// reports, and drawings are read from the turtle's picture. Each test function gets a new fixture
// in init(), whose screen is emptied, so every expected screen starts blank. The shared scenario
// rows run here just as against the recording console. The other tests cover what only the window
// has: keys and focus, line history, real files and folders, media, pictures, fonts, colours and
// pointer tracking.
class TestKavrinoInterpreter : public QObject {
    Q_OBJECT

    std::unique_ptr<ConsoleFixture> console;

    // Same "X Y Kat Krok" string as the console test, read from Form1->Zolw1, so the shared rows'
    // turtleAfter values compare unchanged.
    static QString turtle()
    {
        const TZolw* z = Form1->Zolw1;
        return QStringLiteral("%1 %2 %3 %4").arg(z->X()).arg(z->Y()).arg(z->Kat()).arg(z->Krok());
    }

private slots:
    void init()
    {
        console = std::make_unique<ConsoleFixture>();
        Form1->ListBox1->clear(); // the greeting has its own test
    }
    void cleanup() { console.reset(); }

    void scenarios_data() { addInterpreterScenarios(); }
    void scenarios()
    {
        QFETCH(QStringList, input);
        QFETCH(QStringList, expectedScreen);
        QFETCH(int, state);
        QFETCH(QStringList, errors);
        QFETCH(QString, edit);
        QFETCH(QString, turtleAfter);

        console->enterAll(input);

        QCOMPARE(console->screen(), expectedScreen);
        // Here the waiting question lives on the window as PendingState, so rows check the
        // window's own copy.
        QCOMPARE(Form1->PendingState, state);
        QCOMPARE(console->dialogs.errors(), errors);
        QCOMPARE(Form1->Edit1->text(), edit);
        if (!turtleAfter.isEmpty())
            QCOMPARE(turtle(), turtleAfter);
    }

    // "OK!" is the window's default button: Enter runs the line wherever the focus is, once.
    void enterRunsTheLineOnceWhereverTheFocusIs_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<int>("key"); // 0: a mouse click
        QTest::newRow("Enter in the input line") << "Edit1" << int(Qt::Key_Return);
        QTest::newRow("Enter on the text screen") << "ListBox1" << int(Qt::Key_Return);
        QTest::newRow("keypad Enter on the text screen") << "ListBox1" << int(Qt::Key_Enter);
        QTest::newRow("Enter on the button") << "Button1" << int(Qt::Key_Return);
        QTest::newRow("click on the button") << "Button1" << 0;
    }
    void enterRunsTheLineOnceWhereverTheFocusIs()
    {
        QFETCH(QString, where);
        QFETCH(int, key);
        // Maps the row's name to the widget that receives the key or the click.
        QWidget* target = where == u"Edit1" ? static_cast<QWidget*>(Form1->Edit1)
            : where == u"ListBox1"          ? static_cast<QWidget*>(Form1->ListBox1)
                                            : static_cast<QWidget*>(Form1->Button1);
        // Only typed, not confirmed, so the key or click below is the only thing that can run the
        // line.
        ConsoleFixture::type(Form1->Edit1, QStringLiteral("pozx"));
        if (key)
            QTest::keyClick(target, Qt::Key(key));
        else
            QTest::mouseClick(target, Qt::LeftButton);
        // Exactly two lines prove "pozx" ran once. Running it twice would leave four.
        QCOMPARE(console->screen(), (QStringList { "Pozycja X żółwia:", "0" }));
        QCOMPARE(Form1->Edit1->text(), QString());
        // Running the line must not take the default role from the button, or later Enter presses
        // would stop reaching it.
        QVERIFY(Form1->Button1->isDefault());
    }

    // A pasted line is taken whole, however long.
    void aLongLineIsTakenWhole()
    {
        // Appends numbers and spaces until the line reaches 100000 characters, which tests that
        // neither the input field nor the interpreter cuts it short.
        QString line;
        for (int i = 0; line.size() < 100'000; ++i)
            line += QStringLiteral("%1 ").arg(i);
        // "pisz" leaves a question open, so the pasted line is taken as its answer and comes back
        // unchanged as the last screen line.
        console->enter(QStringLiteral("pisz"));
        QGuiApplication::clipboard()->setText(line);
        Form1->Edit1->paste();
        // Checks that the paste kept every character before Enter is pressed, so a shortened
        // result below can only come from running.
        QCOMPARE(Form1->Edit1->text().size(), line.size());
        QTest::keyClick(Form1->Edit1, Qt::Key_Return);
        QCOMPARE(console->screen().constLast(), line);
    }

    // Up and Down walk through the lines typed, as in a shell; the line being typed waits.
    void upAndDownRecallTheLinesTyped()
    {
        // A line repeated at once and an empty line are not kept.
        console->enterAll({ "pozx", "pozx", "", "pw", "90", "np", "50" });
        // The half-typed "poz" is kept aside and returns when Down goes past the newest entry.
        ConsoleFixture::type(Form1->Edit1, QStringLiteral("poz"));
        const auto press = [](Qt::Key key) {
            QTest::keyClick(Form1->Edit1, key);
            return Form1->Edit1->text();
        };
        QStringList walk;
        for (const Qt::Key key : { Qt::Key_Up, Qt::Key_Up, Qt::Key_Up, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down,
                 Qt::Key_Down, Qt::Key_Down })
            walk << press(key);
        // The kept history is pozx, pw, 90, np, 50. Up walks 50, np, 90. Down returns np, 50, then
        // the typed "poz", and stays there.
        QCOMPARE(walk, (QStringList { "50", "np", "90", "np", "50", "poz", "poz", "poz" }));
        // Ten presses overshoot the five kept lines. Up stops at the oldest entry instead of
        // wrapping.
        for (int i = 0; i < 10; ++i)
            press(Qt::Key_Up);
        QCOMPARE(Form1->Edit1->text(), QStringLiteral("pozx")); // the oldest line stays

        // A recalled line runs as typed, and the walk starts again from an empty line.
        QTest::keyClick(Form1->Edit1, Qt::Key_Return);
        // The recalled "pozx" answers 50, the X reached after heading 90 and 50 steps.
        QCOMPARE(console->screen().mid(console->screen().size() - 2), (QStringList { "Pozycja X żółwia:", "50" }));
        // The run line was added as the newest entry, so Up now gives pozx before 50, while Down
        // from the fresh line gives nothing.
        QCOMPARE(press(Qt::Key_Down), QString());
        QCOMPARE(press(Qt::Key_Up), QStringLiteral("pozx"));
        QCOMPARE(press(Qt::Key_Up), QStringLiteral("50"));
    }

    void pendingStateOutlivesOtherEvents()
    {
        // "np" opens the step-length question. A timer tick and Nowy1Click in between must leave
        // it open, so the next line "5" still becomes the step.
        console->enter(QStringLiteral("np"));
        Form1->Timer1Timer();
        Form1->Nowy1Click();
        QCOMPARE(Form1->PendingState, pending::stepLength);
        console->enter(QStringLiteral("5"));
        QCOMPARE(Form1->PendingState, pending::none);
        QCOMPARE(Form1->Zolw1->Krok(), 5);
    }

    void cursorTable_data()
    {
        // Only the exact strings 1, 2, 12 and 22 change the cursor, and in these rows the result
        // is 1 minus the number, so "12" gives -11. Zero, 23, a leading blank or zero, and a "$"
        // prefix leave the -4 set beforehand.
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("cursor");
        QTest::newRow("1: default") << "1" << 0;
        QTest::newRow("2: none") << "2" << -1;
        QTest::newRow("12: hourglass") << "12" << -11;
        QTest::newRow("22: hand") << "22" << -21;
        QTest::newRow("23: out of range") << "23" << -4;
        QTest::newRow("0") << "0" << -4;
        QTest::newRow("blank then 1") << " 1" << -4;
        QTest::newRow("leading zero") << "01" << -4;
        QTest::newRow("hex") << "$1" << -4;
    }
    void cursorTable()
    {
        QFETCH(QString, line);
        QFETCH(int, cursor);
        platform::setScreenCursor(-4); // a known shape that the failing lines must leave alone
        console->enterAll({ QStringLiteral("kursor"), line });
        QCOMPARE(platform::screenCursor(), cursor);
        // The message repeats the line as typed even when it was refused, and the question closes
        // either way.
        QCOMPARE(console->screen().constLast(), QStringLiteral("Wybrano kursor o numerze:") + line);
        QCOMPARE(Form1->PendingState, pending::none);
    }

    void forwardDrawsAlongTheTopRow()
    {
        // Heading 90 and 100 steps blacken x 0..99 on row 0. Pixel 100 and row 1 stay white, on an
        // 801 by 417 canvas.
        console->enterAll({ "pw", "90", "np", "100" });
        const QImage& canvas = Form1->Zolw1->picture().image();
        QCOMPARE(canvas.size(), QSize(801, 417));
        for (int x = 0; x < 100; ++x)
            QCOMPARE(canvas.pixel(x, 0), QColor(Qt::black).rgb());
        QCOMPARE(canvas.pixel(100, 0), QColor(Qt::white).rgb());
        QCOMPARE(canvas.pixel(50, 1), QColor(Qt::white).rgb());
        QCOMPARE(turtle(), QStringLiteral("100 0 90 100"));
    }

    void penUpMovesWithoutDrawing()
    {
        // From 10 10, with "pod" in force, 30 steps reach 40 10 and leave x 20 white. After "opu",
        // the next 30 steps blacken x 50.
        console->enterAll({ "nowexy", "10", "10", "pw", "90", "pod", "np", "30" });
        QCOMPARE(turtle(), QStringLiteral("40 10 90 30"));
        const QImage blank = Form1->Zolw1->picture().image();
        QCOMPARE(blank.pixel(20, 10), QColor(Qt::white).rgb());
        console->enterAll({ "opu", "np", "30" });
        QCOMPARE(Form1->Zolw1->picture().image().pixel(50, 10), QColor(Qt::black).rgb());
    }

    // A typed name of an icon or a metafile loads all the same, and then every step fails; the
    // failed step keeps the new step length and leaves the question open.
    void stepOnAnIconOrMetafileFails_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::newRow("icon") << "t.ico";
        QTest::newRow("metafile") << "t.emf";
    }
    void stepOnAnIconOrMetafileFails()
    {
        QFETCH(QString, fileName);
        QTemporaryDir dir;
        const QString picture = dir.filePath(fileName);
        // Writing an icon needs an installed image plugin, so this row is skipped when saving
        // fails. The metafile comes from the support helper's bytes.
        if (fileName.endsWith(QStringLiteral(".ico"))) {
            QImage image(16, 16, QImage::Format_ARGB32);
            image.fill(Qt::green);
            if (!image.save(picture, "ICO"))
                QSKIP("no icon writer installed");
        } else {
            QFile file(picture);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(testing::enhancedMetafile(0, 0, 99, 99));
        }
        console->dialogs.answerFile(picture);
        console->enterAll({ "ładek", "np", "25" });
        // A single error for the whole row shows the load itself reported nothing. Only the step
        // failed.
        QCOMPARE(console->dialogs.errors(),
            QStringList { QStringLiteral("Can only modify an image if it contains a bitmap.") });
        QCOMPARE(Form1->PendingState, pending::stepLength);
        QCOMPARE(Form1->Zolw1->Krok(), 25);
        QCOMPARE(turtle(), QStringLiteral("0 0 180 25"));
        // The prompt is the only screen line. The failed step neither echoes nor reports anything
        // on the screen.
        QCOMPARE(console->screen(), QStringList { QStringLiteral("Podaj parametr:") });
    }

    void foldersAreCreatedCheckedAndRemoved()
    {
        QTemporaryDir root;
        const QString folder = root.filePath(QStringLiteral("gry"));
        console->enterAll({ "nowy folder", folder, "sprawdzfolder", folder });
        QVERIFY(QFileInfo(folder).isDir());
        QFile(QDir(folder).filePath("x")).open(QIODevice::WriteOnly);
        // Removing a folder that is not empty fails unnoticed.
        console->enterAll({ "usuń folder", folder });
        QVERIFY(QFileInfo(folder).isDir());
        QFile::remove(QDir(folder).filePath("x"));
        console->enterAll({ "usuń folder", folder, "sprawdzfolder", folder });
        QVERIFY(!QFileInfo(folder).exists());
        // Creating below a missing folder fails unnoticed too.
        console->enterAll({ "nowy folder", root.filePath("a/b") });
        QVERIFY(!QFileInfo(root.filePath("a")).exists());

        // Success lines appear even for the removal that left the folder in place and for the
        // nested creation that never happened. That is why the checks above look at the file
        // system.
        QCOMPARE(console->screen(),
            (QStringList { "Podaj parametr:", "Został utworzony folder:" + folder,
                "Podaj ścieżkę:", "Taki katalog istnieje!", "Podaj parametr:", "Usunięto katalog:" + folder,
                "Podaj parametr:", "Usunięto katalog:" + folder, "Podaj ścieżkę:", "Taki katalog nie istnieje!",
                "Podaj parametr:", "Został utworzony folder:" + root.filePath("a/b") }));
        QVERIFY(console->dialogs.errors().isEmpty());
    }

    void mediaFilesArePlayedByKind()
    {
        QTemporaryDir dir;
        // A minimal RIFF file: eight header bytes, the four-byte form tag, then sixteen zero
        // bytes. The tag alone separates video from sound here.
        auto write = [&](const QString& name, const QByteArray& form) {
            QFile file(dir.filePath(name));
            file.open(QIODevice::WriteOnly);
            file.write(QByteArray("RIFF\0\0\0\0", 8) + form + QByteArray(16, '\0'));
            return file.fileName();
        };
        const QString video = write("start.avi", "AVI ");
        const QString sound = write("start.wav", "WAVE");

        // A sound given as a video fails, and the same question is asked again; so does a video
        // the player cannot decode.
        console->enterAll({ "wideo", sound });
        QCOMPARE(Form1->PendingState, pending::videoFile);
        QCOMPARE(console->dialogs.errors().size(), 1);
        // A scripted load failure makes even the real video fail with the player's own message, so
        // nothing is recorded as played and the question stays open.
        console->media.loadFailure = QStringLiteral("Could not demultiplex stream.");
        console->enter(video);
        QCOMPARE(Form1->PendingState, pending::videoFile);
        QCOMPARE(console->dialogs.errors().constLast(), QStringLiteral("Could not demultiplex stream."));
        QVERIFY(console->media.played.isEmpty());
        console->media.loadFailure.clear();
        // With the failure cleared, the still-open question takes the video, then "grajplik" plays
        // the sound. Each file gets the device type matching its tag.
        console->enterAll({ video, "grajplik", sound });
        QCOMPARE(Form1->PendingState, pending::none);
        QCOMPARE(console->media.played.size(), 2);
        QCOMPARE(console->media.played[0].type, platform::MediaDeviceType::AviVideo);
        QCOMPARE(console->media.played[0].fileName, video);
        QCOMPARE(console->media.played[1].type, platform::MediaDeviceType::WaveAudio);
        // Only prompts and success lines reach the screen. The two failed attempts added nothing.
        QCOMPARE(console->screen(),
            (QStringList { "Podaj nazwę pliku:", "Został odegrany plik:" + video,
                "Podaj ścieżkę:", "Został odegrany plik:" + sound }));
    }

    void changeTurtle_data()
    {
        QTest::addColumn<QString>("fileName"); // empty: cancelled
        QTest::addColumn<bool>("changed");
        QTest::addColumn<int>("errors");
        // Only the .bmp row changes the turtle. The .png and .txt names are refused with one
        // "Unknown picture file extension" error each.
        QTest::newRow("cancelled") << "" << false << 0;
        QTest::newRow("bitmap") << "zolw.bmp" << true << 0;
        QTest::newRow("PNG") << "zolw.png" << false << 1;
        QTest::newRow("unknown extension") << "turtle.txt" << false << 1;
    }
    void changeTurtle()
    {
        QFETCH(QString, fileName);
        QFETCH(bool, changed);
        QFETCH(int, errors);
        QTemporaryDir dir;
        QString chosen;
        if (changed) {
            chosen = dir.filePath(fileName);
            QImage look(30, 20, QImage::Format_RGB32);
            look.fill(Qt::green);
            QVERIFY(look.save(chosen));
        } else if (!fileName.isEmpty()) {
            chosen = dir.filePath(fileName);
            // An empty file is enough for the refused rows, since their error names only the
            // extension.
            QFile(chosen).open(QIODevice::WriteOnly);
        }
        if (!chosen.isEmpty())
            console->dialogs.answerFile(chosen);
        const QSize before = Form1->Image2->size();

        console->enter(QStringLiteral("zmieńżółwia"));

        QCOMPARE(console->dialogs.count(testing::ShownDialog::Kind::OpenPicture), 1);
        QCOMPARE(console->dialogs.shown().constFirst().fileOptions.filter, QStringLiteral("Bitmaps (*.bmp)|*.bmp"));
        QCOMPARE(console->dialogs.errors().size(), errors);
        // Unchanged rows compare each image with itself, so only the bitmap row pins the four
        // turtle images to 30 by 20.
        for (platform::PictureControl* image : { Form1->Image2, Form1->Image3, Form1->Image4, Form1->Image5 })
            QCOMPARE(image->size(), changed ? QSize(30, 20) : image->size());
        if (changed)
            QCOMPARE(console->screen(), (QStringList { "Zmieniono postać żółwia na plik:" + chosen, "zmieńżółwia" }));
        else if (errors == 0)
            QCOMPARE(console->screen(), QStringList { "zmieńżółwia" });
        else {
            // The row stops at the failed load: no message, no echo, the line stays typed.
            QVERIFY(console->screen().isEmpty());
            QCOMPARE(Form1->Edit1->text(), QStringLiteral("zmieńżółwia"));
            QCOMPARE(Form1->Image2->size(), before);
            QCOMPARE(console->dialogs.errors().constFirst(),
                QStringLiteral("Unknown picture file extension (.%1)").arg(QFileInfo(fileName).suffix()));
        }
    }

    void loadScreenReplacesTheDrawing()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("tlo.bmp"));
        QImage picture(50, 40, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        QVERIFY(picture.save(file, "BMP"));
        // "np 10" leaves two screen lines, so a count of 2 after "ładek" shows it added nothing.
        console->enterAll({ "np", "10" });
        console->dialogs.answerFile(file);
        console->enter(QStringLiteral("ładek"));
        // The canvas takes the loaded picture's 50 by 40 size instead of keeping its own.
        QCOMPARE(Form1->Zolw1->picture().image().size(), QSize(50, 40));
        QCOMPARE(Form1->Edit1->text(), QString());
        QCOMPARE(console->screen().size(), 2); // nothing appended by ładek
        console->enter(QStringLiteral("ładek")); // cancelled: the picture stays
        QCOMPARE(Form1->Zolw1->picture().image().size(), QSize(50, 40));
    }

    void canvasTextStandsAtTheTurtle()
    {
        // Label6 is placed at the turtle's position, 120 80. The second row moves the turtle to
        // the largest int X and still expects the new text.
        console->enterAll({ "nowexy", "120", "80", "pisztekst", "Ala ma kota" });
        QVERIFY(Form1->Label6->isVisibleTo(Form1));
        QCOMPARE(Form1->Label6->text(), QStringLiteral("Ala ma kota"));
        QCOMPARE(Form1->Label6->pos(), QPoint(120, 80));
        console->enterAll({ "nowexy", "2147483647", "5", "pisztekst", "daleko" });
        QCOMPARE(Form1->Label6->text(), QStringLiteral("daleko"));
        console->enter(QStringLiteral("cs"));
        QVERIFY(!Form1->Label6->isVisibleTo(Form1));
    }

    // Whatever the user types is shown as typed, markup included.
    void canvasTextShowsMarkupAsTyped_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("tags") << "<b>x</b>";
        QTest::newRow("ampersand and angle") << "<i>Ala & kot</i> < pies";
    }
    void canvasTextShowsMarkupAsTyped()
    {
        QFETCH(QString, text);
        console->enterAll({ "pisztekst", text });
        QCOMPARE(Form1->Label6->text(), text);
        // The text is shown as plain characters, and the label is at least as wide as their
        // advance, so nothing is cut off.
        QVERIFY(Form1->Label6->width() >= Form1->Label6->fontMetrics().horizontalAdvance(text));
    }

    void fontAndColourReachTheCanvasText()
    {
        // The scripted font reaches Label6 at once, with the font's colour becoming the text
        // colour. The background colour waits for a tick.
        QFont chosen = QApplication::font();
        chosen.setPixelSize(20);
        chosen.setItalic(true);
        console->dialogs.answerFont(platform::FontChoice { chosen, Qt::darkGreen });
        console->dialogs.answerColor(QColor(Qt::yellow));
        console->enterAll({ "uptż", "tło" });
        QCOMPARE(console->screen(), QStringList { "uptż" });
        QCOMPARE(Form1->Label6->font().pixelSize(), 20);
        QVERIFY(Form1->Label6->font().italic());
        QCOMPARE(Form1->Label6->palette().color(QPalette::WindowText), QColor(Qt::darkGreen));

        // The colour arrives with the next tick, on the window and on the text.
        QCOMPARE(Form1->clientArea()->palette().color(QPalette::Window), QColor(Qt::white));
        // Calls the tick handler directly instead of waiting for the timer.
        Form1->Timer1Timer();
        QCOMPARE(Form1->clientArea()->palette().color(QPalette::Window), QColor(Qt::yellow));
        QCOMPARE(Form1->Label6->palette().color(QPalette::Window), QColor(Qt::yellow));

        // Cancelled dialogs keep the earlier choice.
        console->enterAll({ "uptż", "tło" });
        Form1->Timer1Timer();
        QCOMPARE(Form1->Label6->font().pixelSize(), 20);
        QCOMPARE(Form1->clientArea()->palette().color(QPalette::Window), QColor(Qt::yellow));
    }

    void servicesAreCalled()
    {
        const QDateTime moment(QDate(2024, 3, 5), QTime(7, 8, 9));
        // A fixed clock makes the texts predictable. The screen must match the platform's own date
        // and time formatting, and the "5" and "09" checks confirm the fixed moment was used.
        platform::setFixedDateTime(moment);
        console->enterAll({ "beep", "wychodz", "data", "czas" });
        // Beep and log-off reach the fixture's recorders once each. The screen shows only "beep"
        // and "Zamykanie systemu..." for them.
        QCOMPARE(console->beep.beeps, 1);
        QCOMPARE(console->session.logOffRequests, 1);
        QCOMPARE(console->screen(),
            (QStringList { "beep", "Zamykanie systemu...", platform::todayText(), platform::timeOfDayText() }));
        QVERIFY(console->screen().at(2).contains(QStringLiteral("5")));
        QVERIFY(console->screen().at(3).contains(QStringLiteral("09")));
    }

    void companionWindowsAreShown_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("window");
        QTest::newRow("tekst") << "tekst"
                               << "Form4";
        QTest::newRow("spis") << "spis"
                              << "Form3";
        QTest::newRow("QW") << "QW"
                            << "AboutBox";
    }
    void companionWindowsAreShown()
    {
        QFETCH(QString, line);
        QFETCH(QString, window);
        // Each line must show its own window and leave the other two hidden.
        const QHash<QString, QWidget*> windows { { "Form3", Form3 }, { "Form4", Form4 }, { "AboutBox", AboutBox } };
        console->enter(line);
        for (auto it = windows.cbegin(); it != windows.cend(); ++it)
            QCOMPARE(it.value()->isVisible(), it.key() == window);
        QVERIFY(Form1->Edit1->text().isEmpty());
    }

    void nowexymyszTakesThePointerOverTheCanvas()
    {
        // Mouse moves update CanvasMouseX and CanvasMouseY only on a shown window, and QTRY waits
        // for the event to arrive.
        Form1->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form1));
        QTest::mouseMove(Form1->Zolw1, QPoint(123, 45));
        QTRY_COMPARE(Form1->CanvasMouseX, 123);
        QCOMPARE(Form1->CanvasMouseY, 45);
        console->enter(QStringLiteral("nowexymysz"));
        QCOMPARE(turtle(), QStringLiteral("123 45 180 10"));
        QCOMPARE(console->screen(), QStringList { "nowexymysz" });
    }

    // Over a control the window itself must not see the pointer.
    void formPointerOnlyOverTheBareSurface()
    {
        // A known geometry puts 900 30 on the bare client area, not over a control.
        Form1->setWindowState(Qt::WindowNoState);
        Form1->setGeometry(0, 0, 1000, 700);
        Form1->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form1));
        QWidget* client = Form1->clientArea();
        QTest::mouseMove(client, QPoint(900, 30));
        QTRY_COMPARE(Form1->FormMouseX, 900);
        QCOMPARE(Form1->FormMouseY, 30);
        // Moving over the canvas and then Label1 must leave FormMouseX at 900. The short wait
        // gives those events time to arrive first.
        QTest::mouseMove(client, QPoint(300, 200)); // over the canvas
        QTest::mouseMove(client, Form1->Label1->geometry().center());
        QTest::qWait(20);
        QCOMPARE(Form1->FormMouseX, 900);
        // "poz myszy" prints the last bare-surface position, 900 and 30.
        console->enter(QStringLiteral("poz myszy"));
        QCOMPARE(console->screen(), (QStringList { "Pozycja myszy na ekranie:", "X:", "900", "Y:", "30" }));
    }
};

QTEST_MAIN(TestKavrinoInterpreter)
#include "tst_kavrino_interpreter.moc"
