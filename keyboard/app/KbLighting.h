#pragma once

#include "keyboard/app/KbSettings.h"

#include <array>
#include <cstdint>
#include <vector>

namespace kb {

// What the lighting page draws for the current model: records of its layout copied from the
// page's down picture, the fill of each colour swatch, the widths of the two bars, and the
// records covered with the "disabled" picture (led_null.jpg of the skin root).
struct KbLightingPageState {
    std::vector<int> downRecords;
    std::array<uint32_t, kColourCount> swatchFills{}; // 0xRRGGBB
    int brightnessBarWidth = 0;
    int speedBarWidth = 0;
    std::vector<int> greyedRecords;
};

// A colour as the page shows it (8 bits a component).
struct ShownColour {
    int red = 0;
    int green = 0;
    int blue = 0;
    bool operator==(const ShownColour&) const = default;
};

// The lighting half of the settings model: every operation of the lighting page, taking
// what the page passes (choices, click positions and rectangles, button numbers, a picked
// colour), and the rules that keep the fields consistent.
class KbLighting {
public:
    static constexpr int kModeCount = 12;
    static constexpr int kReactionCount = 4;
    static constexpr uint32_t kGreySwatch = 0x8F8F8F;

    explicit KbLighting(KbSettings& settings) : m_settings(settings) {}

    void setMode(int mode);
    void setReaction(int reaction);
    // Slider clicks: x is the mouse position, left and width the slider's rectangle.
    void brightnessClick(int x, int left, int width);
    void speedClick(int x, int left, int width);
    // Buttons 45 (symmetry) and 47-50 (direction).
    void directionButton(int button);
    // Colour swatches, buttons 0-6: whether the picker opens, and storing the picked colour.
    bool canPickColour(int button) const;
    void setPickedColour(int button, ShownColour picked);
    // Colour enable switches, buttons 7-13.
    void enableSwitch(int button);
    // Single/multi switches, buttons 14 and 15.
    void singleMultiSwitch(int button);
    // Colour selection buttons 21-27; shownMode is the mode the page last drew.
    void selectionButton(int button, int shownMode);
    // The rule applied after a profile has been read.
    void applyLoadRule();

    static StoredColour encodeColour(ShownColour picked);
    static ShownColour shownColour(StoredColour stored);
    int firstEnabledColour() const; // 1-7, 0 when none is enabled

    // Page drawing; the widths are those of layout records 40 and 41.
    KbLightingPageState pageState(int brightnessWidth, int speedWidth) const;
    static std::vector<int> greyedRecords(int mode, bool singleColour, int reactionType);

private:
    bool modeIn(std::initializer_list<int> modes) const;
    void selectFirstEnabledIfNone();

    KbSettings& m_settings;
};

} // namespace kb
