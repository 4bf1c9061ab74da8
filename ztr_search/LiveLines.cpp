/*
 * Keeps a tree of 64-bit words over the lines. The constructor fills each level with one word per
 * 64 bits of the level below. remove clears a bit and climbs only while a word empties. firstFrom
 * and lastUpTo climb until a word holds a set bit on the wanted side, then descend by the first or
 * last set bit at each level.
 */
#include "ztr_search/LiveLines.h"

#include <bit>

LiveLines::LiveLines(int count)
    : count_(count)
    , liveCount_(count)
{
    // For count 100, level 0 has two words, the second with only its low 36 bits set. Level 1 has
    // one word with bits 0b11, and the loop stops there. For count 0, there is one level holding a
    // single zero word.
    std::size_t bits = static_cast<std::size_t>(count);
    do {
        const std::size_t words = (bits + wordBits - 1) / wordBits;
        std::vector<Word> level(words, ~Word(0));
        // Only the bits of real lines are set, so no search lands at or past count.
        if (bits % wordBits != 0)
            level.back() = (Word(1) << (bits % wordBits)) - 1;
        if (bits == 0)
            level.assign(1, 0);
        levels_.push_back(std::move(level));
        bits = words;
    } while (bits > 1);
}

void LiveLines::remove(int line)
{
    // Removing a line that is already removed changes nothing, so liveCount is decremented once
    // per line.
    if (!isLive(line))
        return;
    --liveCount_;
    auto at = static_cast<std::size_t>(line);
    for (std::vector<Word>& level : levels_) {
        Word& word = level[at / wordBits];
        word &= ~(Word(1) << (at % wordBits));
        // The level above still counts this word as holding live lines unless it just emptied.
        if (word != 0)
            return;
        at /= wordBits;
    }
}

int LiveLines::firstFrom(int line) const
{
    if (line < 0)
        line = 0;
    // A negative start is clamped to 0, and a start at or past count finds nothing.
    if (line >= count_)
        return none;
    auto at = static_cast<std::size_t>(line);
    std::size_t level = 0;
    // Up until a word holds a set bit at or after the position, then down to its first line.
    for (;; ++level) {
        if (level == levels_.size())
            return none;
        const std::vector<Word>& words = levels_[level];
        const std::size_t index = at / wordBits;
        // After a climb, the index can be past the level's last word, which simply means there are
        // no more words at this level.
        if (index < words.size()) {
            const Word later = words[index] & (~Word(0) << (at % wordBits));
            if (later != 0) {
                at = index * wordBits + static_cast<std::size_t>(std::countr_zero(later));
                break;
            }
        }
        at = index + 1;
    }
    // Each set bit above guarantees a nonzero word below, so countr_zero always finds a bit.
    while (level-- > 0)
        at = at * wordBits + static_cast<std::size_t>(std::countr_zero(levels_[level][at]));
    return static_cast<int>(at);
}

int LiveLines::lastUpTo(int line) const
{
    // A line past the end is clamped to count-1. For count 0 that is -1, which gives none.
    if (line >= count_)
        line = count_ - 1;
    if (line < 0)
        return none;
    auto at = static_cast<std::size_t>(line);
    std::size_t level = 0;
    for (;; ++level) {
        if (level == levels_.size())
            return none;
        const std::size_t index = at / wordBits;
        // This keeps bits 0 through at%64. For at%64 = 63 the shift is 0 and the whole word is
        // kept.
        const Word earlier = levels_[level][index] & (~Word(0) >> (wordBits - 1 - at % wordBits));
        if (earlier != 0) {
            at = index * wordBits + wordBits - 1 - static_cast<std::size_t>(std::countl_zero(earlier));
            break;
        }
        // Word 0 has nothing earlier, so there is no live line before the position.
        if (index == 0)
            return none;
        at = index - 1;
    }
    while (level-- > 0)
        at = at * wordBits + wordBits - 1 - static_cast<std::size_t>(std::countl_zero(levels_[level][at]));
    return static_cast<int>(at);
}
