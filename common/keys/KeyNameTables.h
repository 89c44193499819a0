#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace keys {

// The names of the device key codes in one language; an empty entry means the language has
// no name for that code (shown as "NULL").
using KeyNameTable = std::array<std::string, 256>;

// The table for a language number 0-24, or nullptr outside that range. Several languages
// share a table (Chinese, English, Brazilian Portuguese, traditional Chinese and Flemish use
// the English names). Built once, on first use; safe to call from several threads.
const KeyNameTable* keyNameTableFor(int languageIndex);

// The English table, the reference every other language follows in its set of named codes.
const KeyNameTable& englishKeyNames();

} // namespace keys
