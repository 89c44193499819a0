/*
 * Converts between a file's bytes and UTF-8 text according to its byte order mark. For UTF-16,
 * bytes are paired into code units in the marked byte order and then converted; encoding reverses
 * both steps and puts the mark back. UTF-8 text, with or without its mark, passes through byte for
 * byte.
 */
#include "platform/ini/FileEncoding.h"

#include "platform/ini/Utf8Decoder.h"

namespace ini::detail {
namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeMark = "\xFF\xFE";
constexpr std::string_view kUtf16BeMark = "\xFE\xFF";

std::u16string unitsFromBytes(std::string_view bytes, Encoding encoding) {
    // A stray last byte of an odd-sized file cannot form a code unit and is dropped.
    std::u16string units(bytes.size() / 2, u'\0');
    const bool littleEndian = encoding == Encoding::Utf16Le;
    for (size_t i = 0; i < units.size(); ++i) {
        const auto first = static_cast<unsigned char>(bytes[2 * i]);
        const auto second = static_cast<unsigned char>(bytes[2 * i + 1]);
        // Bytes 0x41 0x00 give 0x0041 ('A') in little-endian order and 0x4100 in big-endian order.
        units[i] =
            static_cast<char16_t>(littleEndian ? first | (second << 8) : (first << 8) | second);
    }
    return units;
}

std::string bytesFromUnits(std::u16string_view units, Encoding encoding) {
    std::string bytes;
    bytes.reserve(units.size() * 2);
    const bool littleEndian = encoding == Encoding::Utf16Le;
    for (const char16_t unit : units) {
        // Each unit is split into its low and high byte; 0x00E9 is written as E9 00 little-endian
        // and 00 E9 big-endian.
        const auto low = static_cast<char>(unit & 0xFF);
        const auto high = static_cast<char>(unit >> 8);
        bytes += littleEndian ? low : high;
        bytes += littleEndian ? high : low;
    }
    return bytes;
}

} // namespace

DecodedText decodeFileBytes(std::string_view bytes) {
    if (bytes.starts_with(kUtf16LeMark) || bytes.starts_with(kUtf16BeMark)) {
        const Encoding encoding =
            bytes.starts_with(kUtf16LeMark) ? Encoding::Utf16Le : Encoding::Utf16Be;
        // substr(2) drops the two-byte mark before pairing.
        const std::u16string units = unitsFromBytes(bytes.substr(2), encoding);
        // Both directions use Surrogates::Accept, so unpaired surrogates kept here are accepted
        // again by encodeFileText.
        return {encoding, utf16ToUtf8(units, Surrogates::Accept)};
    }
    if (bytes.starts_with(kUtf8Mark))
        return {Encoding::Utf8Bom, std::string(bytes.substr(kUtf8Mark.size()))};
    return {Encoding::Utf8, std::string(bytes)};
}

std::string encodeFileText(std::string_view text, Encoding encoding) {
    switch (encoding) {
    case Encoding::Utf8:
        return std::string(text);
    case Encoding::Utf8Bom:
        return std::string(kUtf8Mark) + std::string(text);
    case Encoding::Utf16Le:
        return std::string(kUtf16LeMark) +
               bytesFromUnits(utf8ToUtf16(text, Surrogates::Accept), encoding);
    case Encoding::Utf16Be:
        return std::string(kUtf16BeMark) +
               bytesFromUnits(utf8ToUtf16(text, Surrogates::Accept), encoding);
    }
    // Reached only for a value outside the named encodings, which is then written as plain UTF-8
    // without a mark.
    return std::string(text);
}

} // namespace ini::detail
