/*
 * Fills and reads the packed list. append keeps pairs 0, 64, 128… whole, together with where the
 * next pairs' differences start. at walks forward from the nearest whole pair to the pair it
 * needs.
 */
#include "ztr_search/catalogue/PackedPairs.h"

void PackedPairs::append(qint64 first, qint64 second)
{
    if (size_ % pairsPerWhole == 0) {
        wholes_.push_back({ first, second, differences_.size() });
    } else {
        // Each number is packed against the pair before it, which is also updated after a whole
        // pair.
        platform::appendPacked(differences_, lastFirst_, first);
        platform::appendPacked(differences_, lastSecond_, second);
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
