// The lines of a menu file a format has not yet removed, and the nearest of them either side of a
// line. The menu reader only removes lines, and looks for the next and the previous live one; a
// large file has hundreds of thousands of lines, so this costs a bit a line rather than two links.
#pragma once

#include <cstdint>
#include <vector>

class LiveLines {
public:
    static constexpr int none = -1;

    // Lines 0 to count-1, all live.
    explicit LiveLines(int count);

    int size() const { return count_; }
    int liveCount() const { return liveCount_; }
    bool isLive(int line) const
    {
        const auto at = static_cast<std::size_t>(line);
        return (levels_[0][at / wordBits] >> (at % wordBits) & 1) != 0;
    }

    void remove(int line);

    // The first live line, or the nearest one after or before `line`; none when there is none.
    int first() const { return nearest(0, Direction::Forward); }
    int next(int line) const { return nearest(line + 1, Direction::Forward); }
    int previous(int line) const { return nearest(line - 1, Direction::Backward); }

private:
    enum class Direction { Forward, Backward };
    using Word = std::uint64_t;
    static constexpr std::size_t wordBits = 64;

    // The live line nearest to `line` in the direction, `line` itself when it is live, or none.
    int nearest(int line, Direction direction) const;

    // Level 0 has a bit for each live line; a bit of each level above is set while the word it
    // stands for below has any bit set. The top level is a single word, so a search climbs only
    // as far as the nearest live line is away, and comes down again a word a level.
    std::vector<std::vector<Word>> levels_;
    int count_;
    int liveCount_;
};
