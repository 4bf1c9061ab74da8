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

    // The first live line at or after `line`, or none.
    int firstFrom(int line) const;
    // The last live line at or before `line`, or none.
    int lastUpTo(int line) const;

    int first() const { return firstFrom(0); }
    int next(int line) const { return firstFrom(line + 1); }
    int previous(int line) const { return line > 0 ? lastUpTo(line - 1) : none; }

private:
    using Word = std::uint64_t;
    static constexpr std::size_t wordBits = 64;

    // Level 0 has a bit for each live line; a bit of each level above is set while the word it
    // stands for below has any bit set. The top level is a single word, so a search climbs only
    // as far as the nearest live line is away, and comes down again a word a level.
    std::vector<std::vector<Word>> levels_;
    int count_;
    int liveCount_;
};
