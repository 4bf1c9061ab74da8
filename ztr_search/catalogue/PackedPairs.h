// A long list of pairs of whole numbers held in a few bytes a pair: each number is kept as its
// difference from the number before it, in as few bytes as that difference needs. The keys of a
// search's rows come in order and lie close together, and so do their discs, so most pairs take
// two bytes instead of sixteen. Every 64th pair is kept whole: any pair is found by reading at
// most 63 others. No widgets.
#pragma once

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
    template <typename Each>
    void forEach(std::size_t from, std::size_t to, Each each) const;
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

    static void appendDifference(std::vector<std::uint8_t>& bytes, qint64 from, qint64 to);
    static qint64 readDifference(const std::uint8_t*& at, qint64 from);

    std::vector<std::uint8_t> differences_;
    std::vector<Whole> wholes_;
    std::size_t size_ = 0;
    qint64 lastFirst_ = 0;
    qint64 lastSecond_ = 0;
};

// Seven bits a byte, the lowest first; a byte with its top bit set has another after it. The
// difference was folded so that a small one of either sign is a small number.
inline qint64 PackedPairs::readDifference(const std::uint8_t*& at, qint64 from)
{
    std::uint64_t encoded = 0;
    int shift = 0;
    std::uint8_t byte = 0;
    do {
        byte = *at++;
        encoded |= std::uint64_t(byte & 0x7F) << shift;
        shift += 7;
    } while (byte & 0x80);
    const std::uint64_t difference = (encoded >> 1) ^ (0 - (encoded & 1));
    return static_cast<qint64>(static_cast<std::uint64_t>(from) + difference);
}

template <typename Each>
void PackedPairs::forEach(std::size_t from, std::size_t to, Each each) const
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
            first = readDifference(at, first);
            second = readDifference(at, second);
        }
        if (index >= from)
            each(first, second);
    }
}
