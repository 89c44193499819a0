#include "platform/input/UsageKeycodes.h"

#include <array>

#include <linux/input-event-codes.h>

namespace input {
namespace {

// HID keyboard usages 0x00-0x94 in order; 0 where the usage is no key we can press.
constexpr std::array<uint16_t, 0x95> kKeys = {
    0, 0, 0, 0,                                              // 0x00-0x03: no key, errors
    30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,      // 0x04-0x10: A-M
    49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44,      // 0x11-0x1D: N-Z
    2, 3, 4, 5, 6, 7, 8, 9, 10, 11,                          // 0x1E-0x27: 1-9, 0
    28, 1, 14, 15, 57, 12, 13, 26, 27, 43, 43, 39, 40, 41,   // 0x28-0x35: Enter ... grave
    51, 52, 53, 58,                                          // 0x36-0x39: , . / Caps Lock
    59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 87, 88,          // 0x3A-0x45: F1-F12
    99, 70, 119, 110, 102, 104, 111, 107, 109,               // 0x46-0x4E: PrtSc ... PgDn
    106, 105, 108, 103,                                      // 0x4F-0x52: arrows R L D U
    69, 98, 55, 74, 78, 96,                                  // 0x53-0x58: Num Lock, keypad / * - + Enter
    79, 80, 81, 75, 76, 77, 71, 72, 73, 82, 83,              // 0x59-0x63: keypad 1-9, 0, .
    86, 127, 116, 117,                                       // 0x64-0x67: 102nd, menu, power, keypad =
    183, 184, 185, 186, 187, 188, 189, 190, 191, 192, 193, 194, // 0x68-0x73: F13-F24
    134, 138, 130, 132, 128, 129, 131, 137, 133, 135, 136,   // 0x74-0x7E: open ... find
    113, 115, 114,                                           // 0x7F-0x81: mute, volume up, down
    0, 0, 0, 121, 0, 89, 93, 124, 92, 94, 95,                // 0x82-0x8C: keypad comma, Japanese keys
    0, 0, 0, 122, 123, 90, 91, 85,                           // 0x8D-0x94: Korean and Japanese keys
};

// Device key codes 0xA6-0xB7 are no keyboard usages in our macros: a recorded multimedia or
// browser key keeps its virtual-key code there (the layout tables pass these codes through),
// so they are played as the Linux key a keyboard's own media key sends.
constexpr uint16_t kMediaFirst = 0xA6;
constexpr std::array<uint16_t, 0x12> kMediaKeys = {
    KEY_BACK, KEY_FORWARD, KEY_REFRESH, KEY_STOP, KEY_SEARCH, KEY_BOOKMARKS, // 0xA6-0xAB: browser
    KEY_HOMEPAGE,                                                           // 0xAC: browser home
    KEY_MUTE, KEY_VOLUMEDOWN, KEY_VOLUMEUP,                                 // 0xAD-0xAF: volume
    KEY_NEXTSONG, KEY_PREVIOUSSONG, KEY_STOPCD, KEY_PLAYPAUSE,              // 0xB0-0xB3: media
    KEY_MAIL, KEY_MEDIA, KEY_COMPUTER, KEY_CALC,                            // 0xB4-0xB7: launch keys
};

// The keypad's Clear and Separator keys reach our macros only from keys captured without a
// position (the keysyms Clear, KP_Begin, KP_Separator). On a PC keyboard those are keypad 5
// with Num Lock off and the keypad comma, so they are played on those keys.
uint16_t keypadAlias(uint8_t usage) {
    switch (usage) {
    case 0x9C: return KEY_KP5;
    case 0x9F: return KEY_KPCOMMA;
    default: return 0;
    }
}

// HID usages 0xE0-0xE7: left Ctrl, Shift, Alt, Super, right Ctrl, Shift, Alt, Super.
constexpr std::array<uint16_t, 8> kModifiers = {29, 42, 56, 125, 97, 54, 100, 126};

} // namespace

uint16_t linuxKeyForUsage(uint8_t usage) {
    if (usage < kKeys.size())
        return kKeys[usage];
    if (usage >= kMediaFirst && usage < kMediaFirst + kMediaKeys.size())
        return kMediaKeys[usage - kMediaFirst];
    if (usage >= 0xE0 && usage <= 0xE7)
        return kModifiers[usage - 0xE0];
    return keypadAlias(usage);
}

} // namespace input
