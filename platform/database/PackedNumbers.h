// Whole numbers kept as their differences from the number before them, in as few bytes as each
// difference needs: the keys of a search's rows come in order and lie close together, so most
// take a byte. A difference of either sign is folded so that a small one stays small (0, -1, 1,
// -2… become 0, 1, 2, 3…), then written seven bits a byte, the lowest first, a byte with its top
// bit set having another after it. The arithmetic is unsigned: the difference of any two numbers
// wraps instead of overflowing.
#pragma once

#include <QtGlobal>
#include <cstdint>
#include <vector>

namespace platform {

// Appends `to` as its difference from `from`.
inline void appendPacked(std::vector<std::uint8_t>& bytes, qint64 from, qint64 to)
{
    const std::uint64_t difference = static_cast<std::uint64_t>(to) - static_cast<std::uint64_t>(from);
    std::uint64_t encoded = (difference << 1) ^ (0 - (difference >> 63));
    for (; encoded >= 0x80; encoded >>= 7)
        bytes.push_back(static_cast<std::uint8_t>(encoded | 0x80));
    bytes.push_back(static_cast<std::uint8_t>(encoded));
}

// The number appendPacked() wrote at `at` after `from`; `at` moves past it.
inline qint64 readPacked(const std::uint8_t*& at, qint64 from)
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

} // namespace platform
