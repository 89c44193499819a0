#pragma once

#include "common/keys/MacVkAndText.h"
#include "common/macros/KbMacro.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace macros {

// The keyboard's stored form of one macro: 2621 byte-text tokens (format version 3), or the
// older form whose header is six tokens shorter.
class KbMacroFormat {
  public:
    static constexpr int kCurrentVersion = 3;
    static constexpr size_t kTokens = 2621;
    static constexpr size_t kReadChars = 26648; // how much of a value the reader takes
    static constexpr size_t kNameTokens = 60;

    // The value of one macro key, every one of the 275 event slots included.
    static std::string write(const KbMacro& macro, const keys::MacVkAndText& keys);

    // Fills the record from a stored value. Missing tokens read as 0. Bank B is never stored
    // and keeps what the record held; so do the six extra header bytes when the file is of an
    // older version. Counts that do not fit the record are cut to its limits.
    static void read(std::string_view value, int fileVersion, KbMacro& macro,
                     const keys::MacVkAndText& keys);

    // The name alone, from the first 60 tokens.
    static std::string readName(std::string_view value);
};

} // namespace macros
