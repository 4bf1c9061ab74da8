// The main window's programs: the lines confirmed in this run saved to a file, a file or the text
// editor's text run through the console as if typed, at the speed chosen in the menu, with the
// input line closed while a program runs and the caption telling which line runs.
#pragma once

#include "kavrino/console/ProgramRun.h"
#include "platform/Dialogs.h"

#include <QObject>
#include <QStringList>

class QAction;
class QMenu;
class TForm1;

namespace kavrino {

class ConsolePrograms : public QObject {
    Q_OBJECT
public:
    // Adds the items to the window's "Plik" menu, before "Wyjście".
    explicit ConsolePrograms(TForm1& form);

    QAction* saveCommands;
    QAction* runFile;
    QAction* runEditorText;
    QMenu* speedMenu;
    QAction* atOnce;
    QAction* slowly;
    QAction* stepByStep;
    QAction* nextLine;
    QAction* stopRun;

    ProgramRun& run() { return run_; }
    const ProgramRun& run() const { return run_; }

    // Every line the console was given, typed or run, in order.
    void confirmed(const QString& line) { confirmed_ << line; }
    const QStringList& confirmedLines() const { return confirmed_; }

    // Refuses a bad file with a ProgramFileError before anything runs.
    void runFileNamed(const QString& fileName);
    void runText(const QString& text);

    // "Kavrino – wiersz 3 z 40" while a program runs, empty otherwise.
    QString progressCaption() const;

private:
    void saveCommandsClick();
    void runFileClick();
    void runEditorTextClick();
    void setSpeed(RunSpeed speed);
    void runStarted();
    void runFinished();
    void showProgress();

    TForm1& form_;
    ProgramRun run_;
    QStringList confirmed_;
    platform::FileDialogOptions saveDialog_;
    platform::FileDialogOptions openDialog_;
};

} // namespace kavrino
