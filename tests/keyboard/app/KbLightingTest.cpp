/*
 * Exercises the lighting page logic, which reads and changes a KbSettings held by reference. It
 * covers the four-bit colour encoding, slider clicks, mode changes, enable and selection switches,
 * direction buttons, and the page state with its greyed controls. Tests set s.ledMode directly to
 * put the page in a mode and then call the handlers, whose effect depends on that mode.
 */
#include "keyboard/app/KbLighting.h"

#include <gtest/gtest.h>

namespace {

// Only the top four bits of each channel are kept, and they are stored inverted. Picked 128 has
// top bits 8, is stored as 15 - 8 = 7, and is shown back as (15 - 7) * 16 + 15 = 143.
TEST(KbLighting, ColourEncodingKeepsTheUpperFourBitsInverted) {
    struct Case { kb::ShownColour picked; kb::StoredColour stored; kb::ShownColour shown; } cases[] = {
        {{255, 0, 0}, {0, 15, 15}, {255, 15, 15}},
        {{0, 128, 17}, {15, 7, 14}, {15, 143, 31}},
        {{15, 16, 240}, {15, 14, 0}, {15, 31, 255}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(kb::KbLighting::encodeColour(c.picked), c.stored);
        EXPECT_EQ(kb::KbLighting::shownColour(c.stored), c.shown);
    }
}

TEST(KbLighting, SlidersIgnoreTheModesThatDoNotUseThem) {
    kb::KbSettings s;
    kb::KbLighting lighting(s);
    // Mode 2 takes brightness clicks but not speed clicks, and mode 4 the reverse; the resulting
    // value of 6, 0 or 5 depends on where the click falls on the slider.
    s.ledMode = 2;
    lighting.brightnessClick(100, 100, 70);
    EXPECT_EQ(s.brightness, 6);
    lighting.brightnessClick(169, 100, 70);
    EXPECT_EQ(s.brightness, 0);
    lighting.speedClick(160, 100, 60); // mode 2 has no speed
    EXPECT_EQ(s.speed, 0);
    s.ledMode = 4;
    lighting.brightnessClick(130, 100, 70);
    EXPECT_EQ(s.brightness, 0);
    lighting.speedClick(159, 100, 60);
    EXPECT_EQ(s.speed, 5);
}

TEST(KbLighting, ModeChangeAndSwitchesKeepTheSelectionConsistent) {
    kb::KbSettings s;
    kb::KbLighting lighting(s);
    // With colours 1 and 4 enabled and single-colour on, entering mode 6 gives selection 2; mode 8
    // then clears both the single-colour flag and the selection.
    s.colourEnables = {0, 1, 0, 0, 1, 0, 0};
    s.singleColour = 1;
    lighting.setMode(6);
    EXPECT_EQ(s.selectedColour, 2);
    lighting.setMode(8);
    EXPECT_EQ(s.singleColour, 0);
    EXPECT_EQ(s.selectedColour, 0);
    lighting.singleMultiSwitch(14); // mode 8 leaves the single-colour choice alone
    EXPECT_EQ(s.singleColour, 0);
    EXPECT_EQ(s.selectedColour, 0);
    lighting.setMode(2);
    EXPECT_EQ(s.selectedColour, 2);
    lighting.selectionButton(25, 2);
    EXPECT_EQ(s.selectedColour, 5);
    lighting.selectionButton(23, 3); // the page showed mode 3: no selection there
    EXPECT_EQ(s.selectedColour, 5);
    // Back in mode 1, switch 15 turns single-colour off and clears the selection, while switch 14
    // turns it on again and gives selection 2.
    lighting.setMode(1);
    lighting.singleMultiSwitch(15);
    EXPECT_EQ(s.singleColour, 0);
    EXPECT_EQ(s.selectedColour, 0);
    lighting.singleMultiSwitch(14);
    EXPECT_EQ(s.singleColour, 1);
    EXPECT_EQ(s.selectedColour, 2);
}

TEST(KbLighting, EnableSwitchesKeepOneColourAndSwatchesFollowTheEnables) {
    kb::KbSettings s;
    kb::KbLighting lighting(s);
    s.ledMode = 6;
    s.colourEnables = {1, 0, 0, 0, 0, 0, 0};
    lighting.enableSwitch(7); // the last enabled colour stays
    EXPECT_EQ(s.colourEnables[0], 1);
    // Enable switches 7, 8 and 9 act on colours 0, 1 and 2: enabling colour 2 first is what lets
    // colour 0 be switched off.
    lighting.enableSwitch(9);
    lighting.enableSwitch(7);
    EXPECT_EQ(s.colourEnables, (std::array<int, 7>{0, 0, 1, 0, 0, 0, 0}));
    EXPECT_FALSE(lighting.canPickColour(0));
    EXPECT_TRUE(lighting.canPickColour(2));
    // A picked colour is stored in the same inverted form encodeColour gives, here {0, 15, 15} for
    // pure red.
    lighting.setPickedColour(2, {255, 0, 0});
    EXPECT_EQ(s.colours[2], (kb::StoredColour{0, 15, 15}));
    s.ledMode = 9; // every swatch opens in mode 9, the enables do not change there
    EXPECT_TRUE(lighting.canPickColour(0));
    lighting.enableSwitch(8);
    EXPECT_EQ(s.colourEnables[1], 0);
    s.ledMode = 5;
    EXPECT_FALSE(lighting.canPickColour(2));
}

TEST(KbLighting, DirectionButtonsPerMode) {
    kb::KbSettings s;
    kb::KbLighting lighting(s);
    s.ledMode = 5;
    lighting.directionButton(49);
    EXPECT_EQ(s.direction, 0);
    lighting.directionButton(48);
    EXPECT_EQ(s.direction, 1);
    lighting.directionButton(50);
    EXPECT_EQ(s.direction, 1);
    s.ledMode = 8;
    lighting.directionButton(50);
    EXPECT_EQ(s.direction, 3);
    lighting.directionButton(45);
    EXPECT_EQ(s.symmetry, 1);
    s.ledMode = 2;
    lighting.directionButton(47);
    EXPECT_EQ(s.direction, 3);
}

TEST(KbLighting, PageStateAndGreying) {
    kb::KbSettings s;
    kb::KbLighting lighting(s);
    s.ledMode = 3;
    s.singleColour = 1;
    s.selectedColour = 3;
    s.colourEnables = {1, 0, 0, 0, 1, 0, 0};
    s.colours[0] = {0, 15, 15};
    s.brightness = 0;
    s.speed = 5;
    s.direction = 2;
    // The bar widths are passed in, and with brightness 0 and speed 5 the expected bars span the
    // full 70 and 60. Colour 0's stored {0, 15, 15} shows as 0xFF0F0F, while colour 1, which is
    // not enabled, gets the grey swatch.
    const kb::KbLightingPageState state = lighting.pageState(70, 60);
    EXPECT_EQ(state.downRecords, (std::vector<int>{14, 14, 25, 49, 7, 11}));
    EXPECT_EQ(state.swatchFills[0], 0xFF0F0Fu);
    EXPECT_EQ(state.swatchFills[1], kb::KbLighting::kGreySwatch);
    EXPECT_EQ(state.brightnessBarWidth, 70);
    EXPECT_EQ(state.speedBarWidth, 60);
    EXPECT_EQ(state.greyedRecords, (std::vector<int>{50, 58, 59, 52, 54}));
    // greyedRecords can be called without a page; the expected vectors fix both which records are
    // greyed and their order.
    EXPECT_EQ(kb::KbLighting::greyedRecords(1, false, 0), (std::vector<int>{50, 51, 52, 54, 58}));
    EXPECT_EQ(kb::KbLighting::greyedRecords(8, true, 0), (std::vector<int>{51, 59}));
}

} // namespace
