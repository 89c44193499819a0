#pragma once

#include "common/keys/MacVkAndText.h"

#include <cstdint>

namespace macros {

// Group files keep key codes as virtual-key codes of the user's layout. Kind 0 (a pause) and the
// special event kinds 0xF6-0xFB are not keys and keep their value; every other code goes
// through the layout table (which also applies the program's mouse-button rule).
inline uint8_t codeToStored(uint8_t code, const keys::MacVkAndText& keys) {
    if (code == 0 || (code >= 0xF6 && code <= 0xFB))
        return code;
    return keys.UsageToVk(code);
}

inline uint8_t codeFromStored(uint8_t stored, const keys::MacVkAndText& keys) {
    if (stored == 0 || (stored >= 0xF6 && stored <= 0xFB))
        return stored;
    return keys.VkToUsage(stored);
}

} // namespace macros
