/*
 * Builds and runs the console's main window: the constructor lays out a turtle canvas above a grey
 * panel with the text list, the input line and its button, adds the menus, timers and dialogs,
 * connects every handler and finally writes the greeting. A confirmed line goes through
 * Button1Click to the history, the program runner and the interpreter, which acts back on the
 * window through the Console overrides below. Timer1Timer reconciles the window with shared state
 * each tick: the colour ColorDialog1 holds, TurtleHidden, the turtle's heading and position, and
 * the caption. The mouse handlers write the pointer fields that pointerOnWindow and
 * pointerOnCanvas read back.
 */
#include "kavrino/Unit1.h"

#include "kavrino/ConsoleAccessibility.h"
#include "kavrino/ConsoleTables.h"
#include "kavrino/TurtlePictures.h"
#include "kavrino/Unit2.h"
#include "kavrino/Unit3.h"
#include "kavrino/Unit4.h"
#include "kavrino/Unit5.h"
#include "platform/Application.h"
#include "platform/ErrorReport.h"
#include "platform/Fonts.h"
#include "platform/Forms.h"
#include "platform/WindowCaption.h"
#include "platform/system/Beep.h"
#include "platform/system/Clock.h"
#include "platform/system/Directories.h"
#include "platform/system/Printer.h"
#include "platform/system/Session.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <limits>

// Starts null; nothing in this file assigns it.
TForm1* Form1 = nullptr;

namespace {

// Used as the fixed window title and as the text nextCaption animates on each Timer1 tick.
const QString formCaption = QStringLiteral("Kavrino");
// A "description|pattern" pair, given to both picture dialogs.
const QString pictureFilter = QStringLiteral("Bitmaps (*.bmp)|*.bmp");
// Shared by the panel backdrop and the panel labels, so the labels blend into the panel.
const QColor silver(192, 192, 192);

// The window's own surface. It reports the pointer only where no control lies above it, since a
// control takes the pointer for itself, and it hands Enter to the default button wherever the
// focused control leaves it, as a dialog's default button takes it.
class ClientArea : public QWidget {
public:
    explicit ClientArea(std::function<void(Qt::KeyboardModifiers, int, int)> onMove)
        : onMove_(std::move(onMove))
    {
        // Tracking is on so moves are reported without a button held.
        setMouseTracking(true);
        // The palette's Window colour is painted only with autofill on, and setBackground relies
        // on that.
        setAutoFillBackground(true);
    }

    void setDefaultButton(QPushButton* button) { defaultButton_ = button; }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // Both the main Return key and the keypad Enter count.
        const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        // With no enabled default button, the base handler ignores the key and it goes on to the
        // parent.
        if (enter && defaultButton_ && defaultButton_->isEnabled()) {
            defaultButton_->click();
            return;
        }
        QWidget::keyPressEvent(event);
    }

    void mouseMoveEvent(QMouseEvent* event) override
    {
        // The position is in this widget's coordinates, rounded to whole pixels.
        const QPoint p = event->position().toPoint();
        // Over any control the move is dropped, so FormMouseX and FormMouseY keep the last
        // position seen on the bare surface.
        if (!childAt(p))
            platform::runGuarded([&] { onMove_(event->modifiers(), p.x(), p.y()); });
    }

private:
    std::function<void(Qt::KeyboardModifiers, int, int)> onMove_;
    QPushButton* defaultButton_ = nullptr;
};

// Widgets cannot stand at any 32-bit position; far-off positions stay far off.
int widgetCoordinate(std::int32_t value)
{
    // 2^24 = 16777216; an X of 2000000000 is placed at 16777216, still far beyond any screen.
    constexpr std::int32_t limit = 1 << 24;
    return std::clamp(value, -limit, limit);
}

// Autosize makes the control take the picture's own size.
platform::PictureControl* makeTurtlePicture(QWidget* parent, int left, int top, QImage picture)
{
    auto* image = new platform::PictureControl(parent);
    image->setAutoSize(true);
    image->setBitmap(std::move(picture));
    image->move(left, top);
    return image;
}

platform::Label* makePanelLabel(QWidget* parent, const QString& text, int left, int top)
{
    auto* label = new platform::Label(text, parent);
    label->setTextColor(Qt::red);
    label->setBackground(silver);
    label->move(left, top);
    return label;
}

} // namespace

TForm1::TForm1(QWidget* parent)
    : QMainWindow(parent)
{
    setWindowTitle(formCaption);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
        | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFont(platform::fontWithPixelHeight(QStringLiteral("MS Sans Serif"), 11));

    // The callback feeds FormMouseMove, whose fields pointerOnWindow reports.
    setCentralWidget(
        new ClientArea([this](Qt::KeyboardModifiers modifiers, int x, int y) { FormMouseMove(modifiers, x, y); }));
    // White before any component exists; ColorDialog1 also starts white, so the timer keeps it.
    setBackground(Qt::white);

    // connectHandlers needs both the components and the menu actions, so it runs after both; the
    // program runner and the accessible description need the finished window.
    createComponents();
    createMenu();
    connectHandlers();
    // eventFilter and Timer1Timer dereference programs_ without a null check, so it is made here,
    // in the constructor.
    programs_ = new kavrino::ConsolePrograms(*this);
    kavrino::describeMainWindow(*this);
    describeTurtle();

    move(219, 138);
    // The menu bar's height is added so the client area itself is 536 by 323.
    resize(536, 323 + menuBar()->sizeHint().height());
    // Without a window manager the maximised state is only a wish, so the size is set as well.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
    setWindowState(Qt::WindowMaximized);

    // Runs last, once ListBox1 exists to take the greeting.
    FormCreate();
}

TForm1::~TForm1()
{
    // The player is closed here; the dialogs were made without a parent, so they are deleted by
    // hand, while parented widgets and timers go with the window.
    MediaPlayer1->close();
    delete ColorDialog1;
    delete OpenPictureDialog1;
    delete SavePictureDialog1;
    delete FontDialog1;
    delete PrintDialog1;
}

void TForm1::createComponents()
{
    // The ClientArea set in the constructor; the cast to it further down relies on this.
    QWidget* client = clientArea();

    // The grey backdrop of the lower panel, shown unscaled.
    Image1 = new platform::PictureControl(client);
    Image1->setGeometry(-8, 416, 825, 145);
    QImage backdrop(871, 143, QImage::Format_RGB32);
    backdrop.fill(silver);
    Image1->setBitmap(std::move(backdrop));

    // Labels stacked 16 pixels apart in the panel's right column; Label2 starts empty.
    Label1 = makePanelLabel(client, QStringLiteral("Kavrino"), 704, 424);
    Label2 = makePanelLabel(client, QString(), 704, 440);
    Label3 = makePanelLabel(client, QStringLiteral("Autor:"), 704, 456);
    Label4 = makePanelLabel(client, QStringLiteral("Kwintel"), 704, 472);
    Label5 = makePanelLabel(client, QStringLiteral("Time"), 704, 496);
    Label5->setFont(platform::fontWithPixelHeight(QStringLiteral("MS Sans Serif"), 13));
    Label5->setTextColor(Qt::blue);
    // Sized after the font change so the larger text fits; Timer2 replaces the text each second.
    Label5->adjustSize();

    // Made after the panel and its labels, so the canvas lies above them.
    Zolw1 = new TZolw(client);
    Zolw1->setGeometry(0, 0, 801, 417);
    Zolw1->setX(0);
    Zolw1->setY(0);

    // Made after the canvas so they lie above it; Timer1Timer moves all four to the turtle and
    // shows only the one for its heading.
    Image2 = makeTurtlePicture(client, 104, 64, kavrino::turtlePictureUp());
    Image3 = makeTurtlePicture(client, 160, 72, kavrino::turtlePictureRight());
    Image4 = makeTurtlePicture(client, 224, 72, kavrino::turtlePictureDown());
    Image5 = makeTurtlePicture(client, 272, 88, kavrino::turtlePictureLeft());

    // Hidden until showCanvasText places it at the turtle.
    Label6 = new platform::Label(QStringLiteral("Label6"), client);
    Label6->move(352, 48);
    Label6->hide();

    const QFont fixedsys = platform::fontWithPixelHeight(QStringLiteral("Fixedsys"), 16);
    Edit1 = new QLineEdit(client);
    Edit1->setGeometry(8, 528, 689, 23);
    Edit1->setFont(fixedsys);
    // Raises the line edit's default limit of 32767 characters.
    Edit1->setMaxLength(std::numeric_limits<int>::max()); // a pasted line is taken whole
    // Lets eventFilter see the arrow keys before the line edit moves its cursor.
    Edit1->installEventFilter(this);

    ListBox1 = new platform::ListBox(client);
    ListBox1->setGeometry(8, 416, 689, 105);
    ListBox1->setFont(fixedsys);
    ListBox1->setItemHeight(15);

    Button1 = new QPushButton(QStringLiteral("OK!"), client);
    Button1->setGeometry(704, 528, 89, 25);
    Button1->setAutoDefault(false);
    // A push button's default flag acts only inside a dialog, so ClientArea is told the button and
    // forwards Enter itself.
    Button1->setDefault(true);
    static_cast<ClientArea*>(client)->setDefaultButton(Button1);

    setTabOrder(Edit1, ListBox1);
    setTabOrder(ListBox1, Button1);
    Edit1->setFocus();

    MediaPlayer1 = new platform::MediaPlayer(this);
    // Only a starting type: play sets the type again on each call.
    MediaPlayer1->setDeviceType(platform::MediaDeviceType::AviVideo);

    Timer1 = new platform::Timer(this, 300, true);
    Timer2 = new platform::Timer(this, 1000, true);
    // Timer3 starts with false and is switched on only by startTimedClearing.
    Timer3 = new platform::Timer(this, 100000, false);

    // White, like the background, so the first Timer1 tick finds the colour equal and
    // setBackground returns at once.
    ColorDialog1 = new platform::ColorDialog(Qt::white);
    OpenPictureDialog1 = new platform::PictureFileDialog(
        platform::PictureFileDialog::Mode::Open, { QString(), pictureFilter, {}, {} });
    SavePictureDialog1 = new platform::PictureFileDialog(platform::PictureFileDialog::Mode::Save,
        { QString(), pictureFilter, QStringLiteral("bmp"), QStringLiteral("*.bmp") });
    FontDialog1
        = new platform::FontDialog({ platform::fontWithPixelHeight(QStringLiteral("MS Sans Serif"), 11), Qt::black });
    PrintDialog1 = new platform::PrintDialog;
}

void TForm1::createMenu()
{
    // The window's own menu bar, created on first use.
    MainMenu1 = menuBar();
    Plik1 = MainMenu1->addMenu(QStringLiteral("Plik"));
    Nowy1 = Plik1->addAction(QStringLiteral("Nowy"));
    Otwrz1 = Plik1->addAction(QStringLiteral("Otwórz"));
    Zapisz1 = Plik1->addAction(QStringLiteral("Zapisz"));
    // N1 is the print action.
    N1 = Plik1->addAction(QStringLiteral("Drukuj"));
    Plik1->addSeparator();
    Wyjcie2 = Plik1->addAction(QStringLiteral("Wyjście"));
    Pomoc1 = MainMenu1->addMenu(QStringLiteral("Pomoc"));
    Spisprocedur1 = Pomoc1->addAction(QStringLiteral("Spis procedur"));
    Oprogramie1 = Pomoc1->addAction(QStringLiteral("O programie"));
}

void TForm1::connectHandlers()
{
    using platform::connectGuarded;
    connectGuarded(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    // The canvas's own move signal feeds the pointer that pointerOnCanvas reports.
    connectGuarded(Zolw1, &TZolw::MouseMove, this, &TForm1::Zolw1MouseMove);
    connectGuarded(Timer1, &platform::Timer::tick, this, &TForm1::Timer1Timer);
    connectGuarded(Timer2, &platform::Timer::tick, this, &TForm1::Timer2Timer);
    connectGuarded(Timer3, &platform::Timer::tick, this, &TForm1::Timer3Timer);
    connectGuarded(Label3, &platform::Label::Click, this, &TForm1::Label3Click);
    connectGuarded(Label4, &platform::Label::Click, this, &TForm1::Label4Click);
    connectGuarded(Label5, &platform::Label::Click, this, &TForm1::Label5Click);
    connectGuarded(Nowy1, &QAction::triggered, this, &TForm1::Nowy1Click);
    connectGuarded(Otwrz1, &QAction::triggered, this, &TForm1::Otwrz1Click);
    connectGuarded(Zapisz1, &QAction::triggered, this, &TForm1::Zapisz1Click);
    connectGuarded(N1, &QAction::triggered, this, &TForm1::N1Click);
    connectGuarded(Wyjcie2, &QAction::triggered, this, &TForm1::Wyjcie2Click);
    connectGuarded(Spisprocedur1, &QAction::triggered, this, &TForm1::Spisprocedur1Click);
    connectGuarded(Oprogramie1, &QAction::triggered, this, &TForm1::Oprogramie1Click);
}

void TForm1::FormCreate()
{
    // Two greeting lines and an empty one, each announced like any appended line.
    append(QStringLiteral("Witaj w Kavrino!"));
    append(QStringLiteral("Autor: Kwintel"));
    append(QString());
}

void TForm1::FormMouseMove(Qt::KeyboardModifiers, int x, int y)
{
    // The modifiers are ignored; only the position is kept.
    FormMouseX = x;
    FormMouseY = y;
}

void TForm1::Zolw1MouseMove(Qt::KeyboardModifiers, int x, int y)
{
    CanvasMouseX = x;
    CanvasMouseY = y;
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Edit1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // While a program runs, the arrow keys are swallowed without recalling anything.
        if ((key == Qt::Key_Up || key == Qt::Key_Down) && programs_->run().isRunning())
            return true; // the program has the input line to itself
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            // Up passes the current text to the history; Down asks only for the next newer line.
            const std::optional<QString> recalled
                = key == Qt::Key_Up ? history_.older(Edit1->text()) : history_.newer();
            if (recalled)
                Edit1->setText(*recalled);
            // Consumed even when nothing was recalled, so the cursor never moves on these keys.
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::append(const QString& text)
{
    ListBox1->addItem(text);
    // Every line is also announced to assistive technology.
    kavrino::announceNewLine(*ListBox1, text);
}

void TForm1::clearInput()
{
    Edit1->clear();
}

void TForm1::setBackground(const QColor& color)
{
    QPalette colours = clientArea()->palette();
    // Timer1 calls this each tick; an unchanged colour leaves the palette untouched.
    if (colours.color(QPalette::Window) == color)
        return;
    colours.setColor(QPalette::Window, color);
    clientArea()->setPalette(colours);
}

// ---------------------------------------------------------------------------------------------
// Timers, labels and menus

void TForm1::Timer1Timer()
{
    // Read from the dialog each tick, so choosing a colour needs no other step.
    const QColor background = ColorDialog1->color();
    if (!Label6->autoFillBackground() || Label6->palette().color(QPalette::Window) != background)
        Label6->setBackground(background);

    // Only -90 and -180 are rewritten; for example -90 becomes 270 and shows Image5, while -45
    // stays as it is.
    if (Zolw1->Kat() == -90)
        Zolw1->setKat(270);
    if (Zolw1->Kat() == -180)
        Zolw1->setKat(180);

    if (!TurtleHidden) {
        platform::PictureControl* shown = nullptr;
        switch (Zolw1->Kat()) {
        case 180: shown = Image2; break;
        case 270: shown = Image5; break;
        case 0: shown = Image4; break;
        case 90: shown = Image3; break;
        default: break; // the picture of the last straight heading stays
        }
        // A heading such as 45 picks nothing, leaving the pictures as they were.
        if (shown)
            for (platform::PictureControl* image : turtlePictures())
                image->setVisible(image == shown);
    }

    // The pictures follow the turtle even while hidden, so showing them again needs no move.
    const QPoint turtle(widgetCoordinate(Zolw1->X()), widgetCoordinate(Zolw1->Y()));
    // Only pictures not already in place are moved.
    for (platform::PictureControl* image : turtlePictures())
        if (image->pos() != turtle)
            image->move(turtle);

    setBackground(background);

    // nextCaption advances CaptionTick; a nonempty progress text from the program runner replaces
    // the animated caption.
    const kavrino::CaptionStep step = kavrino::nextCaption(CaptionTick, formCaption);
    CaptionTick = step.tick;
    const QString progress = programs_->progressCaption();
    platform::setCaption(this, progress.isEmpty() ? step.caption : progress);
    describeTurtle(); // the heading may have been rewritten
}

void TForm1::Timer2Timer()
{
    Label5->setCaption(platform::timeOfDayText());
}

void TForm1::Timer3Timer()
{
    // Clears the text screen at each tick while startTimedClearing has the timer on.
    ListBox1->clear();
}

void TForm1::Label3Click()
{
    platform::showForm(AboutBox);
}

void TForm1::Label4Click()
{
    platform::showForm(AboutBox);
}

void TForm1::Label5Click()
{
    platform::showMessage(QStringLiteral("To jest aktualna godzina."));
}

void TForm1::Nowy1Click()
{
    // Clears through the interpreter, the same path a typed command takes.
    interpreter_.clearGraphicsScreen();
    describeTurtle();
}

void TForm1::Otwrz1Click()
{
    if (OpenPictureDialog1->execute())
        Zolw1->loadFromFile(OpenPictureDialog1->fileName());
}

void TForm1::Zapisz1Click()
{
    // The dialog runs first, so it appears even when the picture is empty and nothing is saved.
    if (SavePictureDialog1->execute() && !Zolw1->picture().isEmpty())
        Zolw1->saveToFile(SavePictureDialog1->fileName());
}

void TForm1::N1Click()
{
    if (!PrintDialog1->execute())
        return;
    // Printing starts only after the print dialog is confirmed, with OKBottomDlg shown first.
    platform::showForm(OKBottomDlg);
    printCanvas();
}

void TForm1::Wyjcie2Click()
{
    // Quits only on a yes answer.
    if (platform::dialogs().askYesNo(
            QStringLiteral("Confirm"), QStringLiteral("Czy napewno chcesz wyjść ?"), platform::MessageIcon::Question))
        platform::Application::terminate();
}

void TForm1::Spisprocedur1Click()
{
    platform::showForm(Form3);
}

void TForm1::Oprogramie1Click()
{
    platform::showForm(AboutBox);
}

void TForm1::printCanvas()
{
    // Always an 800 by 600 rectangle, kept in PrintRect.
    PrintRect = QRect(0, 0, 800, 600);
    platform::Printer& printer = platform::printer();
    printer.beginDoc(platform::Application::title());
    // Whatever its size, the picture fills the rectangle; an empty one leaves the page blank.
    printer.stretchDraw(PrintRect, Zolw1->picture().image());
    printer.endDoc();
}

void TForm1::placeTurtleText()
{
    // The text is placed at the turtle's clamped position, its top left corner on the turtle.
    Label6->move(widgetCoordinate(Zolw1->X()), widgetCoordinate(Zolw1->Y()));
    Label6->show();
}

// ---------------------------------------------------------------------------------------------
// The console the interpreter acts on

void TForm1::Button1Click()
{
    // The text is read once; the history and the program runner see the line before the
    // interpreter runs it.
    const QString line = Edit1->text();
    history_.confirm(line);
    programs_->confirmed(line);
    interpreter_.run(line);
    // The line may have moved the turtle, so a description is scheduled.
    describeTurtle();
}

void TForm1::describeTurtle()
{
    // Told once a turn of the event loop: a program run at once moves the turtle thousands of
    // times between two paints, and no reader follows more. Most lines leave the turtle where it
    // was, and only a change is worth a new text and an event.
    if (turtleDescriptionDue_)
        return;
    // Set before scheduling, so further calls in the same turn return early.
    turtleDescriptionDue_ = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared first, so a call made after this point schedules a new description.
        turtleDescriptionDue_ = false;
        // With the -1 start, a turtle at 10, 20 heading 90 with Pisak 1 differs and gets its first
        // description.
        const std::array<std::int32_t, 4> state { Zolw1->X(), Zolw1->Y(), Zolw1->Kat(), Zolw1->Pisak() };
        if (state == describedTurtle_)
            return;
        describedTurtle_ = state;
        Zolw1->setAccessibleDescription(kavrino::turtleDescription(*Zolw1));
    });
}

void TForm1::clearTextScreen()
{
    ListBox1->clear();
}

void TForm1::stepTurtle()
{
    Zolw1->StepForward();
}

void TForm1::setTurtleHidden(bool hidden)
{
    // Showing again only clears the flag; Timer1Timer does the rest.
    TurtleHidden = hidden;
    // Shown again, the turtle waits for the timer to pick the picture of its heading.
    if (hidden)
        for (platform::PictureControl* image : turtlePictures())
            image->hide();
}

void TForm1::clearCanvas()
{
    // The canvas text goes with the picture.
    Zolw1->clearPicture();
    Label6->hide();
}

void TForm1::showCanvasText(const QString& text)
{
    Label6->setCaption(text);
    placeTurtleText();
}

std::optional<QString> TForm1::choosePictureToOpen()
{
    // A cancelled dialog gives nullopt.
    if (!OpenPictureDialog1->execute())
        return std::nullopt;
    return OpenPictureDialog1->fileName();
}

void TForm1::loadCanvas(const QString& fileName)
{
    Zolw1->loadFromFile(fileName);
}

void TForm1::loadTurtlePictures(const QString& fileName)
{
    // One file becomes all four pictures.
    for (platform::PictureControl* image : turtlePictures())
        image->loadFromFile(fileName);
}

void TForm1::chooseCanvasTextFont()
{
    // Cancelling leaves font and colour as they were.
    if (!FontDialog1->execute())
        return;
    const platform::FontChoice& chosen = FontDialog1->font();
    Label6->setFont(chosen.font);
    Label6->setTextColor(chosen.color);
    Label6->adjustSize();
}

void TForm1::chooseBackground()
{
    ColorDialog1->execute(); // the timer applies whatever colour the dialog now holds
}

void TForm1::showWindow(kavrino::CompanionWindow window)
{
    using kavrino::CompanionWindow;
    // Each of the four windows maps to its form; any other value does nothing.
    switch (window) {
    case CompanionWindow::TextEditor: platform::showForm(Form4); break;
    case CompanionWindow::Reference: platform::showForm(Form3); break;
    case CompanionWindow::About: platform::showForm(AboutBox); break;
    case CompanionWindow::PrintProgress: platform::showForm(OKBottomDlg); break;
    }
}

void TForm1::play(platform::MediaDeviceType type, const QString& fileName)
{
    // The type is set before the file name and before opening.
    MediaPlayer1->setDeviceType(type);
    MediaPlayer1->setFileName(fileName);
    MediaPlayer1->open();
    MediaPlayer1->play();
}

void TForm1::createFolder(const QString& path)
{
    platform::createDirectory(path);
}

void TForm1::removeFolder(const QString& path)
{
    platform::removeDirectory(path);
}

bool TForm1::folderExists(const QString& path) const
{
    return platform::directoryExists(path);
}

bool TForm1::choosePrinter()
{
    return PrintDialog1->execute();
}

void TForm1::startTimedClearing(int interval)
{
    // The new interval is set before the timer starts.
    Timer3->setInterval(interval);
    Timer3->setEnabled(true);
}

void TForm1::stopTimedClearing()
{
    Timer3->setEnabled(false);
}

void TForm1::beep()
{
    platform::beep();
}

void TForm1::logOff()
{
    platform::session().requestLogOff();
}

void TForm1::quit()
{
    platform::Application::terminate();
}
