// A console without a window for the interpreter's tests: the text screen and the input line as
// plain text, a real turtle on an image the size of the canvas, the real media player on the
// recording output, and a record of every dialog, window, folder and session call, with scripted
// answers for the dialogs.
#pragma once

#include "kavrino/console/Console.h"
#include "kavrino/console/Turtle.h"
#include "support/RecordingServices.h"

#include <QImage>
#include <QList>
#include <QSet>
#include <QStringList>

namespace testing {

class RecordingConsole : public kavrino::Console {
public:
    RecordingConsole() { canvas.fill(Qt::white); }

    // What the text screen and the input line hold.
    QStringList screen;
    QString input;

    kavrino::Turtle zolw;
    QImage canvas { 801, 417, QImage::Format_RGB32 };
    bool turtleHidden = false;
    QString canvasText;
    bool canvasTextShown = false;
    QPoint windowPointer;
    QPoint canvasPointer;

    // Answers of the open picture dialogs still to come; an empty one, or none: cancelled.
    QStringList pictureAnswers;
    bool printerAnswer = false;
    // What the dialogs and the commands did, in order, as "what:detail".
    QStringList calls;
    QList<kavrino::CompanionWindow> windows;
    QSet<QString> folders;
    RecordingMediaOutput media;
    platform::MediaPlayer player;
    int clearingInterval = 0; // 0: off

    void append(const QString& text) override { screen << text; }
    void clearTextScreen() override { screen.clear(); }
    void clearInput() override { input.clear(); }

    kavrino::Turtle& turtle() override { return zolw; }
    void stepTurtle() override { zolw.step(canvas, canvas.size()); }
    void setTurtleHidden(bool hidden) override { turtleHidden = hidden; }
    void clearCanvas() override
    {
        canvas.fill(Qt::white);
        canvasTextShown = false;
    }
    void showCanvasText(const QString& text) override
    {
        canvasText = text;
        canvasTextShown = true;
    }
    QPoint pointerOnWindow() const override { return windowPointer; }
    QPoint pointerOnCanvas() const override { return canvasPointer; }

    std::optional<QString> choosePictureToOpen() override
    {
        calls << QStringLiteral("open picture");
        const QString answer = pictureAnswers.isEmpty() ? QString() : pictureAnswers.takeFirst();
        if (answer.isEmpty())
            return std::nullopt;
        return answer;
    }
    void loadCanvas(const QString& fileName) override { calls << QStringLiteral("canvas:") + fileName; }
    void loadTurtlePictures(const QString& fileName) override { calls << QStringLiteral("turtle:") + fileName; }
    void chooseCanvasTextFont() override { calls << QStringLiteral("font"); }
    void chooseBackground() override { calls << QStringLiteral("colour"); }
    void showWindow(kavrino::CompanionWindow window) override { windows << window; }

    void play(platform::MediaDeviceType type, const QString& fileName) override
    {
        player.setDeviceType(type);
        player.setFileName(fileName);
        player.open();
        player.play();
    }
    void createFolder(const QString& path) override { folders.insert(path); }
    void removeFolder(const QString& path) override { folders.remove(path); }
    bool folderExists(const QString& path) const override { return folders.contains(path); }
    bool choosePrinter() override
    {
        calls << QStringLiteral("printer");
        return printerAnswer;
    }
    void printCanvas() override { calls << QStringLiteral("print"); }

    void startTimedClearing(int interval) override { clearingInterval = interval; }
    void stopTimedClearing() override { clearingInterval = 0; }

    void beep() override { calls << QStringLiteral("beep"); }
    void logOff() override { calls << QStringLiteral("log off"); }
    void quit() override { calls << QStringLiteral("quit"); }
};

} // namespace testing
