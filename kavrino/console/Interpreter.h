// The command interpreter: it takes each confirmed line and acts on a Console. A command word may
// ask a question; the next line confirmed answers it, whatever that line says. The questions are
// numbered as the main window's PendingState has always numbered them, and the interpreter keeps
// its state in the window's variable so that it reads and writes as before.
#pragma once

#include "kavrino/console/Console.h"

#include <QHash>
#include <QString>
#include <array>
#include <cstdint>

namespace kavrino {

namespace pending {

// What the next line typed answers: the question the last command asked, or none.
constexpr std::int32_t none = 0;
constexpr std::int32_t newFolderPath = 1;
constexpr std::int32_t removedFolderPath = 2;
constexpr std::int32_t timedClearingChoice = 3; // "1" on, "2" off; any other line is a command
constexpr std::int32_t clearingInterval = 4;
constexpr std::int32_t checkedFolderPath = 5;
constexpr std::int32_t videoFile = 8;
constexpr std::int32_t soundFile = 9;
constexpr std::int32_t cursorNumber = 10;
constexpr std::int32_t positionX = 11;
constexpr std::int32_t positionY = 12;
constexpr std::int32_t stepLength = 13;
constexpr std::int32_t leftTurnAngle = 14;
constexpr std::int32_t rightTurnAngle = 15;
constexpr std::int32_t textScreenLine = 16;
constexpr std::int32_t canvasText = 17;
constexpr std::int32_t heading = 18;
constexpr std::int32_t count = 19;

} // namespace pending

class Interpreter;

// A command word receives the whole line. An answer says whether it took the line; one that does
// not leaves the line to be run as a command.
using Command = void (*)(Interpreter& interpreter, const QString& line);
using Answer = bool (*)(Interpreter& interpreter, const QString& line);

// Every word and every answer, each word written beside the answers to its questions.
class Words {
public:
    Words& word(const QString& name, Command command);
    Words& answer(std::int32_t question, Answer answer);

    Command command(const QString& line) const { return commands_.value(line); }
    Answer answerTo(std::int32_t question) const
    {
        return question > pending::none && question < pending::count ? answers_[question] : nullptr;
    }

private:
    QHash<QString, Command> commands_;
    std::array<Answer, pending::count> answers_ {};
};

// The groups of words, each in a unit of its own.
void addTurtleWords(Words& words);
void addTextWords(Words& words);
void addSystemWords(Words& words);

class Interpreter {
public:
    // `pendingState` is the question waiting for an answer; it outlives the interpreter's calls.
    Interpreter(Console& console, std::int32_t& pendingState);

    void run(const QString& line);

    // "cs" and the menu's "Nowy": an empty canvas, the turtle's text hidden, the turtle at 0 0
    // facing up.
    void clearGraphicsScreen();

    // For the words.
    Console& console() { return console_; }
    Turtle& turtle() { return console_.turtle(); }
    void say(const QString& text) { console_.append(text); }
    void ask(std::int32_t question) { pendingState_ = question; }

private:
    Console& console_;
    std::int32_t& pendingState_;
};

} // namespace kavrino
