// The words that move, turn, show and hide the turtle, and the ones that change its canvas.
#include "kavrino/console/Interpreter.h"
#include "kavrino/console/Turtle.h"
#include "platform/IntegerConversion.h"

namespace kavrino {

namespace {

// Shared by lw, pw and skieruj, so all three ask for an angle in the same words.
const QString angleQuestion = QStringLiteral("Podaj kąt:");

} // namespace

void addTurtleWords(Words& words)
{
    using platform::parseInteger;

    words
        .word(QStringLiteral("np"),
            [](Interpreter& in, const QString&) {
                in.console().clearInput();
                in.say(QStringLiteral("Podaj parametr:"));
                in.ask(pending::stepLength);
            })
        .answer(pending::stepLength, [](Interpreter& in, const QString& line) {
            // The answer becomes the step length before the step is taken, so it stays for later
            // steps: answering 30 moves the turtle 30 and leaves Krok at 30.
            in.turtle().setKrok(parseInteger(line));
            in.console().stepTurtle();
            in.say(QStringLiteral("Żółw poszedł do przodu o :") + line);
            in.console().clearInput();
            in.ask(pending::none);
            return true;
        });

    words
        .word(QStringLiteral("lw"),
            [](Interpreter& in, const QString&) {
                in.say(angleQuestion);
                in.console().clearInput();
                in.ask(pending::leftTurnAngle);
            })
        .answer(pending::leftTurnAngle, [](Interpreter& in, const QString& line) {
            in.ask(pending::none);
            // TurnLeft adds the degrees to the heading and TurnRight subtracts them with wrapping
            // arithmetic, never reducing to 0–359. Facing up at 180, lw 90 gives 270 (left) and pw
            // 90 gives 90 (right).
            in.turtle().TurnLeft(parseInteger(line));
            in.say(line);
            in.console().clearInput();
            return true;
        });

    words
        .word(QStringLiteral("pw"),
            [](Interpreter& in, const QString&) {
                in.say(angleQuestion);
                in.console().clearInput();
                in.ask(pending::rightTurnAngle);
            })
        .answer(pending::rightTurnAngle, [](Interpreter& in, const QString& line) {
            in.ask(pending::none);
            in.turtle().TurnRight(parseInteger(line));
            in.say(line);
            in.console().clearInput();
            return true;
        });

    words
        .word(QStringLiteral("skieruj"),
            [](Interpreter& in, const QString& line) {
                in.say(line);
                in.console().clearInput();
                in.say(angleQuestion);
                in.ask(pending::heading);
            })
        .answer(pending::heading, [](Interpreter& in, const QString& line) {
            in.ask(pending::none);
            // The heading is set outright as given, so 720 stays 720 rather than becoming 0.
            in.turtle().setKat(parseInteger(line));
            in.say(QStringLiteral("Skierowano żółwia na kąt:") + line);
            in.console().clearInput();
            return true;
        });

    words.word(QStringLiteral("kąt"), [](Interpreter& in, const QString&) {
        // Kat() is printed raw, so after several turns it can show values such as 450 or -90.
        in.say(QStringLiteral("Aktualny kąt żółwia to:") + QString::number(in.turtle().Kat()));
        in.console().clearInput();
    });

    // Two questions, X and then Y; a bad number asks the same question again.
    words
        .word(QStringLiteral("nowexy"),
            [](Interpreter& in, const QString&) {
                in.say(QStringLiteral("Podaj współrzędną X:"));
                in.console().clearInput();
                in.ask(pending::positionX);
            })
        .answer(pending::positionX,
            [](Interpreter& in, const QString& line) {
                // X is stored as soon as it is parsed, before Y is asked; if Y is never answered,
                // the turtle keeps the new X with its old Y.
                in.turtle().setX(parseInteger(line));
                in.say(line);
                in.console().clearInput();
                in.say(QStringLiteral("Podaj współrzędną Y:"));
                // Rather than closing, this answer moves on to the Y question by asking
                // pending::positionY.
                in.ask(pending::positionY);
                return true;
            })
        .answer(pending::positionY, [](Interpreter& in, const QString& line) {
            in.turtle().setY(parseInteger(line));
            in.say(line);
            in.console().clearInput();
            // The question closes only after Y is set.
            in.ask(pending::none);
            return true;
        });

    words.word(QStringLiteral("nowexymysz"), [](Interpreter& in, const QString& line) {
        in.say(line);
        in.console().clearInput();
        // No question is asked: the turtle goes straight to the pointer's canvas position, and its
        // heading and pen stay as they were.
        const QPoint pointer = in.console().pointerOnCanvas();
        in.turtle().setX(pointer.x());
        in.turtle().setY(pointer.y());
    });

    words.word(QStringLiteral("pozx"), [](Interpreter& in, const QString&) {
        in.say(QStringLiteral("Pozycja X żółwia:"));
        in.say(QString::number(in.turtle().X()));
        in.console().clearInput();
    });
    words.word(QStringLiteral("pozy"), [](Interpreter& in, const QString&) {
        in.say(QStringLiteral("Pozycja Y żółwia:"));
        in.say(QString::number(in.turtle().Y()));
        in.console().clearInput();
    });
    words.word(QStringLiteral("poz myszy"), [](Interpreter& in, const QString&) {
        // This reports pointerOnWindow, not the canvas position nowexymysz uses, so these numbers
        // can differ from where that word puts the turtle.
        const QPoint pointer = in.console().pointerOnWindow();
        in.say(QStringLiteral("Pozycja myszy na ekranie:"));
        in.say(QStringLiteral("X:"));
        in.say(QString::number(pointer.x()));
        in.say(QStringLiteral("Y:"));
        in.say(QString::number(pointer.y()));
        in.console().clearInput();
    });

    words.word(QStringLiteral("pod"), [](Interpreter& in, const QString& line) {
        // Pen up only stops drawing; steps still move the turtle, and Turtle::step returns an
        // empty rectangle for them.
        in.turtle().setPisak(false);
        in.say(line);
        in.say(QStringLiteral("Pisak został podniesiony."));
        in.console().clearInput();
    });
    words.word(QStringLiteral("opu"), [](Interpreter& in, const QString& line) {
        in.turtle().setPisak(true);
        in.say(line);
        in.say(QStringLiteral("Pisak został opuszczony."));
        in.console().clearInput();
    });

    words.word(QStringLiteral("pż"), [](Interpreter& in, const QString& line) {
        // Showing and hiding go through the console; the Turtle object itself holds no such state.
        in.console().setTurtleHidden(false);
        in.say(line);
        in.say(QStringLiteral("Żółw został pokazany."));
        in.console().clearInput();
    });
    words.word(QStringLiteral("sż"), [](Interpreter& in, const QString& line) {
        in.console().setTurtleHidden(true);
        in.say(line);
        in.say(QStringLiteral("Żółw został schowany."));
        in.console().clearInput();
    });

    // cs has no echo or clearInput of its own; everything is left to the interpreter's
    // clearGraphicsScreen.
    words.word(QStringLiteral("cs"), [](Interpreter& in, const QString&) { in.clearGraphicsScreen(); });

    // The row stops at a failed load: no message, no echo, the line stays typed.
    words.word(QStringLiteral("zmieńżółwia"), [](Interpreter& in, const QString& line) {
        // A cancelled picture choice skips both the load and its message, while the line is still
        // echoed and the input cleared.
        if (const std::optional<QString> fileName = in.console().choosePictureToOpen()) {
            in.console().loadTurtlePictures(*fileName);
            in.say(QStringLiteral("Zmieniono postać żółwia na plik:") + *fileName);
        }
        in.say(line);
        in.console().clearInput();
    });
    words.word(QStringLiteral("ładek"), [](Interpreter& in, const QString&) {
        // The chosen picture replaces the canvas; cancelling only clears the input.
        if (const std::optional<QString> fileName = in.console().choosePictureToOpen())
            in.console().loadCanvas(*fileName);
        in.console().clearInput();
    });
    words.word(QStringLiteral("tło"), [](Interpreter& in, const QString&) {
        in.console().chooseBackground();
        in.console().clearInput();
    });

    // The text on the canvas: asked for, then shown at the turtle, in the font chosen for it.
    words
        .word(QStringLiteral("pisztekst"),
            [](Interpreter& in, const QString& line) {
                in.say(line);
                in.console().clearInput();
                in.say(QStringLiteral("Jaki tekst mam wypisać ?"));
                in.ask(pending::canvasText);
            })
        .answer(pending::canvasText, [](Interpreter& in, const QString& line) {
            // The answer is not said on the text screen; showCanvasText alone shows the line, on
            // the canvas.
            in.console().clearInput();
            in.console().showCanvasText(line);
            in.ask(pending::none);
            return true;
        });
    words.word(QStringLiteral("uptż"), [](Interpreter& in, const QString& line) {
        in.say(line);
        // The echo is said before the font dialog opens, and the input is cleared only after the
        // dialog returns.
        in.console().chooseCanvasTextFont();
        in.console().clearInput();
    });
}

} // namespace kavrino
