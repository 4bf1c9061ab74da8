// A long list of pairs of whole numbers held in a few bytes a pair, each number packed as its
// difference from the one before it (platform/database/PackedNumbers.h). The keys of a search's
// rows come in order and lie close together, and so do their discs, so most pairs take two bytes
// instead of sixteen. Every 64th pair is kept whole: any pair is found by reading at
// most 63 others. No widgets.
#pragma once

#include "platform/database/PackedNumbers.h"

#include <QtGlobal>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

class PackedPairs {
public:
    void append(qint64 first, qint64 second);
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    std::pair<qint64, qint64> at(std::size_t index) const;
    // Calls `each(first, second)` for the pairs from `from` up to `to`, in order.
    template <typename Each> void forEach(std::size_t from, std::size_t to, Each each) const;
    // Gives back what the list took beyond its pairs while it grew.
    void shrinkToFit();
    // The memory the pairs take.
    std::size_t bytesHeld() const;

private:
    static constexpr std::size_t pairsPerWhole = 64;
    struct Whole {
        qint64 first;
        qint64 second;
        std::size_t offset; // where the differences of the pairs after it start
    };

    std::vector<std::uint8_t> differences_;
    std::vector<Whole> wholes_;
    std::size_t size_ = 0;
    qint64 lastFirst_ = 0;
    qint64 lastSecond_ = 0;
};

template <typename Each> void PackedPairs::forEach(std::size_t from, std::size_t to, Each each) const
{
    if (to > size_)
        to = size_;
    if (from >= to)
        return;
    const Whole& whole = wholes_[from / pairsPerWhole];
    qint64 first = whole.first;
    qint64 second = whole.second;
    const std::uint8_t* at = differences_.data() + whole.offset;
    for (std::size_t index = from - from % pairsPerWhole; index < to; ++index) {
        if (index % pairsPerWhole == 0) {
            const Whole& next = wholes_[index / pairsPerWhole];
            first = next.first;
            second = next.second;
            at = differences_.data() + next.offset;
        } else {
            first = platform::readPacked(at, first);
            second = platform::readPacked(at, second);
        }
        if (index >= from)
            each(first, second);
    }
}
