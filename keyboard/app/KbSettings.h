#pragma once

#include <array>
#include <cstdint>

namespace kb {

inline constexpr int kKeyCount = 160;        // key indices 0-159 of the keyboard picture
inline constexpr int kMatrixRows = 8;        // key positions: row 0-7 ...
inline constexpr int kMatrixColumns = 20;    // ... column 0-19
inline constexpr int kMacroSlotCount = 20;   // macro slots the keyboard stores
inline constexpr int kFnKeyCount = 12;       // Fn+F1 ... Fn+F12
inline constexpr int kColourCount = 7;       // user colours of the lighting
inline constexpr int kModeEnableCount = 13;  // HR_LED_MODE_EN0 ... EN12
inline constexpr int kUnbound = 255;         // macro slot binding "none"

// One macro slot: the macro group and the macro within it, 255 each when unbound.
struct MacroSlot {
    int group = kUnbound;
    int macro = kUnbound;
    bool bound() const { return group != kUnbound && macro != kUnbound; }
    bool operator==(const MacroSlot&) const = default;
};

// One colour as stored: four-bit inverted intensities (0 full, 15 off).
struct StoredColour {
    int red = 0;
    int green = 0;
    int blue = 0;
    bool operator==(const StoredColour&) const = default;
};

// The current keyboard profile in memory: the key half (what each key does) and the lighting
// half. Values are kept as the profile files hold them (decimal numbers, one int each).
struct KbSettings {
    // Keys.
    std::array<int, kKeyCount> keyMap{};        // key function code per key index (KU_%d)
    std::array<MacroSlot, kMacroSlotCount> macroSlots{};
    std::array<int, kFnKeyCount> fnFunctions{}; // UFN_F1 ... UFN_F12
    std::array<int, 2> scroll{};                // USCROLL0, USCROLL1
    int keysMode = 1;                           // 1: own key map in force, 0: factory map
    int altF4Lock = 0;
    int winKeyLock = 0;
    int allKeysLock = 0;
    int modeIndicator = 0;                      // shown and saved, never sent

    // Lighting.
    int singleColour = 0;
    std::array<StoredColour, kColourCount> colours{};
    int reactLedRecord = 0;                     // HR_REACT_LED: what the last sync sent
    int direction = 0;
    int brightness = 0;
    int speed = 0;
    int symmetry = 0;
    int selectedColour = 0;                     // 0 none, k colour k
    std::array<int, kColourCount> colourEnables{};
    int ledMode = 0;
    std::array<int, kModeEnableCount> modeEnables{};
    int reactionType = 0;

    bool operator==(const KbSettings&) const = default;
};

// Macro slot codes: slots 0-10 are codes 165-175, slots 11-19 codes 184-192.
inline bool isMacroSlotCode(int code) {
    return (code >= 165 && code <= 175) || (code >= 184 && code <= 192);
}
inline int macroSlotOfCode(int code) {
    if (code >= 165 && code <= 175)
        return code - 165;
    if (code >= 184 && code <= 192)
        return code - 184 + 11;
    return -1;
}
inline int macroSlotCode(int slot) { return slot <= 10 ? 165 + slot : 184 + slot - 11; }

} // namespace kb
