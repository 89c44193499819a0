/*
 * Serialises a mouse macro to byte text and back in one fixed order: 40 name bytes, mode, repeat
 * count low then high, event count, then four tokens for each of the 255 slots. Codes pass through
 * the key translation on both write and read. Words are little-endian. readName decodes only the
 * name.
 */
#include "common/macros/MouseMacroFormat.h"

#include "common/macros/ByteText.h"
#include "common/macros/KeyTranslation.h"

#include <vector>

namespace macros {

std::string MouseMacroFormat::write(const MouseMacro& macro, const keys::MacVkAndText& keys) {
    std::vector<uint8_t> out;
    out.reserve(kTokens);
    out.insert(out.end(), macro.name.begin(), macro.name.end());
    out.push_back(macro.mode);
    out.push_back(static_cast<uint8_t>(macro.repeatCount & 0xFF));
    out.push_back(static_cast<uint8_t>(macro.repeatCount >> 8));
    out.push_back(macro.eventCount);
    for (int k = 0; k < MouseMacro::kSlots; ++k) {
        // The distance of a movement sits in the code byte and is translated like a key code;
        // the stored files have always been written that way.
        out.push_back(codeToStored(macro.code[k], keys));
        out.push_back(macro.type[k]);
        out.push_back(static_cast<uint8_t>(macro.pause[k] & 0xFF));
        out.push_back(static_cast<uint8_t>(macro.pause[k] >> 8));
    }
    return toByteText(out);
}

void MouseMacroFormat::read(std::string_view value, MouseMacro& macro,
                            const keys::MacVkAndText& keys) {
    ByteTextCursor cursor(value);
    for (uint8_t& byte : macro.name)
        byte = cursor.byte();
    // The last two name bytes are forced to zero, so the UTF-16 name ends in a NUL character
    // whatever the stored text held.
    macro.name[MouseMacro::kNameBytes - 2] = 0;
    macro.name[MouseMacro::kNameBytes - 1] = 0;
    macro.mode = cursor.byte();
    macro.repeatCount = cursor.word();
    macro.eventCount = cursor.byte();
    for (int k = 0; k < MouseMacro::kSlots; ++k) {
        macro.code[k] = codeFromStored(cursor.byte(), keys);
        macro.type[k] = cursor.byte();
        macro.pause[k] = cursor.word();
    }
}

// Reads only the 40 name tokens into a blank record and leaves the rest of the value unread.
std::string MouseMacroFormat::readName(std::string_view value) {
    MouseMacro macro;
    ByteTextCursor cursor(value);
    for (uint8_t& byte : macro.name)
        byte = cursor.byte();
    return macro.nameText();
}

} // namespace macros
