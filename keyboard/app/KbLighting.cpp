/*
 * Applies the lighting page's actions to the shared KbSettings and derives what the page draws
 * from it. Most handlers first check ledMode and return unchanged in modes where their control is
 * greyed. selectedColour follows one rule in setMode, singleMultiSwitch and applyLoadRule: 0
 * unless single colour is on or the mode is 2, otherwise the first enabled colour when none is
 * chosen. Colours are stored as inverted 4-bit components and expanded to 8 bits for display;
 * pageState only reads the settings.
 */
#include "keyboard/app/KbLighting.h"

#include <algorithm>

namespace kb {

bool KbLighting::modeIn(std::initializer_list<int> modes) const {
    return std::find(modes.begin(), modes.end(), m_settings.ledMode) != modes.end();
}

// Returns a 1-based colour number: with only the third colour enabled it returns 3.
int KbLighting::firstEnabledColour() const {
    for (int k = 0; k < kColourCount; ++k)
        if (m_settings.colourEnables[k])
            return k + 1;
    return 0;
}

// An existing selection is kept even if its colour has since been disabled.
void KbLighting::selectFirstEnabledIfNone() {
    if (m_settings.selectedColour == 0)
        m_settings.selectedColour = firstEnabledColour();
}

void KbLighting::setMode(int mode) {
    m_settings.ledMode = mode;
    // Mode 8 forces multi-colour and no selection.
    if (mode == 8) {
        m_settings.singleColour = 0;
        m_settings.selectedColour = 0;
    } else if (mode != 2 && !m_settings.singleColour) {
        m_settings.selectedColour = 0;
    } else {
        selectFirstEnabledIfNone();
    }
}

void KbLighting::setReaction(int reaction) {
    // A reaction outside 0-3 is ignored and the old one stays.
    if (reaction >= 0 && reaction < kReactionCount)
        m_settings.reactionType = reaction;
}

void KbLighting::brightnessClick(int x, int left, int width) {
    // The width check keeps the division below from dividing by zero.
    if (width <= 0 || modeIn({0, 1, 4, 5}))
        return;
    // The left edge gives 6 and the right 0: width 140, offset 70 gives 6 - 490/140 = 3; the clamp
    // covers clicks outside the bar.
    m_settings.brightness = std::clamp(6 - (x - left) * 7 / width, 0, 6);
}

void KbLighting::speedClick(int x, int left, int width) {
    if (width <= 0 || modeIn({0, 2}))
        return;
    // Width 120, offset 60 gives 360/120 = 3; offset 119 gives 5.
    m_settings.speed = std::clamp((x - left) * 6 / width, 0, 5);
}

void KbLighting::directionButton(int button) {
    if (!modeIn({3, 5, 6, 7, 8, 9, 10, 11}))
        return;
    switch (button) {
    case 45: m_settings.symmetry = m_settings.symmetry ? 0 : 1; break;
    case 47: m_settings.direction = 0; break;
    case 48: m_settings.direction = 1; break;
    case 49:
        // Button 49 does nothing in mode 5, and button 50 acts only in mode 8.
        if (m_settings.ledMode != 5)
            m_settings.direction = 2;
        break;
    case 50:
        if (m_settings.ledMode == 8)
            m_settings.direction = 3;
        break;
    default: break;
    }
}

bool KbLighting::canPickColour(int button) const {
    if (button < 0 || button >= kColourCount || modeIn({0, 4, 5, 11}))
        return false;
    // In mode 9 a disabled swatch still opens the picker.
    return m_settings.colourEnables[button] || m_settings.ledMode == 9;
}

void KbLighting::setPickedColour(int button, ShownColour picked) {
    // The check is repeated so a pick arriving after a mode change that greys the swatches is
    // dropped.
    if (canPickColour(button))
        m_settings.colours[button] = encodeColour(picked);
}

void KbLighting::enableSwitch(int button) {
    // Button 7 controls colour index 0.
    const int k = button - 7;
    if (k < 0 || k >= kColourCount || modeIn({0, 4, 5, 9, 10, 11}))
        return;
    if (!m_settings.colourEnables[k]) {
        m_settings.colourEnables[k] = 1;
        return;
    }
    const int enabled = static_cast<int>(std::count_if(m_settings.colourEnables.begin(),
                                                       m_settings.colourEnables.end(),
                                                       [](int flag) { return flag != 0; }));
    if (enabled >= 2) // the last enabled colour stays on
        m_settings.colourEnables[k] = 0;
}

void KbLighting::singleMultiSwitch(int button) {
    if ((button != 14 && button != 15) || modeIn({0, 4, 5, 11}))
        return;
    // In mode 8 the switch leaves the flag unchanged, so with single colour off the selection is
    // cleared again below.
    if (m_settings.ledMode != 8) {
        if (button == 14) {
            m_settings.singleColour = 1;
        } else {
            m_settings.singleColour = 0;
            m_settings.selectedColour = 0;
        }
    }
    // Button 14 fills in the first enabled colour; button 15 leaves the selection at 0.
    if ((m_settings.ledMode == 8 || button == 15) && !m_settings.singleColour)
        m_settings.selectedColour = 0;
    else
        selectFirstEnabledIfNone();
}

void KbLighting::selectionButton(int button, int shownMode) {
    if (button < 21 || button > 27)
        return;
    if (!m_settings.singleColour && m_settings.ledMode != 2)
        return;
    // The mode last drawn is checked, not ledMode.
    if (shownMode == 0 || shownMode == 3 || shownMode == 4 || shownMode == 5)
        return;
    // Button 21 selects colour 1.
    m_settings.selectedColour = button - 20;
}

void KbLighting::applyLoadRule() {
    if (!m_settings.singleColour && m_settings.ledMode != 2)
        m_settings.selectedColour = 0;
    else
        selectFirstEnabledIfNone();
}

StoredColour KbLighting::encodeColour(ShownColour picked) {
    // The top nibble is inverted and the low one dropped: 0xF0 stores 0, 0x00 stores 15.
    const auto encode = [](int value) { return 15 - ((value & 0xFF) >> 4); };
    return {encode(picked.red), encode(picked.green), encode(picked.blue)};
}

ShownColour KbLighting::shownColour(StoredColour stored) {
    // Stored 0 shows 0xFF and 15 shows 0x0F, so 0xF0 comes back as 0xFF.
    const auto show = [](int value) { return (((15 - value) << 4) | 0x0F) & 0xFF; };
    return {show(stored.red), show(stored.green), show(stored.blue)};
}

KbLightingPageState KbLighting::pageState(int brightnessWidth, int speedWidth) const {
    KbLightingPageState state;
    const KbSettings& s = m_settings;
    state.downRecords.push_back(s.singleColour ? 14 : 15);
    if (s.singleColour || s.ledMode == 2) {
        state.downRecords.push_back(14);
        int marker = 0;
        // Marks the first enabled colour at or after the selected one (from 1 when none) as record
        // 20 + k: selected 3 with colours 2 and 5 enabled gives 25.
        for (int k = std::max(s.selectedColour, 1); k <= kColourCount && marker == 0; ++k)
            if (s.colourEnables[k - 1])
                marker = 20 + k;
        // A selection with no enabled colour at or after it marks record 21.
        if (marker == 0 && s.selectedColour != 0)
            marker = 21;
        if (marker != 0)
            state.downRecords.push_back(marker);
    }
    if (s.symmetry)
        state.downRecords.push_back(45);
    state.downRecords.push_back(47 + s.direction);
    // Modes 9 and 10 show every switch and swatch as enabled.
    const bool allColours = s.ledMode == 9 || s.ledMode == 10;
    for (int k = 0; k < kColourCount; ++k) {
        if (s.colourEnables[k] || allColours)
            state.downRecords.push_back(7 + k);
        if (s.colourEnables[k] || allColours) {
            const ShownColour shown = shownColour(s.colours[k]);
            state.swatchFills[k] = (uint32_t(shown.red) << 16) | (uint32_t(shown.green) << 8) | uint32_t(shown.blue);
        } else {
            state.swatchFills[k] = kGreySwatch;
        }
    }
    // Brightness 0 fills the bar, 6 a seventh: width 140 at brightness 2 gives 100.
    state.brightnessBarWidth = (7 - s.brightness) * brightnessWidth / 7;
    // Speed 0 fills a sixth, 5 all: width 120 at speed 2 gives 60.
    state.speedBarWidth = (s.speed + 1) * speedWidth / 6;
    state.greyedRecords = greyedRecords(s.ledMode, s.singleColour != 0, s.reactionType);
    return state;
}

std::vector<int> KbLighting::greyedRecords(int mode, bool singleColour, int reactionType) {
    std::vector<int> records;
    switch (mode) {
    case 0:
    case 11: records = {50, 51, 52, 53, 54, 55, 58}; break;
    case 1: records = {50, 51, 52, 54}; break;
    case 2: records = {50, 51, 53, 54, 59}; break;
    case 3: records = {50, 58, 59}; break;
    case 4: records = {51, 52, 54, 55, 58, 59}; break;
    case 5: records = {50, 51, 52, 55, 56, 58}; break;
    case 6:
    case 7: records = {50, 51}; break;
    case 8: records = {51, 59}; break;
    case 9:
    case 10: records = {50, 51, 52, 54, 58, 59}; break;
    default: break;
    }
    // Modes outside 0-11 start from an empty list; multi-colour also greys record 58 in modes 1
    // and 6-8.
    if ((mode == 1 || mode == 6 || mode == 7 || mode == 8) && !singleColour)
        records.push_back(58);
    if (mode == 3 && reactionType == 0) {
        records.push_back(52);
        records.push_back(54);
    }
    return records;
}

} // namespace kb
