// The words that reach beyond the console: folders, media files, the screen cursor, printing, the
// companion windows and the session.
#include "kavrino/ConsoleTables.h"
#include "kavrino/console/Interpreter.h"
#include "platform/system/Cursor.h"

namespace kavrino {

namespace {

const QString parameterQuestion = QStringLiteral("Podaj parametr:");
const QString pathQuestion = QStringLiteral("Podaj ścieżkę:");

// The file named is checked and played at once; a file that cannot be played asks again.
bool playAnswer(Interpreter& in, const QString& line, platform::MediaDeviceType type)
{
    // The whole answer line is the file name. If play throws, the lines after it never run, so the
    // confirmation is not said and the pending question stays set.
    in.console().play(type, line);
    in.say(QStringLiteral("Został odegrany plik:") + line);
    in.console().clearInput();
    in.ask(pending::none);
    return true;
}

void addFolderWords(Words& words)
{
    // A word and its answer share one pending value: the word sets it with ask, and the answer
    // registered under the same value resets it to pending::none once it has acted.
    words
        .word(QStringLiteral("nowy folder"),
            [](Interpreter& in, const QString&) {
                in.say(parameterQuestion);
                in.console().clearInput();
                in.ask(pending::newFolderPath);
            })
        .answer(pending::newFolderPath, [](Interpreter& in, const QString& line) {
            // The confirmation follows createFolder, so it is said only when creating did not
            // throw.
            in.console().createFolder(line);
            in.ask(pending::none);
            in.say(QStringLiteral("Został utworzony folder:") + line);
            in.console().clearInput();
            return true;
        });

    words
        .word(QStringLiteral("usuń folder"),
            [](Interpreter& in, const QString&) {
                in.say(parameterQuestion);
                in.console().clearInput();
                in.ask(pending::removedFolderPath);
            })
        .answer(pending::removedFolderPath, [](Interpreter& in, const QString& line) {
            // As with creating, the message is reached only if removeFolder returned normally.
            in.console().removeFolder(line);
            in.say(QStringLiteral("Usunięto katalog:") + line);
            in.console().clearInput();
            in.ask(pending::none);
            return true;
        });

    words
        .word(QStringLiteral("sprawdzfolder"),
            [](Interpreter& in, const QString&) {
                in.console().clearInput();
                in.say(pathQuestion);
                in.ask(pending::checkedFolderPath);
            })
        .answer(pending::checkedFolderPath, [](Interpreter& in, const QString& line) {
            // The answer is one of two fixed sentences chosen by folderExists; unlike the words
            // around it, the path itself is not echoed.
            in.say(in.console().folderExists(line) ? QStringLiteral("Taki katalog istnieje!")
                                                   : QStringLiteral("Taki katalog nie istnieje!"));
            in.ask(pending::none);
            in.console().clearInput();
            return true;
        });
}

void addWindowWords(Words& words)
{
    words.word(QStringLiteral("tekst"), [](Interpreter& in, const QString&) {
        // The window words ask nothing: each shows its companion window and clears the input at
        // once.
        in.console().showWindow(CompanionWindow::TextEditor);
        in.console().clearInput();
    });
    words.word(QStringLiteral("spis"), [](Interpreter& in, const QString&) {
        in.console().showWindow(CompanionWindow::Reference);
        in.console().clearInput();
    });
    words.word(QStringLiteral("QW"), [](Interpreter& in, const QString&) {
        in.console().showWindow(CompanionWindow::About);
        in.console().clearInput();
    });
    // The print progress window and the echo come before the printer dialog, and printCanvas runs
    // only when choosePrinter returns true.
    words.word(QStringLiteral("drukuj"), [](Interpreter& in, const QString& line) {
        in.console().showWindow(CompanionWindow::PrintProgress);
        in.say(line);
        in.console().clearInput();
        if (in.console().choosePrinter())
            in.console().printCanvas();
    });
}

} // namespace

void addSystemWords(Words& words)
{
    addFolderWords(words);
    addWindowWords(words);

    words
        .word(QStringLiteral("wideo"),
            [](Interpreter& in, const QString&) {
                in.console().clearInput();
                in.say(QStringLiteral("Podaj nazwę pliku:"));
                in.ask(pending::videoFile);
            })
        .answer(pending::videoFile, [](Interpreter& in, const QString& line) {
            // Both media words share playAnswer and differ only in the device type they pass.
            return playAnswer(in, line, platform::MediaDeviceType::AviVideo);
        });
    words
        .word(QStringLiteral("grajplik"),
            [](Interpreter& in, const QString&) {
                in.say(pathQuestion);
                in.console().clearInput();
                in.ask(pending::soundFile);
            })
        .answer(pending::soundFile, [](Interpreter& in, const QString& line) {
            return playAnswer(in, line, platform::MediaDeviceType::WaveAudio);
        });

    words
        .word(QStringLiteral("kursor"),
            [](Interpreter& in, const QString&) {
                in.say(parameterQuestion);
                // The range is only shown to the learner; which answers are accepted is decided by
                // cursorValueForLine.
                in.say(QStringLiteral("1 - 22"));
                in.console().clearInput();
                in.ask(pending::cursorNumber);
            })
        .answer(pending::cursorNumber, [](Interpreter& in, const QString& line) {
            // A line that cursorValueForLine gives no value for leaves the cursor as it was, yet
            // the confirmation with the typed line is still said and the question closed.
            if (const std::optional<int> cursor = cursorValueForLine(line))
                platform::setScreenCursor(*cursor);
            in.say(QStringLiteral("Wybrano kursor o numerze:") + line);
            in.console().clearInput();
            in.ask(pending::none);
            return true;
        });

    words.word(QStringLiteral("beep"), [](Interpreter& in, const QString& line) {
        in.say(line);
        // The typed line is echoed before the beep.
        in.console().beep();
        in.console().clearInput();
    });
    words.word(QStringLiteral("wychodz"), [](Interpreter& in, const QString&) {
        in.console().clearInput();
        in.say(QStringLiteral("Zamykanie systemu..."));
        in.console().logOff(); // a refusal is the session's answer, not an error
    });
    words.word(QStringLiteral("dość"), [](Interpreter& in, const QString&) {
        // Unlike wychodz, which logs off the session, this calls the console's quit and clears the
        // input afterwards.
        in.console().quit();
        in.console().clearInput();
    });
}

} // namespace kavrino
