/*
 * Checks that PackedPairs gives back, in order, every pair of 64-bit numbers appended to it, both
 * by index through at() and as runs through forEach(from, to, callback). The data rows cover an
 * empty store, a single pair, exactly 64 pairs, steady and far-apart keys, the extreme qint64
 * values and seeded random numbers. Each row is read back only after shrinkToFit(). A second test
 * bounds the bytes held for a large, regular sequence.
 */
#include "ztr_search/catalogue/PackedPairs.h"

#include <QRandomGenerator>
#include <QTest>
#include <limits>

using Pairs = std::vector<std::pair<qint64, qint64>>;
// Lets the whole vector travel as one QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(Pairs)

class TestPackedPairs : public QObject {
    Q_OBJECT
private slots:
    void givesBackWhatWasAppended_data()
    {
        QTest::addColumn<Pairs>("pairs");
        constexpr qint64 lowest = std::numeric_limits<qint64>::min();
        constexpr qint64 highest = std::numeric_limits<qint64>::max();
        Pairs rising;
        for (qint64 key = 1; key < 1000; key += 3)
            rising.emplace_back(key, key / 40);
        Pairs falling;
        for (qint64 key = 5000; key > 4000; --key)
            falling.emplace_back(key * 65536, -key);
        Pairs extremes;
        // Keys cycle through min, max and 0, so neighbouring differences span the whole 64-bit
        // range: i=0 gives (min, min), i=1 gives (max, max), i=2 gives (0, min+2).
        for (int i = 0; i < 200; ++i)
            extremes.emplace_back(i % 3 == 0 ? lowest : i % 3 == 1 ? highest : 0, i % 2 ? highest : lowest + i);
        Pairs scattered;
        // A fixed seed keeps this row the same on every run; shifting by i % 64 mixes second
        // values of every bit length.
        QRandomGenerator random(33);
        for (int i = 0; i < 500; ++i)
            scattered.emplace_back(qint64(random.generate64()), qint64(random.generate64() >> (i % 64)));
        QTest::newRow("none") << Pairs {};
        QTest::newRow("one") << Pairs { { 7, -7 } };
        QTest::newRow("exactly one whole") << Pairs(64, { 3, 3 });
        QTest::newRow("rising keys, few discs") << rising;
        QTest::newRow("falling, far apart") << falling;
        QTest::newRow("the largest differences") << extremes;
        QTest::newRow("scattered") << scattered;
    }
    void givesBackWhatWasAppended()
    {
        QFETCH(Pairs, pairs);
        PackedPairs packed;
        for (const auto& [first, second] : pairs)
            packed.append(first, second);
        // Every read below happens after shrinkToFit, so the pairs must survive it.
        packed.shrinkToFit();
        QCOMPARE(packed.size(), pairs.size());
        for (std::size_t i = 0; i < pairs.size(); ++i)
            QCOMPARE(packed.at(i), pairs[i]);
        // Runs that start and end anywhere, across the whole pairs kept every 64.
        for (const auto& [from, to] : { std::pair<std::size_t, std::size_t> { 0, pairs.size() }, { 63, 129 },
                 { 64, 65 }, { 100, 90 }, { pairs.size() / 2, pairs.size() + 10 } }) {
            Pairs read;
            packed.forEach(from, to, [&](qint64 first, qint64 second) { read.emplace_back(first, second); });
            // Runs past the end are cut to the size, and a backward or empty run expects nothing:
            // with one pair, {63, 129} and {100, 90} both read nothing.
            const std::size_t end = std::min(to, pairs.size());
            const Pairs expected
                = from < end ? Pairs(pairs.begin() + qsizetype(from), pairs.begin() + qsizetype(end)) : Pairs {};
            QCOMPARE(read, expected);
        }
    }

    // What the search keeps them for: a third of a catalogue's programs, with their discs.
    void aThirdOfTheProgramsTakesAFewBytesEach()
    {
        PackedPairs packed;
        constexpr int found = 200'000;
        for (int i = 0; i < found; ++i)
            packed.append(qint64(i) * 3 + 1, i / 50);
        packed.shrinkToFit();
        // 200000 pairs must take under 600000 bytes; on failure the message gives the bytes held.
        QVERIFY2(packed.bytesHeld() < std::size_t(found) * 3, qPrintable(QString::number(packed.bytesHeld())));
        QCOMPARE(packed.at(found - 1), (std::pair<qint64, qint64>(qint64(found - 1) * 3 + 1, (found - 1) / 50)));
    }
};

QTEST_GUILESS_MAIN(TestPackedPairs)
#include "tst_packed_pairs.moc"
