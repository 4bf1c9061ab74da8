// The interpreter's scenarios: lines confirmed one after another, and what they leave behind. The
// same table runs through the main window and through the interpreter alone.
#pragma once

#include "kavrino/console/Interpreter.h"

#include <QStringList>
#include <QTest>

// Must be called from a QTest data function, since addColumn and newRow fill the data table of the
// test running now; each row streams its values in the same order as the columns below.
inline void addInterpreterScenarios()
{
    namespace pending = kavrino::pending;
    // Builds the error text a rejected number leaves in the errors column; for example
    // notInteger("cs") gives "'cs' is not a valid integer value.".
    const auto notInteger
        = [](const QString& text) { return QStringLiteral("'%1' is not a valid integer value.").arg(text); };

    // Each entry is one confirmed line, in order; an empty string confirms an empty input line.
    QTest::addColumn<QStringList>("input");
    QTest::addColumn<QStringList>("expectedScreen");
    // One of the kavrino::pending values: the question still waiting for an answer after the last
    // line.
    QTest::addColumn<int>("state");
    QTest::addColumn<QStringList>("errors");
    // What the input line still holds afterwards; empty when the last line was taken and cleared.
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("turtleAfter"); // "X Y Kat Krok", empty: not checked

    const QString ask = QStringLiteral("Podaj parametr:");
    const QString angle = QStringLiteral("Podaj kąt:");
    const QString walked = QStringLiteral("Żółw poszedł do przodu o :");
    // The refused line follows this prefix verbatim, so "NP" shows as this text plus "NP", and an
    // empty line shows the prefix alone.
    const QString unknown = QStringLiteral("Błąd nie wiem jak wykonać:");
    const QString question = QStringLiteral("Czy chcesz uruchomić funkcję czyszczenia czasowego ?");
    const QString answers = QStringLiteral("1 - tak  2 - nie");
    const QString cleared = QStringLiteral("Ekran graficzny został wyczyszczony.");
    const QString missingFile
        = QStringLiteral("The specified file cannot be found. Make sure the path and filename are correct.");

    // Command words are matched as written, so the upper-case form is unknown; the turtle keeps
    // its starting state of X 0, Y 0, angle 180, step 10.
    QTest::newRow("upper-case word") << QStringList { "NP" } << QStringList { unknown + "NP" } << pending::none
                                     << QStringList {} << ""
                                     << "0 0 180 10";
    // A leading blank is neither trimmed nor dropped from the echoed text.
    QTest::newRow("blank before word") << QStringList { " np" } << QStringList { unknown + " np" } << pending::none
                                       << QStringList {} << ""
                                       << "";
    QTest::newRow("empty line") << QStringList { "" } << QStringList { unknown } << pending::none << QStringList {}
                                << ""
                                << "";
    // After np a non-number leaves the step question open and stays in the input line, and no
    // screen line is added for it.
    QTest::newRow("np then cs: step length stays asked")
        << QStringList { "np", "cs" } << QStringList { ask } << pending::stepLength << QStringList { notInteger("cs") }
        << "cs"
        << "0 0 180 10";
    // The third line answers the still-open question; Y ends at 417, the height of the recording
    // console's canvas.
    QTest::newRow("np, cs, 20") << QStringList { "np", "cs", "20" } << QStringList { ask, walked + "20" }
                                << pending::none << QStringList { notInteger("cs") } << ""
                                << "0 417 180 20";
    // A step written as "$10" is read as 16, while the screen echoes the text as typed.
    QTest::newRow("np with a hex step") << QStringList { "np", "$10" } << QStringList { ask, walked + "$10" }
                                        << pending::none << QStringList {} << ""
                                        << "0 417 180 16";
    // Unlike np, lw gives up its question on a bad number: the state returns to none but the text
    // stays in the input line.
    QTest::newRow("lw, abc: the line is lost") << QStringList { "lw", "abc" } << QStringList { angle } << pending::none
                                               << QStringList { notInteger("abc") } << "abc"
                                               << "0 0 180 10";
    // Because the angle question was dropped, the second "abc" is run as a command and reported as
    // unknown.
    QTest::newRow("lw, abc, abc") << QStringList { "lw", "abc", "abc" } << QStringList { angle, unknown + "abc" }
                                  << pending::none << QStringList { notInteger("abc") } << ""
                                  << "";
    // lw adds to the current angle: 180 + 90 = 270.
    QTest::newRow("lw 90") << QStringList { "lw", "90" } << QStringList { angle, "90" } << pending::none
                           << QStringList {} << ""
                           << "0 0 270 10";
    // pw subtracts: 180 - 90 = 90.
    QTest::newRow("pw 90, kąt") << QStringList { "pw", "90", "kąt" }
                                << QStringList { angle, "90", "Aktualny kąt żółwia to:90" } << pending::none
                                << QStringList {} << ""
                                << "0 0 90 10";
    // 180 - 270 = -90; the angle is kept negative and reported that way.
    QTest::newRow("pw 270 before the tick")
        << QStringList { "pw", "270", "kąt" } << QStringList { angle, "270", "Aktualny kąt żółwia to:-90" }
        << pending::none << QStringList {} << ""
        << "0 0 -90 10";
    // skieruj sets the angle outright instead of turning, and, unlike lw and pw, it echoes its own
    // command word first.
    QTest::newRow("skieruj 45") << QStringList { "skieruj", "45" }
                                << QStringList { "skieruj", angle, "Skierowano żółwia na kąt:45" } << pending::none
                                << QStringList {} << ""
                                << "0 0 45 10";
    QTest::newRow("skieruj, bad number") << QStringList { "skieruj", "x" } << QStringList { "skieruj", angle }
                                         << pending::none << QStringList { notInteger("x") } << "x"
                                         << "0 0 180 10";
    QTest::newRow("nowexy 100 50") << QStringList { "nowexy", "100", "50" }
                                   << QStringList { "Podaj współrzędną X:", "100", "Podaj współrzędną Y:", "50" }
                                   << pending::none << QStringList {} << ""
                                   << "100 50 180 10";
    // A bad X keeps the X question open.
    QTest::newRow("nowexy, bad X asks again") << QStringList { "nowexy", "x" } << QStringList { "Podaj współrzędną X:" }
                                              << pending::positionX << QStringList { notInteger("x") } << "x"
                                              << "0 0 180 10";
    // X is applied as soon as it is given, so a bad Y leaves the turtle at 100 0 with the Y
    // question open.
    QTest::newRow("nowexy, bad Y asks again")
        << QStringList { "nowexy", "100", "y" } << QStringList { "Podaj współrzędną X:", "100", "Podaj współrzędną Y:" }
        << pending::positionY << QStringList { notInteger("y") } << "y"
        << "100 0 180 10";
    QTest::newRow("pozx, pozy") << QStringList { "nowexy", "7", "-3", "pozx", "pozy" }
                                << QStringList { "Podaj współrzędną X:", "7", "Podaj współrzędną Y:", "-3",
                                       "Pozycja X żółwia:", "7", "Pozycja Y żółwia:", "-3" }
                                << pending::none << QStringList {} << ""
                                << "7 -3 180 10";
    // The pointer positions of the recording console start at 0, 0.
    QTest::newRow("poz myszy") << QStringList { "poz myszy" }
                               << QStringList { "Pozycja myszy na ekranie:", "X:", "0", "Y:", "0" } << pending::none
                               << QStringList {} << ""
                               << "";
    // The line after pisz is taken as text even when it spells a command.
    QTest::newRow("pisz takes a command word as text")
        << QStringList { "pisz", "np" } << QStringList { "pisz", "Jaki tekst mam wypisać ?", "np" } << pending::none
        << QStringList {} << ""
        << "";
    QTest::newRow("pisztekst does not echo the text")
        << QStringList { "pisztekst", "Ala ma kota" } << QStringList { "pisztekst", "Jaki tekst mam wypisać ?" }
        << pending::none << QStringList {} << ""
        << "";
    QTest::newRow("pen and turtle words")
        << QStringList { "pod", "opu", "sż", "pż" }
        << QStringList { "pod", "Pisak został podniesiony.", "opu", "Pisak został opuszczony.", "sż",
               "Żółw został schowany.", "pż", "Żółw został pokazany." }
        << pending::none << QStringList {} << ""
        << "";
    // Clearing the text screen removes the earlier lines, so only its own message remains.
    QTest::newRow("czyśćtekst") << QStringList { "pisz", "x", "czyśćtekst" }
                                << QStringList { "Ekran tekstowy został wyczyszczony!" } << pending::none
                                << QStringList {} << ""
                                << "";
    // cs puts the turtle back at 0 0 facing 180 and sets the step to 0, not to the starting 10.
    QTest::newRow("cs resets the turtle")
        << QStringList { "nowexy", "5", "6", "lw", "10", "cs" }
        << QStringList { "Podaj współrzędną X:", "5", "Podaj współrzędną Y:", "6", angle, "10", cleared }
        << pending::none << QStringList {} << ""
        << "0 0 180 0";
    // A command given while the yes-or-no question is open still runs, and the question stays
    // open.
    QTest::newRow("timed clearing: a command leaves the question open")
        << QStringList { "czyśćtekstczasowo", "cs" } << QStringList { question, answers, cleared }
        << pending::timedClearingChoice << QStringList {} << ""
        << "";
    QTest::newRow("timed clearing: cs, then 2")
        << QStringList { "czyśćtekstczasowo", "cs", "2" }
        << QStringList { question, answers, cleared, "Funcja czyszczenia czasowego została wyłączona!" }
        << pending::none << QStringList {} << ""
        << "";
    // An answer other than 1 or 2 is reported as unknown and leaves the question open.
    QTest::newRow("timed clearing: other answer")
        << QStringList { "czyśćtekstczasowo", "3" } << QStringList { question, answers, unknown + "3" }
        << pending::timedClearingChoice << QStringList {} << ""
        << "";
    QTest::newRow("timed clearing every 5 s")
        << QStringList { "czyśćtekstczasowo", "1", "5000" }
        << QStringList { question, answers, "Funkcja czasowego czyszczenia ekranu została włączona!",
               "Podaj czas:", "Ustalony czas:", "5000" }
        << pending::none << QStringList {} << ""
        << "";
    // The interval question is dropped on a bad number, as with lw.
    QTest::newRow("timed clearing: bad interval is lost")
        << QStringList { "czyśćtekstczasowo", "1", "abc" }
        << QStringList { question, answers, "Funkcja czasowego czyszczenia ekranu została włączona!", "Podaj czas:" }
        << pending::none << QStringList { notInteger("abc") } << "abc"
        << "";
    // An empty path counts as a folder that does not exist.
    QTest::newRow("sprawdzfolder with empty line")
        << QStringList { "sprawdzfolder", "" } << QStringList { "Podaj ścieżkę:", "Taki katalog nie istnieje!" }
        << pending::none << QStringList {} << ""
        << "";
    // 23 lies outside the range shown as "1 - 22", yet it is reported as the chosen cursor.
    QTest::newRow("kursor 23") << QStringList { "kursor", "23" }
                               << QStringList { ask, "1 - 22", "Wybrano kursor o numerze:23" } << pending::none
                               << QStringList {} << ""
                               << "";
    // A missing file keeps the file question open, reports the error and leaves the path in the
    // input line.
    QTest::newRow("wideo, missing file: asked again")
        << QStringList { "wideo", "/nonexistent/start.avi" } << QStringList { "Podaj nazwę pliku:" }
        << pending::videoFile << QStringList { missingFile } << "/nonexistent/start.avi"
        << "";
    QTest::newRow("grajplik, missing file: asked again")
        << QStringList { "grajplik", "/nonexistent/start.wav" } << QStringList { "Podaj ścieżkę:" }
        << pending::soundFile << QStringList { missingFile } << "/nonexistent/start.wav"
        << "";
    // None of these three lines adds anything to the text screen.
    QTest::newRow("windows open without a line")
        << QStringList { "tekst", "spis", "QW" } << QStringList {} << pending::none << QStringList {} << ""
        << "";
}
