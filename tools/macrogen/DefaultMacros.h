#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace macrogen {

// How a step names its key. Letters are given as the character they type (a virtual-key code),
// so that "Ctrl + C" copies under every layout; the generator finds the key that types the
// letter with the layout's own table. Other keys are fixed key positions (device key codes).
enum class KeySource { Letter, Position, Pause, Move };

// One event of a default macro.
struct Step {
    KeySource source;
    uint8_t value;    // letter (virtual-key code), device key code, or movement distance
    uint8_t type;     // 1 down, 2 up; for the mouse's movements the movement type
    uint16_t pauseMs; // pause after the event
};

struct MacroDefinition {
    std::string name;
    uint8_t mode = 0;         // playback mode
    uint16_t repeatCount = 1; // used in repeat mode
    std::vector<Step> steps;
};

struct GroupSpec {
    std::string name;
    std::vector<MacroDefinition> macros;
};

// The macro groups that come with the keyboard, group names in the language of the folder
// (English where no translation of ours exists). languageCode is "EN", "CN", "DE", ...
std::vector<GroupSpec> keyboardGroups(const std::string& languageCode);

// The macro groups that come with the mouse; chinese selects the names of the INI_CN set.
std::vector<GroupSpec> mouseGroups(bool chinese);

// The mouse's built-in macros for the function codes 31-38, in that order.
std::vector<MacroDefinition> constantMacros();

} // namespace macrogen
