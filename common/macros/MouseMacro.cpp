/*
 * Bridges the fixed-size UTF-16 name field to UTF-8 text through the shared name helpers, and
 * builds a blank macro whose repeat count is 1.
 */
#include "common/macros/MouseMacro.h"

#include "common/macros/MacroName.h"

namespace macros {

std::string MouseMacro::nameText() const {
    return nameFromField(name.data(), name.size());
}

void MouseMacro::setNameText(std::string_view utf8) {
    nameToField(utf8, name.data(), name.size(), kMaxNameChars);
}

MouseMacro MouseMacro::cleared() {
    MouseMacro macro;
    macro.repeatCount = 1;
    return macro;
}

} // namespace macros
