// The words of the text screen: writing on it, clearing it now or every so often, and the date
// and time.
#include "kavrino/console/Interpreter.h"
#include "platform/IntegerConversion.h"
#include "platform/system/Clock.h"

namespace kavrino {

void addTextWords(Words& words)
{
    words
        .word(QStringLiteral("pisz"),
            [](Interpreter& in, const QString& line) {
                // The typed command is echoed before the question, so the screen shows both.
                in.say(line);
                in.console().clearInput();
                in.say(QStringLiteral("Jaki tekst mam wypisać ?"));
                in.ask(pending::textScreenLine);
            })
        .answer(pending::textScreenLine, [](Interpreter& in, const QString& line) {
            // Pending is reset before the text is said, so the next confirmed line is a command
            // again.
            in.ask(pending::none);
            in.say(line);
            in.console().clearInput();
            return true;
        });

    words.word(QStringLiteral("czyśćtekst"), [](Interpreter& in, const QString&) {
        in.console().clearTextScreen();
        in.say(QStringLiteral("Ekran tekstowy został wyczyszczony!"));
        in.console().clearInput();
    });

    // A yes-or-no question that leaves any other line to run as a command, then the interval.
    words
        .word(QStringLiteral("czyśćtekstczasowo"),
            [](Interpreter& in, const QString&) {
                in.say(QStringLiteral("Czy chcesz uruchomić funkcję czyszczenia czasowego ?"));
                in.say(QStringLiteral("1 - tak  2 - nie"));
                in.console().clearInput();
                in.ask(pending::timedClearingChoice);
            })
        .answer(pending::timedClearingChoice,
            [](Interpreter& in, const QString& line) {
                // Only exactly "1" or "2" is taken; " 1" or "tak" falls through to return false.
                if (line == u"1") {
                    in.console().clearInput();
                    in.say(QStringLiteral("Funkcja czasowego czyszczenia ekranu została włączona!"));
                    in.say(QStringLiteral("Podaj czas:"));
                    // Yes leads to a second question rather than starting anything; clearing is
                    // started only by the interval answer.
                    in.ask(pending::clearingInterval);
                    return true;
                }
                if (line == u"2") {
                    in.console().clearInput();
                    in.ask(pending::none);
                    // No stops timed clearing at once, with no interval asked.
                    in.console().stopTimedClearing();
                    in.say(QStringLiteral("Funcja czyszczenia czasowego została wyłączona!"));
                    return true;
                }
                // ask is not called on this path, so the choice question is left set here while
                // the line is handed back unanswered.
                return false;
            })
        .answer(pending::clearingInterval, [](Interpreter& in, const QString& line) {
            // The question is closed before parseInteger sees the line. The echo shows the text as
            // typed rather than the parsed number.
            in.ask(pending::none);
            const int interval = platform::parseInteger(line);
            in.say(QStringLiteral("Ustalony czas:"));
            in.say(line);
            in.console().startTimedClearing(interval);
            in.console().clearInput();
            return true;
        });

    words.word(QStringLiteral("data"), [](Interpreter& in, const QString&) {
        // The date and the time each come from a platform clock helper as one ready line of text.
        in.say(platform::todayText());
        in.console().clearInput();
    });
    words.word(QStringLiteral("czas"), [](Interpreter& in, const QString&) {
        in.say(platform::timeOfDayText());
        in.console().clearInput();
    });
}

} // namespace kavrino
