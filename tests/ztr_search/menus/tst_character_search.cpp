/*
 * Checks that CharacterSearch finds every position in a UTF-16 text that holds one of a given set
 * of characters, from a given start on. It checks both ways of asking: forEach, which reports each
 * position to a callback, and first. Table rows pin single cases such as an empty text, a wide
 * letter that shares its low byte with a searched character, positions near the blocks of eight,
 * and starts inside or past the text. A randomized test compares the search with a plain loop over
 * each character for every length up to 40 and every start.
 */
#include "ztr_search/menus/CharacterSearch.h"

#include <QList>
#include <QRandomGenerator>
#include <QTest>

namespace {

// Every position of one of `characters` in `text` from `from` on, one character at a time.
QList<qsizetype> positionsOneByOne(QStringView text, std::u16string_view characters, qsizetype from)
{
    // Reference result: each code unit is compared whole through unicode(), and a start at or past
    // the end gives an empty list because the loop never runs.
    QList<qsizetype> positions;
    for (qsizetype at = from; at < text.size(); ++at)
        if (characters.find(text[at].unicode()) != std::u16string_view::npos)
            positions << at;
    return positions;
}

// The callback always returns true, and the list is compared with the full expected list, so the
// search must keep going after each position it reports.
QList<qsizetype> positionsFound(const CharacterSearch& search, QStringView text, qsizetype from)
{
    QList<qsizetype> positions;
    search.forEach(
        text,
        [&positions](qsizetype at) {
            positions << at;
            return true;
        },
        from);
    return positions;
}

} // namespace

class TestCharacterSearch : public QObject {
    Q_OBJECT
private slots:
    // "in both looks at the last eight": "=" at 7 in a text of 9 lies in the block 0–7 and in the
    // last eight, 1–8, and the expected list holds it only once.
    void findsEveryPosition_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("characters");
        QTest::addColumn<int>("from");
        QTest::addColumn<QList<qsizetype>>("positions");
        QTest::newRow("empty text") << ""
                                    << "=" << 0 << QList<qsizetype> {};
        // U+013D has "=" as its low byte: the characters are compared whole.
        QTest::newRow("a letter sharing a byte") << QStringLiteral("Ľ=ĽĽĽĽĽĽĽ") << "=" << 0 << QList<qsizetype> { 1 };
        QTest::newRow("in the last eight only") << "abcdefghi="
                                                << "=" << 0 << QList<qsizetype> { 9 };
        QTest::newRow("in both looks at the last eight") << "abcdefg=x"
                                                         << "=" << 0 << QList<qsizetype> { 7 };
        QTest::newRow("two characters") << "a/b=c//d="
                                        << "=/" << 0 << QList<qsizetype> { 1, 3, 5, 6, 8 };
        // Start 3 falls inside the first block, so the "=" at 0 and 2 must be skipped while the
        // one at 4 is kept.
        QTest::newRow("from inside the eight") << "=a=a=a=a=a="
                                               << "=" << 3 << QList<qsizetype> { 4, 6, 8, 10 };
        QTest::newRow("from past the end") << "a=b"
                                           << "=" << 5 << QList<qsizetype> {};
    }
    void findsEveryPosition()
    {
        QFETCH(QString, text);
        QFETCH(QString, characters);
        QFETCH(int, from);
        QFETCH(QList<qsizetype>, positions);
        const QStringView wanted(characters);
        // The view points into `characters`, which lives until the end of this function.
        const CharacterSearch search(std::u16string_view(wanted.utf16(), static_cast<std::size_t>(wanted.size())));
        QCOMPARE(positionsFound(search, text, from), positions);
        // value(0, -1) gives -1 when no position is expected, so first must answer -1 for an empty
        // text or a start past the end.
        QCOMPARE(search.first(text, from), positions.value(0, -1));
    }

    // Every length around the blocks of eight, from every start: where the looks at eight
    // characters begin, end and overlap is where they could part from a look at each character.
    void findsWhatALookAtEachCharacterFinds()
    {
        // A fixed seed makes every run build the same texts.
        QRandomGenerator random(1250);
        // The alphabet mixes the two searched characters with a plain letter and the letter whose
        // low byte matches "=".
        const QString alphabet = QStringLiteral("=/aĽ");
        const CharacterSearch search(u"=/");
        for (int length = 0; length <= 40; ++length) {
            for (int round = 0; round < 20; ++round) {
                QString text;
                for (int i = 0; i < length; ++i)
                    text += alphabet.at(random.bounded(alphabet.size()));
                // Starts run to length + 1, so a start at the end and one past it are both
                // covered.
                for (int from = 0; from <= length + 1; ++from) {
                    QCOMPARE(positionsFound(search, text, from), positionsOneByOne(text, u"=/", from));
                    if (QTest::currentTestFailed()) {
                        qWarning() << text << "from" << from;
                        return;
                    }
                }
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestCharacterSearch)
#include "tst_character_search.moc"
