#include "kavrino/console/Interpreter.h"

#include "kavrino/console/Turtle.h"

namespace kavrino {

namespace {

const Words& allWords()
{
    static const Words words = [] {
        Words table;
        addTurtleWords(table);
        addTextWords(table);
        addSystemWords(table);
        return table;
    }();
    return words;
}

} // namespace

Words& Words::word(const QString& name, Command command)
{
    commands_.insert(name, command);
    return *this;
}

Words& Words::answer(std::int32_t question, Answer answer)
{
    answers_.at(static_cast<std::size_t>(question)) = answer;
    return *this;
}

Interpreter::Interpreter(Console& console, std::int32_t& pendingState)
    : console_(console)
    , pendingState_(pendingState)
{
}

void Interpreter::run(const QString& line)
{
    // A waiting command takes the line as its parameter, whatever the line says. Where an answer
    // closes its question matters: before the number is read, a bad number loses the line; after
    // it, the same question stays open.
    if (const Answer answer = allWords().answerTo(pendingState_); answer && answer(*this, line))
        return;

    const Command command = allWords().command(line);
    if (!command) {
        say(QStringLiteral("Błąd nie wiem jak wykonać:") + line);
        console_.clearInput();
        return;
    }
    command(*this, line);
}

void Interpreter::clearGraphicsScreen()
{
    console_.clearInput();
    say(QStringLiteral("Ekran graficzny został wyczyszczony."));
    console_.clearCanvas();
    Turtle& zolw = turtle();
    zolw.setX(0);
    zolw.setY(0);
    zolw.setKat(180);
    zolw.setKrok(0);
}

} // namespace kavrino
