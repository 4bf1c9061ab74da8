/*
 * Tests the menu reader: cutting a braced value, finding a key line, splitting text into lines,
 * and reading entries in the braced and the section format. Each format reader takes its lines by
 * reference and removes the key lines it uses, and it throws MenuFormatError when an entry lacks a
 * line it needs. Fixtures, hand-made odd lines, generated menus and random jumbles of key pieces
 * are all read both by the real functions and by the literal readers from the test support code,
 * and the two must agree on outcome, rows, remaining lines, key and entry. Randomized tests use
 * fixed seeds and log the failing round and its lines.
 */
#include "../MenuFixtures.h"
#include "platform/files/TextFile.h"
#include "support/LiteralMenuReader.h"
#include "support/MenuReadResult.h"
#include "ztr_search/menus/MenuReader.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTest>

using testing::LiteralMenuRead;
using testing::menuReadResult;

namespace {

// Reads a named fixture's bytes, decodes them with decodeText and splits the text with menuLines.
QStringList fixtureLines(const QString& name)
{
    return menuLines(platform::decodeText(fixture(name)));
}

// Turns an outcome into one letter picked by its enumerator value, so a mismatch prints as a
// readable character.
char describe(LiteralMenuRead::Outcome outcome)
{
    return "RKTA"[static_cast<int>(outcome)];
}

// A QCOMPARE failure returns only from this helper, so the caller has to check currentTestFailed
// itself.
void compareReads(const LiteralMenuRead& read, const LiteralMenuRead& literal)
{
    QCOMPARE(describe(read.outcome), describe(literal.outcome));
    QCOMPARE(read.rows, literal.rows);
    QCOMPARE(read.remaining, literal.remaining);
    QCOMPARE(read.key, literal.key);
    QCOMPARE(read.entry, literal.entry);
}

// Both formats read from the lines, and the whole read straight from a text of those lines.
void compareWithLiteral(const QStringList& lines)
{
    // Each format reader goes through menuReadResult and is compared with its literal reader.
    compareReads(menuReadResult(readBracedFormat, lines), testing::literalReadBraced(lines));
    compareReads(menuReadResult(readSectionFormat, lines), testing::literalReadSection(lines));
    // The lines are joined into one text, which must split back into exactly the same lines before
    // the whole-text read is compared, so both reads see the same input.
    const QString text = testing::menuTextOf(lines);
    QCOMPARE(menuLines(text), lines);
    compareReads(menuReadResult(text), testing::literalReadMenu(lines));
}

// Lines made mostly of the keys of both formats, in any order, braces and all: the overlaps and
// orders no real menu has are where a faster reading could part from the literal one.
QStringList jumbledLines(QRandomGenerator& random, int count)
{
    // Pieces hold the keys of both formats, the comment mark, braces and brackets, a non-ASCII
    // letter, a space, and "Wymagania:" both alone and followed by a character.
    static const QStringList pieces { "nazwa=", "opis=", "instalacja=", "uruchomienie=", "//",
        "Wymagania:", "Execute=", "Note=", "System=", "{", "}", "[", "]", "x", "Ł", " ", "ab", "Wymagania: P" };
    QStringList lines;
    for (int i = 0; i < count; ++i) {
        QString line;
        // bounded(5) gives 0 to 4 pieces, so some lines come out empty.
        const int parts = static_cast<int>(random.bounded(5));
        for (int p = 0; p < parts; ++p)
            line += pieces.at(random.bounded(pieces.size()));
        lines << line;
    }
    return lines;
}

// A well-formed menu of either format whose entries are then shuffled a little.
QStringList generatedMenu(QRandomGenerator& random, bool braced, int entries)
{
    // Braced entries span four key lines, with the description running over 1 to 3 lines and
    // closing on the last one, sometimes after a " Wymagania: 486" tail. Section entries use a
    // bracketed title, Execute, Note, extra lines and System.
    QStringList lines;
    for (int i = 0; i < entries; ++i) {
        const QString title = QStringLiteral("Program %1 zażółć").arg(i);
        const int extra = static_cast<int>(random.bounded(3));
        if (braced) {
            lines << QStringLiteral("nazwa={%1}").arg(title);
            lines << QStringLiteral("opis={Opis %1").arg(i);
            for (int e = 0; e < extra; ++e)
                lines << QStringLiteral("dalszy wiersz %1").arg(e);
            lines.last() += random.bounded(2) ? QStringLiteral(" Wymagania: 486}") : QStringLiteral("}");
            lines << QStringLiteral("instalacja={X}");
            lines << QStringLiteral("uruchomienie={DIR%1}{SETUP.EXE}").arg(i);
        } else {
            lines << QStringLiteral("[%1]").arg(title);
            lines << QStringLiteral("Execute=..\\DIR%1\\SETUP.EXE").arg(i);
            lines << QStringLiteral("Note=Opis %1").arg(i);
            for (int e = 0; e < extra; ++e)
                lines << QStringLiteral("dalszy wiersz %1").arg(e);
            lines << QStringLiteral("System=Windows 9%1").arg(i % 10);
        }
    }
    // Zero to three changes remove, swap or duplicate a line, so an entry can lose or repeat a key
    // line and the read can fail. The literal reader must then fail the same way.
    const int changes = static_cast<int>(random.bounded(4));
    // The empty-list guard keeps `at` naming an existing line.
    for (int c = 0; c < changes && !lines.isEmpty(); ++c) {
        const qsizetype at = random.bounded(lines.size());
        switch (random.bounded(3)) {
        case 0: lines.removeAt(at); break;
        case 1: lines.swapItemsAt(at, random.bounded(lines.size())); break;
        default: lines.insert(at, lines.at(random.bounded(lines.size()))); break;
        }
    }
    return lines;
}

} // namespace

class TestMenuReader : public QObject {
    Q_OBJECT
private slots:
    // Only text between an opening brace and a later closing brace is cut out, braces included.
    // With a closing brace and no opening one, the text before it comes back and the text stays
    // whole. A 300-character value is kept whole.
    void cutBracedValue_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("left");
        QTest::newRow("value cut out") << "opis={Gra} reszta"
                                       << "Gra"
                                       << "opis= reszta";
        QTest::newRow("first of two") << "{KAT}{PLIK.EXE}"
                                      << "KAT"
                                      << "{PLIK.EXE}";
        QTest::newRow("empty braces") << "a{}b"
                                      << ""
                                      << "ab";
        QTest::newRow("close without open") << "abc}def"
                                            << "abc"
                                            << "abc}def";
        QTest::newRow("close before open") << "ab}c{d"
                                           << ""
                                           << "ab}c{d";
        QTest::newRow("open without close") << "ab{cd"
                                            << ""
                                            << "ab{cd";
        QTest::newRow("no braces") << "abc"
                                   << ""
                                   << "abc";
        QTest::newRow("close at start, open later") << "}x{y}"
                                                    << ""
                                                    << "}x{y}";
        QTest::newRow("longer than 255") << QStringLiteral("{%1}!").arg(QString(300, u'ż')) << QString(300, u'ż')
                                         << "!";
    }
    // The real and the literal function each change their argument, so each works on its own copy
    // of the text.
    void cutBracedValue()
    {
        QFETCH(QString, text);
        QFETCH(QString, value);
        QFETCH(QString, left);
        QString literalText = text;
        QCOMPARE(::cutBracedValue(text), value);
        QCOMPARE(text, left);
        QCOMPARE(testing::literalCutBracedValue(literalText), value);
        QCOMPARE(literalText, left);
    }

    void findLineMatchesAnywhereWithCase()
    {
        const QStringList lines { "Nazwa={A}", "  x nazwa={B}", "nazwa={C}" };
        QCOMPARE(findLine(lines, QStringLiteral("nazwa=")), 1);
        QCOMPARE(findLine(lines, QStringLiteral("Nazwa=")), 0);
        QCOMPARE(findLine(lines, QStringLiteral("opis=")), -1);
        QCOMPARE(findLine({}, QStringLiteral("opis=")), -1);
    }

    // CR LF, LF and CR each end a line. A final break adds no empty line, but each further break
    // does: "a\r\n\r\n\nb\n\n" gives a, "", "", b, "". A lone "\n" gives one empty line, and no
    // bytes give no lines.
    void linesEndAtAnyBreak_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << QStringList { "a", "b" };
        QTest::newRow("LF, no last break") << QByteArray("a\nb") << QStringList { "a", "b" };
        QTest::newRow("CR") << QByteArray("a\rb\r") << QStringList { "a", "b" };
        QTest::newRow("empty lines kept") << QByteArray("a\r\n\r\n\nb\n\n") << QStringList { "a", "", "", "b", "" };
        QTest::newRow("one break") << QByteArray("\n") << QStringList { "" };
        QTest::newRow("nothing") << QByteArray() << QStringList {};
        // decodeText must turn these bytes into the letters shown.
        QTest::newRow("Windows-1250") << QByteArray("\xaf\xf3\xb3w \x9c\xbf\r\n") << QStringList { "Żółw śż" };
    }
    void linesEndAtAnyBreak()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        const QString text = platform::decodeText(bytes);
        QCOMPARE(menuLines(text), lines);
        QCOMPARE(testing::literalMenuLines(text), lines);
    }

    void bracedFixtureGivesItsEntries()
    {
        // readBracedFormat removes lines from `lines`, so an untouched copy is kept for the
        // literal comparison.
        QStringList lines = fixtureLines(QStringLiteral("ztr_menu.inw"));
        const QStringList original = lines;
        const std::vector<MenuEntry> entries = readBracedFormat(lines);
        QCOMPARE(entries.size(), std::size_t(3));
        // The web address line is gone from the description although it stood inside it, and
        // the character after "Wymagania:" is dropped.
        QCOMPARE(entries[0],
            (MenuEntry { "Szachy mistrzowskie", "Gra logiczna dla całej rodziny. Więcej na stronie i w dziale gier. ",
                "GRY\\SZACHY\\SETUP.EXE", "Pentium 100, 16 MB RAM" }));
        QCOMPARE(entries[1],
            (MenuEntry {
                "Żółwik", "Program do nauki rysowania dla najmłodszych, z polskim lektorem.", "EDU\\ZOLWIK\\", "" }));
        QCOMPARE(entries[2].title, QStringLiteral("Atlas zwierząt"));
        // A description longer than 255 characters is kept whole.
        QVERIFY(entries[2].description.size() > 255);
        QVERIFY(entries[2].description.endsWith(QStringLiteral("Polecamy szkołom!")));
        QCOMPARE(entries[2].installer, QStringLiteral("ENCYKLOP\\ATLAS\\INSTALUJ.EXE"));
        // Only the key lines are taken out: the heading, the separators and the inner lines of
        // the descriptions stay.
        QCOMPARE(lines,
            (QStringList { "; Menu płyty Zintra 7/1999", "i w dziale gier. Wymagania: Pentium 100, 16 MB RAM}", "",
                "dla najmłodszych,", "z polskim lektorem.}", "" }));
        compareWithLiteral(original);
    }

    void sectionFixtureGivesItsEntries()
    {
        QStringList lines = fixtureLines(QStringLiteral("ztr_menu.ini"));
        const QStringList original = lines;
        QStringList bracedCopy = lines;
        // The braced reader finds no entry in a section-format file. It runs on its own copy so
        // `lines` stays whole.
        QVERIFY(readBracedFormat(bracedCopy).empty());
        const std::vector<MenuEntry> entries = readSectionFormat(lines);
        QCOMPARE(entries.size(), std::size_t(2));
        // Comment-like lines stay in this format, and the title loses its brackets.
        QCOMPARE(entries[0],
            (MenuEntry { "Gra w kości", "Gra w kości dla dwóch graczy. Strona: http://www.kosci.pl",
                "\\KOSCI\\SETUP.EXE", "Windows 95, 8 MB RAM" }));
        QCOMPARE(entries[1], (MenuEntry { "Kalkulator", "Prosty kalkulator.", "\\KALK\\KALK.EXE", "DOS 5.0" }));
        QCOMPARE(lines, (QStringList { "[Menu]", "Tytul=Zintra 8/1999", "Strona: http://www.kosci.pl" }));
        compareWithLiteral(original);
    }

    void oneEntryIsReadButIsNoMenu_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<bool>("braced");
        QTest::newRow("braced") << "one_entry.inw" << true;
        QTest::newRow("section") << "one_entry.ini" << false;
    }
    void oneEntryIsReadButIsNoMenu()
    {
        QFETCH(QString, fixture);
        QFETCH(bool, braced);
        QStringList lines = fixtureLines(fixture);
        const std::vector<MenuEntry> entries = braced ? readBracedFormat(lines) : readSectionFormat(lines);
        QCOMPARE(entries.size(), std::size_t(1));
        // One entry is read without error, yet it is fewer than minimumMenuEntries, so it does not
        // make a menu.
        QVERIFY(entries.size() < minimumMenuEntries);
        QCOMPARE(entries[0].title, QStringLiteral("Jedyny program"));
    }

    // The expected section values match text taken from a fixed place in the line: Execute from
    // character 10, so "  Execute=abcdef" gives "abcdef" and "Execute=..\\A.EXE" gives "\\A.EXE";
    // Note from 5, so "x Note=12345678" gives "e=12345678"; System from 7. The title drops its
    // first and last character, so "Tytuł!" gives "ytuł". Lines shorter than that give empty
    // values. A Note line after the System line gives an empty description.
    void shortAndOddLines_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("braced");
        QTest::addColumn<QStringList>("entry");
        QTest::newRow("short Execute line and title")
            << QStringList { "[", "Execute=", "Note=", "System=" } << false << QStringList { "", "", "", "" };
        QTest::newRow("key inside the line, no brackets") << QStringList { "Tytuł!", "  Execute=abcdef",
            "x Note=12345678", "System=Win" } << false << QStringList { "ytuł", "e=12345678", "abcdef", "Win" };
        QTest::newRow("system before note") << QStringList { "[T]", "Execute=..\\A.EXE", "System=DOS", "Note=opis",
            "reszta" } << false << QStringList { "T", "", "\\A.EXE", "DOS" };
        // The installer joins two braced values with a backslash, so with no braces it is just
        // "\\", and "{K}{P}" gives "K\\P". Nothing after "Wymagania:" leaves the requirements
        // empty.
        QTest::newRow("no braces at all") << QStringList { "nazwa=", "opis=", "instalacja=", "uruchomienie=" } << true
                                          << QStringList { "", "", "\\", "" };
        QTest::newRow("description and install on one line")
            << QStringList { "nazwa={T}", "opis={D} instalacja=", "zostaje?", "uruchomienie={K}{P}" } << true
            << QStringList { "T", "", "K\\P", "" };
        QTest::newRow("Wymagania: at the very end")
            << QStringList { "nazwa={T}", "opis={OpisWymagania:}", "instalacja=", "uruchomienie={K}" } << true
            << QStringList { "T", "Opis", "K\\", "" };
    }
    void shortAndOddLines()
    {
        QFETCH(QStringList, lines);
        QFETCH(bool, braced);
        QFETCH(QStringList, entry);
        QStringList copy = lines;
        const std::vector<MenuEntry> entries = braced ? readBracedFormat(copy) : readSectionFormat(copy);
        QCOMPARE(entries.size(), std::size_t(1));
        QCOMPARE(
            (QStringList { entries[0].title, entries[0].description, entries[0].installer, entries[0].requirements }),
            entry);
        compareWithLiteral(lines);
    }

    // Each row names the fault, the key that was looked for and the entry it belongs to. A key
    // only inside a "//" line does not count. In the section format, an Execute line with no title
    // line before it names the entry by its Execute value.
    void entryWithoutAKeyLineStopsTheRead_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("braced");
        QTest::addColumn<int>("fault");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("entry");
        const int missing = static_cast<int>(MenuFormatError::Fault::MissingKeyLine);
        const QStringList good { "nazwa={Dobry}", "opis={x}", "instalacja=", "uruchomienie={A}{B}" };
        QTest::newRow("no opis=") << good + QStringList { "nazwa={Zły}", "instalacja=" } << true << missing << "opis="
                                  << "Zły";
        QTest::newRow("no instalacja=") << good + QStringList { "nazwa={Zły}", "opis={y}" } << true << missing
                                        << "instalacja="
                                        << "Zły";
        QTest::newRow("no uruchomienie=")
            << good + QStringList { "nazwa={Zły}", "opis={y}", "instalacja=" } << true << missing << "uruchomienie="
            << "Zły";
        QTest::newRow("uruchomienie= only in a comment")
            << QStringList { "nazwa={Zły}", "opis={y}", "instalacja=", "// uruchomienie={A}{B}" } << true << missing
            << "uruchomienie="
            << "Zły";
        QTest::newRow("nothing after a shared opis= and instalacja= line")
            << QStringList { "uruchomienie={A}", "nazwa={Zły}", "opis={y} instalacja=" } << true
            << static_cast<int>(MenuFormatError::Fault::NothingAfterLine) << "opis="
            << "Zły";
        QTest::newRow("Execute= in the first line")
            << QStringList { "Execute=..\\A.EXE", "Note=x", "System=y" } << false
            << static_cast<int>(MenuFormatError::Fault::MissingTitleLine) << "Execute="
            << "\\A.EXE";
        QTest::newRow("no Note=") << QStringList { "[Zły]", "Execute=..\\A.EXE", "System=y" } << false << missing
                                  << "Note="
                                  << "Zły";
        QTest::newRow("no System=") << QStringList { "[Zły]", "Execute=..\\A.EXE", "Note=x" } << false << missing
                                    << "System="
                                    << "Zły";
    }
    void entryWithoutAKeyLineStopsTheRead()
    {
        QFETCH(QStringList, lines);
        QFETCH(bool, braced);
        QFETCH(int, fault);
        QFETCH(QString, key);
        QFETCH(QString, entry);
        QStringList copy = lines;
        // The entries are discarded: only the throw matters, and a read that returns fails the
        // row.
        try {
            braced ? readBracedFormat(copy) : readSectionFormat(copy);
            QFAIL("the read went through");
        } catch (const MenuFormatError& error) {
            QCOMPARE(static_cast<int>(error.fault), fault);
            QCOMPARE(error.key, key);
            QCOMPARE(error.entry, entry);
            // The message must name both the key and the entry.
            QVERIFY(error.message().contains(key));
            QVERIFY(error.message().contains(entry));
        }
        // After the throw, the literal reader must report the same failed outcome for the
        // untouched lines.
        compareWithLiteral(lines);
    }

    void readsAsTheLiteralFormDoesOnGeneratedMenus()
    {
        QRandomGenerator random(20240611);
        // Rounds alternate between the two formats with 1 to 7 entries each.
        for (int round = 0; round < 400; ++round) {
            const QStringList lines = generatedMenu(random, round % 2 == 0, 1 + round % 7);
            compareWithLiteral(lines);
            // compareWithLiteral's failures return only from the helpers, so the failure is
            // checked here and the round is logged before stopping.
            if (QTest::currentTestFailed()) {
                qWarning() << "round" << round << lines;
                return;
            }
        }
    }

    void readsAsTheLiteralFormDoesOnJumbledLines()
    {
        QRandomGenerator random(7);
        for (int round = 0; round < 3000; ++round) {
            // bounded(1, 24) gives 1 to 23 lines, because its upper bound is excluded.
            const QStringList lines = jumbledLines(random, static_cast<int>(random.bounded(1, 24)));
            compareWithLiteral(lines);
            if (QTest::currentTestFailed()) {
                qWarning() << "round" << round << lines;
                return;
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestMenuReader)
#include "tst_menu_reader.moc"
