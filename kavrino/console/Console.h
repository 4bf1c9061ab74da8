// What the interpreter acts on, and nothing more: the text screen and the input line, the turtle
// and its canvas, the dialogs and the companion windows, media, folders, printing and the session.
// The main window implements it with its components; tests implement it with recording stand-ins.
#pragma once

#include "platform/system/MediaPlayer.h"

#include <QPoint>
#include <QString>
#include <optional>

namespace kavrino {

class Turtle;

// The windows a command word can bring up beside the console.
enum class CompanionWindow { TextEditor, Reference, About, PrintProgress };

class Console {
public:
    virtual ~Console() = default;

    // The text screen and the input line.
    virtual void append(const QString& text) = 0;
    virtual void clearTextScreen() = 0;
    virtual void clearInput() = 0;

    // The turtle and its canvas.
    virtual Turtle& turtle() = 0;
    virtual void stepTurtle() = 0;
    virtual void setTurtleHidden(bool hidden) = 0;
    // An empty canvas, with the canvas text taken away.
    virtual void clearCanvas() = 0;
    // The canvas text, shown where the turtle stands.
    virtual void showCanvasText(const QString& text) = 0;
    // Where the pointer was last seen over the bare window and over the canvas.
    virtual QPoint pointerOnWindow() const = 0;
    virtual QPoint pointerOnCanvas() const = 0;

    // The dialogs and pictures. A cancelled dialog gives nothing and changes nothing.
    virtual std::optional<QString> choosePictureToOpen() = 0;
    virtual void loadCanvas(const QString& fileName) = 0;
    virtual void loadTurtlePictures(const QString& fileName) = 0;
    virtual void chooseCanvasTextFont() = 0;
    // The colour reaches the window with its next tick.
    virtual void chooseBackground() = 0;
    virtual void showWindow(CompanionWindow window) = 0;

    // Media, folders and printing.
    virtual void play(platform::MediaDeviceType type, const QString& fileName) = 0;
    virtual void createFolder(const QString& path) = 0;
    virtual void removeFolder(const QString& path) = 0;
    virtual bool folderExists(const QString& path) const = 0;
    virtual bool choosePrinter() = 0;
    virtual void printCanvas() = 0;

    // The text screen cleared every `interval` milliseconds, or no longer.
    virtual void startTimedClearing(int interval) = 0;
    virtual void stopTimedClearing() = 0;

    // The session.
    virtual void beep() = 0;
    virtual void logOff() = 0;
    virtual void quit() = 0;
};

} // namespace kavrino
