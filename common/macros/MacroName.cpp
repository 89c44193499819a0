/*
 * Converts group and macro names between UTF-8 text and the fixed UTF-16LE byte fields of the
 * records, measures them in UTF-16 code units, and decides whether a name may be used. nameProblem
 * runs its checks in a fixed order and returns the text of the first one that fails.
 */
#include "common/macros/MacroName.h"

#include "platform/ini/IniFile.h"

#include <algorithm>
#include <cstring>

namespace macros {

std::string nameFromField(const uint8_t* field, size_t fieldBytes) {
    std::u16string units;
    for (size_t i = 0; i + 1 < fieldBytes; i += 2) {
        // The low byte comes first, so the bytes 0x41 0x00 give 'A'; an odd byte left at the end
        // of the field is ignored by the loop bound.
        const char16_t unit = static_cast<char16_t>(field[i] | (field[i + 1] << 8));
        if (unit == 0)
            break;
        units.push_back(unit);
    }
    return ini::utf16ToUtf8(units);
}

void nameToField(std::string_view utf8, uint8_t* field, size_t fieldBytes, size_t maxChars) {
    std::memset(field, 0, fieldBytes);
    // One code unit is kept back for the NUL: a 40-byte field holds 20 units, so at most 19 are
    // text, and a field of 0 or 1 byte stores nothing.
    const size_t room = fieldBytes / 2 == 0 ? 0 : fieldBytes / 2 - 1;
    const std::u16string units = ini::utf8ToUtf16(ini::cutToChars(utf8, std::min(maxChars, room)));
    // The cut above already uses the smaller of maxChars and room; this bound still stops at room.
    for (size_t i = 0; i < units.size() && i < room; ++i) {
        field[2 * i] = static_cast<uint8_t>(units[i] & 0xFF);
        field[2 * i + 1] = static_cast<uint8_t>(units[i] >> 8);
    }
}

size_t nameLength(std::string_view utf8) {
    return ini::utf8ToUtf16(utf8).size();
}

bool isSafeName(std::string_view utf8) {
    if (utf8.find("..") != std::string_view::npos)
        return false;
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        // Control bytes below 0x20 and DEL are refused, while bytes of 0x80 and above, the parts
        // of multi-byte UTF-8 characters, pass.
        if (c == '/' || c == '\\' || byte < 0x20 || byte == 0x7F)
            return false;
    }
    return true;
}

std::string nameProblem(std::string_view utf8, size_t maxChars) {
    if (utf8.empty())
        return "the name is empty";
    // Storage is checked before safety and length, so a name with several problems reports only
    // the first of them.
    if (std::string problem = ini::storedValueProblem(utf8); !problem.empty())
        return "the name cannot be stored: " + problem;
    if (!isSafeName(utf8))
        return "the name holds a slash, a backslash or \"..\"";
    if (nameLength(utf8) > maxChars)
        return "the name is longer than " + std::to_string(maxChars) + " characters";
    return {};
}

} // namespace macros
