#pragma once

#include <string>
#include <string_view>

namespace ini::detail {

// Marks a byte that does not start a well-formed UTF-8 sequence.
inline constexpr char32_t kInvalidCodePoint = 0xFFFFFFFF;
inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// Settings files written by other programs may hold UTF-16 text with unpaired surrogates. To
// keep such lines unchanged when a file is written back, they are held in memory in the
// generalised form of UTF-8 that also encodes single surrogates (three bytes each).
enum class Surrogates { Reject, Accept };

// Decodes the code point at text[position] and moves position past it. A malformed sequence
// consumes one byte and gives kInvalidCodePoint.
inline char32_t decodeUtf8(std::string_view text, size_t& position, Surrogates surrogates) {
    const auto byteAt = [&](size_t index) { return static_cast<unsigned char>(text[index]); };
    const unsigned char lead = byteAt(position);
    if (lead < 0x80) {
        ++position;
        return lead;
    }
    size_t length = 0;
    char32_t codePoint = 0;
    char32_t smallest = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, codePoint = lead & 0x1F, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, codePoint = lead & 0x0F, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, codePoint = lead & 0x07, smallest = 0x10000;
    } else {
        ++position;
        return kInvalidCodePoint;
    }
    if (position + length > text.size()) {
        ++position;
        return kInvalidCodePoint;
    }
    for (size_t i = 1; i < length; ++i) {
        const unsigned char next = byteAt(position + i);
        if ((next & 0xC0) != 0x80) {
            ++position;
            return kInvalidCodePoint;
        }
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    if (codePoint < smallest || codePoint > 0x10FFFF ||
        (surrogate && surrogates == Surrogates::Reject)) {
        ++position;
        return kInvalidCodePoint;
    }
    position += length;
    return codePoint;
}

inline void appendUtf8(std::string& out, char32_t codePoint) {
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

inline void appendUtf16(std::u16string& out, char32_t codePoint) {
    if (codePoint < 0x10000) {
        out += static_cast<char16_t>(codePoint);
    } else {
        codePoint -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (codePoint >> 10));
        out += static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF));
    }
}

// Converts UTF-16 code units to UTF-8; unpaired surrogates are either kept in the generalised
// form (Accept) or replaced by U+FFFD (Reject).
std::string utf16ToUtf8(std::u16string_view text, Surrogates surrogates);
// Converts (generalised) UTF-8 to UTF-16; malformed bytes become U+FFFD.
std::u16string utf8ToUtf16(std::string_view text, Surrogates surrogates);
// The text with every malformed byte and every single surrogate replaced by U+FFFD, so callers
// always receive well-formed UTF-8; with maxChars, only as much of it as cutToChars keeps of
// that (a value read for a short field is not converted whole first).
std::string wellFormedUtf8(std::string_view text, size_t maxChars = std::string_view::npos);

} // namespace ini::detail
