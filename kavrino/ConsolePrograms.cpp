/*
 * Adds the menu items for saving and running programs to the main window, and owns the ProgramRun
 * that feeds a program's lines through the input line and "OK!" button. Each line a run delivers
 * is written into Edit1 and submitted with Button1Click under runGuarded. The run's started,
 * progressed and finished signals lock and unlock the input and keep the caption showing the
 * current line. The speed items and the F8/Escape actions act on the same run. Saving writes the
 * lines gathered through confirmed().
 */
#include "kavrino/ConsolePrograms.h"

#include "kavrino/Unit1.h"
#include "kavrino/Unit4.h"
#include "kavrino/console/ProgramFile.h"
#include "platform/ErrorReport.h"
#include "platform/WindowCaption.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QPlainTextEdit>

namespace kavrino {

namespace {

// The filter string lists alternating description and pattern pairs separated by '|'; "txt" is
// passed as the third field.
platform::FileDialogOptions programDialog(const QString& title)
{
    return { title, QStringLiteral("Pliki tekstowe (*.txt)|*.txt|Wszystkie pliki|*"), QStringLiteral("txt"),
        QString() };
}

} // namespace

// Parented to the form, so this object is destroyed with the window it refers to through form_.
ConsolePrograms::ConsolePrograms(TForm1& form)
    : QObject(&form)
    , form_(form)
    // Typed or run, a line goes through the input line and "OK!", so that a program does
    // exactly what typing it does; an error is reported as typing reports it, and the run goes on.
    , run_(
          [&form](const QString& line) {
              form.Edit1->setText(line);
              platform::runGuarded([&form] { form.Button1Click(); });
          },
          this)
    , saveDialog_(programDialog(QStringLiteral("Zapisz polecenia")))
    , openDialog_(programDialog(QStringLiteral("Wykonaj polecenia z pliku")))
{
    QMenu* plik = form.Plik1;
    QAction* exit = form.Wyjcie2;
    // Each added action is inserted before "Wyjście", so the items appear in the order they are
    // added. With the default empty key sequence an action has no shortcut.
    const auto add = [&](const QString& text, const QKeySequence& keys = {}) {
        auto* action = new QAction(text, &form);
        action->setShortcut(keys);
        plik->insertAction(exit, action);
        return action;
    };
    saveCommands = add(QStringLiteral("Zapisz polecenia…"));
    runFile = add(QStringLiteral("Wykonaj polecenia z pliku…"));
    runEditorText = add(QStringLiteral("Wykonaj tekst edytora"));

    speedMenu = new QMenu(QStringLiteral("Szybkość wykonywania"), plik);
    // A QActionGroup is exclusive by default, so checking one speed unchecks the others.
    auto* speeds = new QActionGroup(speedMenu);
    const auto speed = [&](const QString& text, RunSpeed value) {
        QAction* action = speedMenu->addAction(text);
        action->setCheckable(true);
        // Checks the speed the run already has, so the menu matches it from the start.
        action->setChecked(value == run_.speed());
        speeds->addAction(action);
        connect(action, &QAction::triggered, this, [this, value] { platform::runGuarded([&] { setSpeed(value); }); });
        return action;
    };
    atOnce = speed(QStringLiteral("Od razu"), RunSpeed::AtOnce);
    slowly = speed(QStringLiteral("Powoli (wiersz co pół sekundy)"), RunSpeed::Slowly);
    stepByStep = speed(QStringLiteral("Krok po kroku (wiersz po naciśnięciu F8)"), RunSpeed::StepByStep);
    plik->insertMenu(exit, speedMenu);

    nextLine = add(QStringLiteral("Następny wiersz"), Qt::Key_F8);
    stopRun = add(QStringLiteral("Zatrzymaj"), Qt::Key_Escape);
    plik->insertSeparator(exit);
    // F8 and Escape stay off until a run starts; runStarted turns them on and runFinished turns
    // them off again.
    nextLine->setEnabled(false);
    stopRun->setEnabled(false);

    using platform::connectGuarded;
    connectGuarded(saveCommands, &QAction::triggered, this, &ConsolePrograms::saveCommandsClick);
    connectGuarded(runFile, &QAction::triggered, this, &ConsolePrograms::runFileClick);
    connectGuarded(runEditorText, &QAction::triggered, this, &ConsolePrograms::runEditorTextClick);
    connectGuarded(nextLine, &QAction::triggered, &run_, &ProgramRun::step);
    connectGuarded(stopRun, &QAction::triggered, &run_, &ProgramRun::stop);
    connectGuarded(&run_, &ProgramRun::started, this, &ConsolePrograms::runStarted);
    connectGuarded(&run_, &ProgramRun::progressed, this, &ConsolePrograms::showProgress);
    connectGuarded(&run_, &ProgramRun::finished, this, &ConsolePrograms::runFinished);
}

void ConsolePrograms::runFileNamed(const QString& fileName)
{
    // readProgramFile can throw before start is called, so a bad file starts no run at all.
    run_.start(readProgramFile(fileName));
}

void ConsolePrograms::runText(const QString& text)
{
    run_.start(programLines(text));
}

QString ConsolePrograms::progressCaption() const
{
    if (!run_.isRunning())
        return {};
    // The line number is capped at the line count, so the caption never names a line past the last
    // one.
    QString caption = QStringLiteral("Kavrino – wiersz %1 z %2")
                          .arg(std::min(run_.currentLine(), run_.lineCount()))
                          .arg(run_.lineCount());
    if (run_.speed() == RunSpeed::StepByStep)
        caption += QStringLiteral(" (F8: następny wiersz, Esc: zatrzymaj)");
    return caption;
}

void ConsolePrograms::saveCommandsClick()
{
    const std::optional<QString> chosen = platform::dialogs().saveFile(saveDialog_);
    // A cancelled dialog returns nothing, and nothing is written.
    if (!chosen)
        return;
    const QString fileName = programFileName(*chosen);
    writeProgramFile(fileName, confirmed_);
    // Remembers the name actually written, so the next save dialog offers it.
    saveDialog_.fileName = fileName;
}

void ConsolePrograms::runFileClick()
{
    const std::optional<QString> chosen = platform::dialogs().openFile(openDialog_);
    if (!chosen)
        return;
    // Stored before the run starts, so the dialog offers this file again even if reading it
    // throws.
    openDialog_.fileName = *chosen;
    runFileNamed(*chosen);
}

void ConsolePrograms::runEditorTextClick()
{
    runText(Form4->Memo1->toPlainText());
}

void ConsolePrograms::setSpeed(RunSpeed speed)
{
    run_.setSpeed(speed);
    // Changing speed during a run enables F8 only for step-by-step, and refreshing the caption
    // adds or drops the F8/Esc hint.
    nextLine->setEnabled(run_.isRunning() && speed == RunSpeed::StepByStep);
    showProgress();
}

void ConsolePrograms::runStarted()
{
    // The program has the input line to itself until it ends.
    form_.Edit1->setReadOnly(true);
    form_.Button1->setEnabled(false);
    for (QAction* action : { saveCommands, runFile, runEditorText })
        action->setEnabled(false);
    stopRun->setEnabled(true);
    nextLine->setEnabled(run_.speed() == RunSpeed::StepByStep);
    showProgress();
}

void ConsolePrograms::runFinished()
{
    form_.Edit1->setReadOnly(false);
    form_.Button1->setEnabled(true);
    for (QAction* action : { saveCommands, runFile, runEditorText })
        action->setEnabled(true);
    stopRun->setEnabled(false);
    nextLine->setEnabled(false);
    // showProgress only sets the caption while a run is going, so it is reset here once the run
    // ends.
    platform::setCaption(&form_, QStringLiteral("Kavrino"));
}

void ConsolePrograms::showProgress()
{
    if (run_.isRunning())
        platform::setCaption(&form_, progressCaption());
}

} // namespace kavrino
