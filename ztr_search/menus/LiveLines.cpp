#include "ztr_search/menus/LiveLines.h"

#include <algorithm>
#include <bit>

LiveLines::LiveLines(int count)
    : count_(count)
    , liveCount_(count)
{
    std::size_t bits = static_cast<std::size_t>(count);
    do {
        const std::size_t words = (bits + wordBits - 1) / wordBits;
        std::vector<Word> level(words, ~Word(0));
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

int LiveLines::nearest(int line, Direction direction) const
{
    const bool forward = direction == Direction::Forward;
    if (count_ == 0 || (forward ? line >= count_ : line < 0))
        return none;
    auto at = static_cast<std::size_t>(std::clamp(line, 0, count_ - 1));
    // The nearest set bit of a word: the lowest going forward, the highest going backward.
    const auto nearestBit = [forward](Word word) {
        return static_cast<std::size_t>(forward ? std::countr_zero(word) : int(wordBits) - 1 - std::countl_zero(word));
    };
    std::size_t level = 0;
    // Up the levels until a word holds a set bit on the wanted side of the position, then down to
    // the line that bit stands for.
    for (;; ++level) {
        if (level == levels_.size())
            return none;
        const std::vector<Word>& words = levels_[level];
        const std::size_t index = at / wordBits;
        const std::size_t bit = at % wordBits;
        if (index < words.size()) {
            const Word side = forward ? ~Word(0) << bit : ~Word(0) >> (wordBits - 1 - bit);
            if ((words[index] & side) != 0) {
                at = index * wordBits + nearestBit(words[index] & side);
                break;
            }
        }
        if (!forward && index == 0)
            return none;
        at = forward ? index + 1 : index - 1;
    }
    while (level-- > 0)
        at = at * wordBits + nearestBit(levels_[level][at]);
    return static_cast<int>(at);
}
