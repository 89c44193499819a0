/*
 * Text is converted between UTF-8 and UTF-16, and UTF-8 is cut to a count of UTF-16 code units. A
 * malformed sequence becomes the replacement character, except that cutToChars keeps bytes as they
 * stand. The public forms use the detail versions with surrogates rejected.
 */
#include "platform/ini/IniFile.h"
#include "platform/ini/Utf8Decoder.h"

namespace ini {
namespace detail {

std::string utf16ToUtf8(std::u16string_view text, Surrogates surrogates) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t unit = text[i];
        const bool high = unit >= 0xD800 && unit <= 0xDBFF;
        const bool lowFollows =
            i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF;
        if (high && lowFollows) {
            // A high surrogate followed by a low one becomes one code point; D83D DE00 gives
            // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
            continue;
        }
        // A surrogate outside a pair becomes the replacement character under Reject and is encoded
        // as it stands under Accept.
        const bool single = unit >= 0xD800 && unit <= 0xDFFF;
        appendUtf8(out, single && surrogates == Surrogates::Reject ? kReplacementCharacter : unit);
    }
    return out;
}

std::u16string utf8ToUtf16(std::string_view text, Surrogates surrogates) {
    std::u16string out;
    out.reserve(text.size());
    for (size_t position = 0; position < text.size();) {
        const char32_t codePoint = decodeUtf8(text, position, surrogates);
        // The loop relies on decodeUtf8 moving position past what it read.
        appendUtf16(out, codePoint == kInvalidCodePoint ? kReplacementCharacter : codePoint);
    }
    return out;
}

// Well-formed stretches are copied whole; only a malformed sequence costs a step of its own.
std::string wellFormedUtf8(std::string_view text, size_t maxChars) {
    std::string out;
    size_t units = 0;   // UTF-16 code units taken so far
    size_t copied = 0;  // text before this is in out
    size_t position = 0;
    while (position < text.size()) {
        const size_t start = position;
        const char32_t codePoint = decodeUtf8(text, position, Surrogates::Reject);
        // A code point at or above 0x10000 takes two UTF-16 units; an invalid sequence takes one,
        // as its replacement character does.
        const size_t width = codePoint != kInvalidCodePoint && codePoint >= 0x10000 ? 2 : 1;
        // Stopping before the character that would pass maxChars means no character is split. With
        // maxChars 1, a four-byte character gives an empty result.
        if (units + width > maxChars) {
            position = start;
            break;
        }
        units += width;
        if (codePoint == kInvalidCodePoint) {
            // A single surrogate in the generalised form is one character, not three bytes.
            size_t probe = start;
            if (decodeUtf8(text, probe, Surrogates::Accept) != kInvalidCodePoint)
                position = probe;
            out.append(text.substr(copied, start - copied));
            appendUtf8(out, kReplacementCharacter);
            copied = position;
        }
    }
    out.append(text.substr(copied, position - copied));
    return out;
}

} // namespace detail

std::u16string utf8ToUtf16(std::string_view text) {
    return detail::utf8ToUtf16(text, detail::Surrogates::Reject);
}

std::string utf16ToUtf8(std::u16string_view text) {
    return detail::utf16ToUtf8(text, detail::Surrogates::Reject);
}

std::string cutToChars(std::string_view text, size_t maxChars) {
    size_t units = 0;
    size_t position = 0;
    while (position < text.size()) {
        size_t next = position;
        const char32_t codePoint = detail::decodeUtf8(text, next, detail::Surrogates::Reject);
        // Invalid bytes are kept unchanged and count one unit per decode step.
        const size_t width = codePoint != detail::kInvalidCodePoint && codePoint >= 0x10000 ? 2 : 1;
        if (units + width > maxChars)
            break;
        units += width;
        position = next;
    }
    return std::string(text.substr(0, position));
}

} // namespace ini
