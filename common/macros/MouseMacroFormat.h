#pragma once

#include "common/keys/MacVkAndText.h"
#include "common/macros/MouseMacro.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace macros {

// The mouse's stored form of one macro: 1064 byte-text tokens, a 44-token header and four
// tokens per event slot (code as a virtual-key code, type, pause low, pause high).
class MouseMacroFormat {
  public:
    static constexpr size_t kTokens = 1064;
    static constexpr size_t kReadChars = 3191;
    static constexpr size_t kNameTokens = 40;

    static std::string write(const MouseMacro& macro, const keys::MacVkAndText& keys);
    static void read(std::string_view value, MouseMacro& macro, const keys::MacVkAndText& keys);
    static std::string readName(std::string_view value);
};

} // namespace macros
