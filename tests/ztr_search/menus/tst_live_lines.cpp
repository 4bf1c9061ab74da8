#include "ztr_search/menus/LiveLines.h"

#include <QRandomGenerator>
#include <QTest>
#include <vector>

namespace {

// For every line, the nearest live line after it (or before it, going backwards), found by
// walking the lines once.
std::vector<int> nearestOneByOne(const std::vector<bool>& live, bool backwards)
{
    const int count = static_cast<int>(live.size());
    std::vector<int> nearest(live.size(), LiveLines::none);
    int seen = LiveLines::none;
    for (int i = 0; i < count; ++i) {
        const int line = backwards ? i : count - 1 - i;
        nearest[static_cast<std::size_t>(line)] = seen;
        if (live[static_cast<std::size_t>(line)])
            seen = line;
    }
    return nearest;
}

} // namespace

class TestLiveLines : public QObject {
    Q_OBJECT
private slots:
    // Sizes around the words of 64 lines and of 64 words, lines removed in a random order, and
    // after each removal the nearest live lines of every line compared with a look at each line.
    void findsWhatALookAtEachLineFinds_data()
    {
        QTest::addColumn<int>("count");
        for (const int count : { 0, 1, 2, 63, 64, 65, 127, 129, 4095, 4096, 4097, 4160 })
            QTest::addRow("%d lines", count) << count;
    }
    void findsWhatALookAtEachLineFinds()
    {
        QFETCH(int, count);
        QRandomGenerator random(static_cast<quint32>(count));
        LiveLines lines(count);
        std::vector<bool> live(static_cast<std::size_t>(count), true);
        std::vector<int> order(live.size());
        for (int i = 0; i < count; ++i)
            order[static_cast<std::size_t>(i)] = i;
        std::shuffle(order.begin(), order.end(), random);
        // Small sets are checked after every removal; large ones at a few hundred points.
        const std::size_t checkEvery = std::max<std::size_t>(1, order.size() / 300);
        for (std::size_t removed = 0; removed <= order.size(); ++removed) {
            if (removed % checkEvery == 0 || removed == order.size()) {
                const std::vector<int> next = nearestOneByOne(live, false);
                const std::vector<int> previous = nearestOneByOne(live, true);
                const int first = count > 0 && live[0] ? 0 : count > 0 ? next[0] : LiveLines::none;
                QCOMPARE(lines.first(), first);
                QCOMPARE(lines.liveCount(), static_cast<int>(std::count(live.begin(), live.end(), true)));
                for (int line = 0; line < count; ++line) {
                    const auto at = static_cast<std::size_t>(line);
                    if (lines.isLive(line) != live[at] || lines.next(line) != next[at]
                        || lines.previous(line) != previous[at])
                        QFAIL(qPrintable(QStringLiteral("line %1 after %2 removals").arg(line).arg(removed)));
                }
            }
            if (removed < order.size()) {
                lines.remove(order[removed]);
                live[static_cast<std::size_t>(order[removed])] = false;
            }
        }
    }

    // A live line far from the others: the search climbs past whole empty words and comes back.
    void findsALiveLineAcrossEmptyWords()
    {
        const int count = 300'000;
        LiveLines lines(count);
        for (int line = 0; line < count; ++line)
            if (line != 5 && line != 262'150)
                lines.remove(line);
        QCOMPARE(lines.liveCount(), 2);
        QCOMPARE(lines.first(), 5);
        QCOMPARE(lines.next(5), 262'150);
        QCOMPARE(lines.previous(262'150), 5);
        QCOMPARE(lines.previous(200'000), 5);
        QCOMPARE(lines.next(262'150), LiveLines::none);
        QCOMPARE(lines.previous(5), LiveLines::none);
        QCOMPARE(lines.previous(count - 1), 262'150);
    }
};

QTEST_GUILESS_MAIN(TestLiveLines)
#include "tst_live_lines.moc"
