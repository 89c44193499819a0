/*
 * Converts the fixed UTF-16LE name field to and from UTF-8 and builds the blank macro, whose
 * repeat count is 1.
 */
#include "common/macros/KbMacro.h"

#include "common/macros/MacroName.h"

namespace macros {

std::string KbMacro::nameText() const {
    return nameFromField(name.data(), name.size());
}

void KbMacro::setNameText(std::string_view utf8) {
    nameToField(utf8, name.data(), name.size(), kMaxNameChars);
}

KbMacro KbMacro::cleared() {
    KbMacro macro;
    macro.repeatCount = 1;
    return macro;
}

} // namespace macros
