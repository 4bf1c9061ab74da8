#include "ztr_search/catalogue/PackedPairs.h"

namespace {

// A difference of either sign as a number that is small when the difference is: 0, -1, 1, -2, 2…
// become 0, 1, 2, 3, 4… The arithmetic is unsigned, so the difference of any two numbers wraps
// instead of overflowing.
std::uint64_t zigZag(std::uint64_t difference)
{
    return (difference << 1) ^ (0 - (difference >> 63));
}

} // namespace

void PackedPairs::append(qint64 first, qint64 second)
{
    if (size_ % pairsPerWhole == 0) {
        wholes_.push_back({ first, second, differences_.size() });
    } else {
        appendDifference(differences_, lastFirst_, first);
        appendDifference(differences_, lastSecond_, second);
    }
    lastFirst_ = first;
    lastSecond_ = second;
    ++size_;
}

std::pair<qint64, qint64> PackedPairs::at(std::size_t index) const
{
    std::pair<qint64, qint64> found {};
    forEach(index, index + 1, [&](qint64 first, qint64 second) { found = { first, second }; });
    return found;
}

void PackedPairs::shrinkToFit()
{
    differences_.shrink_to_fit();
    wholes_.shrink_to_fit();
}

std::size_t PackedPairs::bytesHeld() const
{
    return differences_.capacity() + wholes_.capacity() * sizeof(Whole);
}

// As readDifference() reads it.
void PackedPairs::appendDifference(std::vector<std::uint8_t>& bytes, qint64 from, qint64 to)
{
    std::uint64_t encoded = zigZag(static_cast<std::uint64_t>(to) - static_cast<std::uint64_t>(from));
    while (encoded >= 0x80) {
        bytes.push_back(static_cast<std::uint8_t>(encoded | 0x80));
        encoded >>= 7;
    }
    bytes.push_back(static_cast<std::uint8_t>(encoded));
}
