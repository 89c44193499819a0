/*
 * Packs the settings model into the 8-byte blocks a synchronisation writes. lightingSend first
 * derives the brightness, selected colour, enable masks and current mode, and may store a new
 * selected colour in the model. The block builders then place those values and the model's fields
 * into bit fields and nibble pairs. Addresses are written low byte first.
 */
#include "keyboard/app/KbDeviceBlocks.h"

namespace kb {

namespace {
uint8_t nibble(int value) { return static_cast<uint8_t>(value & 0x0F); }
// Two 4-bit values share one byte, high first. For example, nibbles(3, 0x1C) gives 0x3C, because
// only each value's low four bits count.
uint8_t nibbles(int high, int low) { return static_cast<uint8_t>((nibble(high) << 4) | nibble(low)); }
uint8_t lowByte(int value) { return static_cast<uint8_t>(value & 0xFF); }
uint8_t highByte(int value) { return static_cast<uint8_t>((value >> 8) & 0xFF); }
} // namespace

void KbDeviceBlocks::enableAllModes(KbSettings& settings) {
    for (int mode = 0; mode < kModeEnableCount; ++mode)
        settings.modeEnables[mode] = mode <= 11 ? 1 : 0;
}

int KbDeviceBlocks::brightnessSent(const KbSettings& settings) {
    switch (settings.ledMode) {
    // These lighting modes always send brightness 0; mode 3 does so only when its reaction type is
    // 0.
    case 1: case 4: case 5: case 9: case 10: case 11: return 0;
    case 3: return settings.reactionType == 0 ? 0 : settings.brightness;
    default: return settings.brightness;
    }
}

int KbDeviceBlocks::selectColourForSend(KbSettings& settings) {
    const int selected = settings.selectedColour;
    // A selection outside 1..kColourCount is returned as it is, and the model is left unchanged.
    if (selected < 1 || selected > kColourCount)
        return selected;
    for (int step = 0; step < kColourCount; ++step) {
        // Adding the step and taking the remainder wraps past the last colour back to 1. If no
        // colour is enabled, the old selection is returned.
        const int colour = (selected - 1 + step) % kColourCount + 1;
        if (settings.colourEnables[colour - 1]) {
            settings.selectedColour = colour;
            return colour;
        }
    }
    return selected;
}

KbLightingSend KbDeviceBlocks::lightingSend(KbSettings& settings, int previousMode) {
    KbLightingSend send;
    send.brightness = brightnessSent(settings);
    send.selectedColour = selectColourForSend(settings);
    for (int k = 0; k < kColourCount; ++k)
        send.colourMask |= settings.colourEnables[k] ? (1 << k) : 0;
    for (int k = 0; k < 12; ++k)
        send.wideModeMask |= settings.modeEnables[k + 1] ? (1 << k) : 0;
    for (int k = 0; k < 8; ++k)
        send.shortModeMask |= settings.modeEnables[k] ? (1 << k) : 0;
    int current = previousMode;
    // A nonzero previous mode is kept. Only when it is 0 does the first enabled mode 1-12 become
    // current, and it stays 0 if none is enabled.
    for (int mode = 1; current == 0 && mode <= 12; ++mode)
        if (settings.modeEnables[mode])
            current = mode;
    send.currentModeNumbers = {current, 0, 0};
    return send;
}

Block KbDeviceBlocks::header(int base) {
    return {0xE1, 0x1E, lowByte(base), highByte(base), 0xF0, 0x0F, 0x00, 0x00};
}

Block KbDeviceBlocks::lightingBlock1(const KbSettings& s, uint8_t keptBits, const KbLightingSend& send) {
    // Bit 7 is keysMode, bit 6 the Alt+F4 lock, bits 4-5 come from keptBits, bit 2 is the
    // Windows-key lock and bit 0 the all-keys lock.
    const uint8_t flags = static_cast<uint8_t>(((s.keysMode & 1) << 7) | ((s.altF4Lock & 1) << 6) |
                                               (keptBits & 0x30) | ((s.winKeyLock & 1) << 2) |
                                               (s.allKeysLock & 1));
    const auto& c = s.colours;
    return {flags,
            nibbles(c[0].red, c[0].green),
            nibbles(send.currentModeNumbers[0], c[0].blue),
            nibbles(c[1].red, c[1].green),
            nibbles(send.currentModeNumbers[1], c[1].blue),
            nibbles(c[2].red, c[2].green),
            nibbles(send.currentModeNumbers[2], c[2].blue),
            nibbles(c[3].red, c[3].green)};
}

Block KbDeviceBlocks::lightingBlock2(const KbSettings& s, const KbLightingSend& send) {
    const auto& c = s.colours;
    // The first high nibble carries bits 8-11 of the wide mode mask, and the low nibble finishes
    // colour 3 from block 1.
    return {nibbles(send.wideModeMask >> 8, c[3].blue),
            nibbles(c[4].red, c[4].green),
            nibbles(0, c[4].blue),
            nibbles(c[5].red, c[5].green),
            nibbles(0, c[5].blue),
            nibbles(c[6].red, c[6].green),
            nibbles(0, c[6].blue),
            static_cast<uint8_t>(0x80 | (s.reactionType & 0x03))};
}

Block KbDeviceBlocks::lightingProgram1(const KbSettings& s, const KbLightingSend& send, int base) {
    const int keyMap = base + kKeyMapOffset;
    const int macroArea = base + kMacroAreaOffset;
    // Byte 0 packs direction, brightness and speed; byte 1 packs symmetry, colour and mode. Then
    // come the colour mask with bit 7 set, the short mode mask, and the two addresses.
    return {static_cast<uint8_t>(((s.direction & 3) << 6) | ((send.brightness & 7) << 3) | (s.speed & 7)),
            static_cast<uint8_t>(((s.symmetry & 1) << 7) | ((send.selectedColour & 7) << 4) | (s.ledMode & 0x0F)),
            static_cast<uint8_t>(0x80 | (send.colourMask & 0x7F)),
            lowByte(send.shortModeMask),
            lowByte(keyMap), highByte(keyMap), lowByte(macroArea), highByte(macroArea)};
}

uint8_t KbDeviceBlocks::scrollByte(const KbSettings& settings) {
    return nibbles(settings.scroll[0], settings.scroll[1]);
}

Block KbDeviceBlocks::keyMapColumn(const DeviceKeyMap& map, int column) {
    Block block{};
    for (int row = 0; row < kMatrixRows; ++row)
        block[row] = lowByte(map[row][column]);
    return block;
}

Block KbDeviceBlocks::fnRow(const KbSettings& settings, int row) {
    Block block{};
    // Row 0 fills bytes 0-7 with Fn 1-8. Any other row fills bytes 0-3 with Fn 9-12 and leaves the
    // rest 0.
    const int first = row == 0 ? 0 : 8;
    const int count = row == 0 ? 8 : 4;
    for (int i = 0; i < count; ++i)
        block[i] = lowByte(settings.fnFunctions[first + i]);
    return block;
}

} // namespace kb
