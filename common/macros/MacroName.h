#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace macros {

// Name fields of the records: UTF-16LE code units, NUL-terminated inside a fixed byte field.
std::string nameFromField(const uint8_t* field, size_t fieldBytes);
// Clears the field and stores the text cut to maxChars UTF-16 code units (never inside a
// character); the field always keeps room for the terminating NUL.
void nameToField(std::string_view utf8, uint8_t* field, size_t fieldBytes, size_t maxChars);
// Length of a text in UTF-16 code units, the unit in which name limits are counted.
size_t nameLength(std::string_view utf8);

// True when a group or macro name may be used: it must not reach outside the macro folder as
// part of a file name, so it may hold no path separator (either slash), no "..", and no
// control character.
bool isSafeName(std::string_view utf8);

// Why a group or macro name cannot be used, in words for the user; empty when it can. A name
// must be safe as a file name (above), not empty, at most maxChars characters, and read back
// from the settings files exactly as it was written (no blanks at its ends, no surrounding
// double quotes, valid UTF-8), or it would be lost or turn into another group's name.
std::string nameProblem(std::string_view utf8, size_t maxChars);

} // namespace macros
