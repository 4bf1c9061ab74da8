// Built on QString's own shared data, the way QString shares a whole string between copies: a
// string here is one more reference to a block, pointing at its part of it. The menu reader makes
// four strings an entry; an allocation each cost as much as the rest of a large read, and the
// pieces they left were given back to the system and asked for again on the next read.
#include "ztr_search/menus/StringBlocks.h"

#include <algorithm>

namespace {

// A small read takes one small block; a large one takes blocks large enough to be few, but not
// so large that the unused end of the last one matters.
constexpr qsizetype smallestBlock = 4 * 1024;
constexpr qsizetype largestBlock = 256 * 1024;

} // namespace

QString StringBlocks::make(std::initializer_list<QStringView> pieces)
{
    qsizetype size = 0;
    for (const QStringView piece : pieces)
        size += piece.size();
    if (size == 0)
        return QString();

    makeRoom(size + 1);
    char16_t* const start = block_.data() + used_;
    char16_t* end = start;
    for (const QStringView piece : pieces)
        end = std::copy(piece.utf16(), piece.utf16() + piece.size(), end);
    // Every QString's characters are followed by a null, which utf16() callers rely on.
    *end = u'\0';
    used_ += size + 1;

    QString::DataPointer shared(block_);
    shared.setBegin(start);
    shared.size = size;
    return QString(std::move(shared));
}

void StringBlocks::makeRoom(qsizetype size)
{
    const qsizetype capacity = block_.constAllocatedCapacity();
    if (capacity - used_ >= size)
        return;
    const qsizetype next = std::max(size, std::clamp(2 * capacity, smallestBlock, largestBlock));
    block_ = QString::DataPointer(QTypedArrayData<char16_t>::allocate(next));
    Q_CHECK_PTR(block_.data());
    used_ = 0;
}
