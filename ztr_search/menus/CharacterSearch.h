// Looking for a few characters in a text, eight characters at a time where the processor allows.
// The menu reader looks through every line of a large file a few times; QStringView::indexOf
// spends about a hundred instructions a call before it looks at a character, more than a whole
// menu line takes here. Plain code, no Qt beyond the string view.
#pragma once

#include <QStringView>
#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <string_view>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

class CharacterSearch {
public:
    static constexpr std::size_t mostCharacters = 4;

    // Up to mostCharacters characters.
    explicit CharacterSearch(std::u16string_view characters)
        : count_(std::min(characters.size(), mostCharacters))
    {
        Q_ASSERT(characters.size() <= mostCharacters);
        std::copy_n(characters.begin(), count_, characters_.begin());
#if defined(__SSE2__)
        for (std::size_t i = 0; i < count_; ++i)
            wanted_[i] = _mm_set1_epi16(static_cast<short>(characters_[i]));
#endif
    }

    // Where the first of the characters stands in `text` from `from` on, or -1.
    qsizetype first(QStringView text, qsizetype from = 0) const
    {
        qsizetype found = -1;
        forEach(
            text,
            [&found](qsizetype at) {
                found = at;
                return false;
            },
            from);
        return found;
    }

    // Calls found(position) for every position of one of the characters in `text` from `from`
    // on, in order, until it returns false.
    template <typename Found> void forEach(QStringView text, Found found, qsizetype from = 0) const
    {
        const char16_t* characters = text.utf16();
        const qsizetype size = text.size();
        qsizetype at = from;
#if defined(__SSE2__)
        if (size >= 8) {
            for (; at < size; at += 8) {
                // The last eight overlap those already looked at, whose matches are shifted out.
                const qsizetype start = std::min(at, size - 8);
                for (unsigned matches = matchesInEight(characters + start) >> (at - start); matches != 0;
                     matches &= matches - 1) {
                    if (!found(at + std::countr_zero(matches)))
                        return;
                }
            }
            return;
        }
#endif
        for (; at < size; ++at)
            if (isWanted(characters[at]) && !found(at))
                return;
    }

private:
    bool isWanted(char16_t character) const
    {
        return std::find(characters_.begin(), characters_.begin() + count_, character) != characters_.begin() + count_;
    }

#if defined(__SSE2__)
    // One bit for each of the eight characters from `eight` on that is wanted.
    unsigned matchesInEight(const char16_t* eight) const
    {
        const __m128i loaded = _mm_loadu_si128(reinterpret_cast<const __m128i*>(eight));
        __m128i matches = _mm_setzero_si128();
        for (std::size_t i = 0; i < count_; ++i)
            matches = _mm_or_si128(matches, _mm_cmpeq_epi16(loaded, wanted_[i]));
        // Each character gives two equal bytes; one of them is enough.
        return static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(matches, _mm_setzero_si128())));
    }

    __m128i wanted_[mostCharacters] {};
#endif
    std::array<char16_t, mostCharacters> characters_ {};
    std::size_t count_;
};
