#pragma once

#include "platform/ini/IniFile.h"

#include <string>
#include <string_view>

namespace ini::detail {

struct DecodedText {
    Encoding encoding = Encoding::Utf8;
    std::string text; // UTF-8 (generalised for unpaired UTF-16 surrogates), line ends as stored
};

// Picks the encoding from the byte order mark (UTF-16 little or big endian, UTF-8) and decodes
// the bytes after it; without a mark the bytes are taken as UTF-8 and kept as they are, so a
// file in another code page is written back unchanged.
DecodedText decodeFileBytes(std::string_view bytes);
// The inverse of decodeFileBytes: the byte order mark of the encoding followed by the text.
std::string encodeFileText(std::string_view text, Encoding encoding);

} // namespace ini::detail
