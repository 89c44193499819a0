/*
 * Looks up the consumer usage of button function codes 21-30 in a fixed table, and computes the
 * DPI level that a software DPI function moves to over the enabled levels.
 */
#include "mouse/app/ButtonFunctionTables.h"

namespace mouse {

std::optional<uint16_t> consumerUsage(int32_t code) {
    static constexpr std::array<uint16_t, 10> kUsages = {
        0x0223, // 21 home
        0x0183, // 22 media player (consumer control configuration)
        0x018A, // 23 mail
        0x00E9, // 24 volume up
        0x00EA, // 25 volume down
        0x00B6, // 26 previous track
        0x00B5, // 27 next track
        0x00E2, // 28 mute
        0x00CD, // 29 play/pause
        0x0192, // 30 calculator
    };
    // The index is code - 21, so code 24 picks the fourth entry, 0x00E9.
    if (code < 21 || code > 30)
        return std::nullopt;
    return kUsages[static_cast<size_t>(code - 21)];
}

// Down and Up move to the nearest enabled level in one direction without wrapping, and stay put at
// the end. Cycle wraps 3 to 0 and tries each level once, so the start level is tried last.
// Example: from level 3 with enabled {1,0,1,1}, Cycle gives 0.
int steppedDpiLevel(SoftwareDpi function, int level, const std::array<uint8_t, 4>& enabled) {
    auto on = [&](int l) { return l >= 0 && l < 4 && enabled[static_cast<size_t>(l)] != 0; };
    switch (function) {
    case SoftwareDpi::Down:
        for (int l = level - 1; l >= 0; --l)
            if (on(l))
                return l;
        return level;
    case SoftwareDpi::Up:
        for (int l = level + 1; l < 4; ++l)
            if (on(l))
                return l;
        return level;
    case SoftwareDpi::Cycle: {
        int l = level;
        for (int step = 0; step < 4; ++step) {
            l = l >= 3 ? 0 : l + 1;
            if (on(l))
                return l;
        }
        return level;
    }
    default:
        return level;
    }
}

} // namespace mouse
