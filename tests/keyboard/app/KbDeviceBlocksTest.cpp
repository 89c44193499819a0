/*
 * Checks how keyboard settings become the 8-byte blocks sent to the keyboard. It covers which
 * colour is sent and stored back, which LED modes send zero brightness, and the exact bytes of the
 * lighting blocks, the header, the scroll byte and an Fn row for one fixed set of settings.
 */
#include "keyboard/app/KbDeviceBlocks.h"

#include <gtest/gtest.h>

namespace {

TEST(KbDeviceBlocks, SelectedColourSentIsTheNextEnabledOneAndIsStored) {
    // selectedColour is 1-based here, with 0 kept as 0. With colours 2 and 5 enabled, colour 3
    // moves on to 5, colour 6 wraps round to 2, and colours 2 and 5 stay as they are.
    struct Case { int selected; int expected; } cases[] = {{3, 5}, {6, 2}, {5, 5}, {0, 0}, {2, 2}};
    for (const auto& c : cases) {
        kb::KbSettings s;
        s.colourEnables = {0, 1, 0, 0, 1, 0, 0};
        s.selectedColour = c.selected;
        EXPECT_EQ(kb::KbDeviceBlocks::selectColourForSend(s), c.expected) << c.selected;
        EXPECT_EQ(s.selectedColour, c.expected);
    }
    // With the enables left as constructed, the selected colour goes out unchanged.
    kb::KbSettings none;
    none.selectedColour = 4;
    EXPECT_EQ(kb::KbDeviceBlocks::selectColourForSend(none), 4);
}

TEST(KbDeviceBlocks, BrightnessSentPerMode) {
    for (int mode = 0; mode < 12; ++mode) {
        kb::KbSettings s;
        s.ledMode = mode;
        s.brightness = 4;
        // Modes 1, 3, 4, 5 and 9 to 11 send brightness 0; the others send the stored 4.
        const bool zero = mode == 1 || mode == 4 || mode == 5 || mode >= 9 || mode == 3;
        EXPECT_EQ(kb::KbDeviceBlocks::brightnessSent(s), zero ? 0 : 4) << mode;
        // With reaction type 2, mode 3 sends its brightness again; the other modes are not
        // rechecked.
        s.reactionType = 2;
        if (mode == 3) {
            EXPECT_EQ(kb::KbDeviceBlocks::brightnessSent(s), 4);
        }
    }
}

TEST(KbDeviceBlocks, LightingBlocksLayTheFieldsOutAsTheKeyboardReadsThem) {
    kb::KbSettings s;
    s.keysMode = 1;
    s.altF4Lock = 1;
    s.winKeyLock = 1;
    for (int c = 0; c < 7; ++c)
        s.colours[c] = {c + 1, c + 8, 15 - c};
    s.colourEnables = {1, 0, 1, 0, 0, 0, 1};
    s.ledMode = 6;
    s.direction = 2;
    s.brightness = 5;
    s.speed = 3;
    s.symmetry = 1;
    s.selectedColour = 2;
    s.reactionType = 3;
    // Enabling every mode sets all 11 bits of the wide mask and all 8 bits of the short mask.
    kb::KbDeviceBlocks::enableAllModes(s);
    const kb::KbLightingSend send = kb::KbDeviceBlocks::lightingSend(s, 0);
    EXPECT_EQ(send.wideModeMask, 0x7FF);
    EXPECT_EQ(send.shortModeMask, 0xFF);
    EXPECT_EQ(send.currentModeNumbers[0], 1);
    // Colour 2 is disabled, so the next enabled one, 3, is sent.
    EXPECT_EQ(send.selectedColour, 3);
    EXPECT_EQ(kb::KbDeviceBlocks::lightingSend(s, 6).currentModeNumbers[0], 6);

    const kb::Block block1 = kb::KbDeviceBlocks::lightingBlock1(s, 0xFF, send);
    EXPECT_EQ(block1, (kb::Block{0xF4, 0x18, 0x1F, 0x29, 0x0E, 0x3A, 0x0D, 0x4B}));
    const kb::Block block2 = kb::KbDeviceBlocks::lightingBlock2(s, send);
    EXPECT_EQ(block2, (kb::Block{0x7C, 0x5C, 0x0B, 0x6D, 0x0A, 0x7E, 0x09, 0x83}));
    const kb::Block program = kb::KbDeviceBlocks::lightingProgram1(s, send, 0x0400);
    EXPECT_EQ(program, (kb::Block{0xAB, 0xB6, 0xC5, 0xFF, 0x48, 0x04, 0xF8, 0x04}));
    EXPECT_EQ(kb::KbDeviceBlocks::header(0x0400), (kb::Block{0xE1, 0x1E, 0x00, 0x04, 0xF0, 0x0F, 0x00, 0x00}));
    s.scroll = {7, 1};
    // The first scroll entry takes the high nibble and the second the low one.
    EXPECT_EQ(kb::KbDeviceBlocks::scrollByte(s), 0x71);
    for (int f = 0; f < 12; ++f)
        s.fnFunctions[f] = 201 + f;
    // Row 1 carries functions 9 to 12 (209 to 212), padded with zeros to eight bytes.
    EXPECT_EQ(kb::KbDeviceBlocks::fnRow(s, 1), (kb::Block{209, 210, 211, 212, 0, 0, 0, 0}));
}

} // namespace
