// TForm1, the console's main window: the turtle canvas above a grey panel with the text screen,
// the input line and its "OK!" button; the menus, the three timers and the pointer tracking; and
// Button1Click, which hands each confirmed line to the interpreter. The window is the console the
// interpreter acts on.
#pragma once

#include "kavrino/CommandHistory.h"
#include "kavrino/ConsolePrograms.h"
#include "kavrino/Zolw.h"
#include "kavrino/console/Interpreter.h"
#include "platform/controls/DialogComponents.h"
#include "platform/controls/Label.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/PictureControl.h"
#include "platform/system/MediaPlayer.h"
#include "platform/system/Timer.h"

#include <QAction>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QRect>
#include <array>
#include <cstdint>

class TForm1 : public QMainWindow, private kavrino::Console {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // Components, in creation order: later ones lie above earlier ones.
    platform::PictureControl* Image1;
    platform::Label* Label1;
    platform::Label* Label2;
    platform::Label* Label3;
    platform::Label* Label4;
    platform::Label* Label5;
    TZolw* Zolw1;
    platform::PictureControl* Image2; // heading 180
    platform::PictureControl* Image3; // heading 90
    platform::PictureControl* Image4; // heading 0
    platform::PictureControl* Image5; // heading 270
    platform::Label* Label6;
    QLineEdit* Edit1;
    platform::ListBox* ListBox1;
    QPushButton* Button1;
    platform::MediaPlayer* MediaPlayer1;
    platform::Timer* Timer1;
    platform::Timer* Timer2;
    platform::Timer* Timer3;
    platform::ColorDialog* ColorDialog1;
    platform::PictureFileDialog* OpenPictureDialog1;
    platform::PictureFileDialog* SavePictureDialog1;
    platform::FontDialog* FontDialog1;
    platform::PrintDialog* PrintDialog1;

    QMenuBar* MainMenu1;
    QMenu* Plik1;
    QAction* Nowy1;
    QAction* Otwrz1;
    QAction* Zapisz1;
    QAction* N1;
    QAction* Wyjcie2;
    QMenu* Pomoc1;
    QAction* Spisprocedur1;
    QAction* Oprogramie1;

    // Window state, one per program.
    std::int32_t PendingState = kavrino::pending::none;
    bool TurtleHidden = false;
    int FormMouseX = 0;
    int FormMouseY = 0;
    int CanvasMouseX = 0;
    int CanvasMouseY = 0;
    std::int32_t CaptionTick = 0;
    QRect PrintRect;

    // The client area, the window's own surface on which the components lie.
    QWidget* clientArea() const { return centralWidget(); }

    // Saving the lines typed, and running programs through the console.
    kavrino::ConsolePrograms& programs() const { return *programs_; }

public slots:
    void FormCreate();
    void FormMouseMove(Qt::KeyboardModifiers modifiers, int x, int y);
    void Zolw1MouseMove(Qt::KeyboardModifiers modifiers, int x, int y);
    void Button1Click();
    void Timer1Timer();
    void Timer2Timer();
    void Timer3Timer();
    void Label3Click();
    void Label4Click();
    void Label5Click();
    void Nowy1Click();
    void Otwrz1Click();
    void Zapisz1Click();
    void N1Click();
    void Wyjcie2Click();
    void Spisprocedur1Click();
    void Oprogramie1Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The lines typed so far, recalled with the arrow keys in the input line.
    kavrino::CommandHistory history_;
    kavrino::Interpreter interpreter_ { *this, PendingState };
    kavrino::ConsolePrograms* programs_ = nullptr;
    // X, Y, Kat and Pisak as the canvas last told them; none at first.
    std::array<std::int32_t, 4> describedTurtle_ { -1, -1, -1, -1 };
    bool turtleDescriptionDue_ = false;

    void createComponents();
    void createMenu();
    void connectHandlers();

    // The turtle's four pictures, one for each straight heading.
    std::array<platform::PictureControl*, 4> turtlePictures() const { return { Image2, Image3, Image4, Image5 }; }
    void placeTurtleText();
    // Tells assistive technology where the turtle is, soon after anything that may have moved it.
    void describeTurtle();
    void setBackground(const QColor& color);

    // The console the interpreter acts on.
    void append(const QString& text) override;
    void clearTextScreen() override;
    void clearInput() override;
    kavrino::Turtle& turtle() override { return *Zolw1; }
    void stepTurtle() override;
    void setTurtleHidden(bool hidden) override;
    void clearCanvas() override;
    void showCanvasText(const QString& text) override;
    QPoint pointerOnWindow() const override { return { FormMouseX, FormMouseY }; }
    QPoint pointerOnCanvas() const override { return { CanvasMouseX, CanvasMouseY }; }
    std::optional<QString> choosePictureToOpen() override;
    void loadCanvas(const QString& fileName) override;
    void loadTurtlePictures(const QString& fileName) override;
    void chooseCanvasTextFont() override;
    void chooseBackground() override;
    void showWindow(kavrino::CompanionWindow window) override;
    void play(platform::MediaDeviceType type, const QString& fileName) override;
    void createFolder(const QString& path) override;
    void removeFolder(const QString& path) override;
    bool folderExists(const QString& path) const override;
    bool choosePrinter() override;
    void printCanvas() override;
    void startTimedClearing(int interval) override;
    void stopTimedClearing() override;
    void beep() override;
    void logOff() override;
    void quit() override;
};

extern TForm1* Form1;
