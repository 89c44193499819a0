#pragma once

#include "platform/ui/WindowMessage.h"

#include <vector>

namespace skin {

// What a click on a popup row does: the messages for the owner (in order), whether the owner
// must repaint, and whether the popup closes. acted is false for a row outside the kind's
// range: such a click does nothing and the popup stays open.
struct PopupOutcome {
    bool acted = false;
    bool close = false;
    bool repaintOwner = false;
    std::vector<ui::WindowMessage> messages;

    static PopupOutcome none() { return {}; }
    static PopupOutcome closeWith(std::vector<ui::WindowMessage> messages = {}) {
        return {true, true, false, std::move(messages)};
    }
};

// Message numbers of the popups' results.
namespace popupmsg {
inline constexpr uint32_t ProfileChosen = 0x83E9;    // wParam: the profile being left
inline constexpr uint32_t FnFunctionChosen = 0x83EA;
inline constexpr uint32_t KeyFunctionChosen = 0x83EB;
inline constexpr uint32_t FileCommand = 0x83EC;      // wParam 9, lParam the row
inline constexpr uint32_t MacroFileCommand = 0x83ED;
inline constexpr uint32_t LedEffectChosen = 0x83EE;  // wParam: the effect value
inline constexpr uint32_t LedColourChosen = 0x83EF;  // wParam: the colour 0-7
inline constexpr uint32_t MacroGroupChosen = 0x83F0;
inline constexpr uint32_t ModeChosen = 0x83F1;
inline constexpr uint32_t ScrollChosen = 0x83F2;     // wParam: the menu entry 0-7
inline constexpr uint32_t MouseMenuChoice = 2025;    // wParam 0 or 1, lParam the row
inline constexpr uint32_t MacroMenuChoice = 2026;    // wParam the kind, lParam row or code
} // namespace popupmsg

} // namespace skin
