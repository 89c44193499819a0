#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace keys {
class TextTables;
}

namespace skin {

// What the keyboard's main window and settings dialog keep for their popup menus: the lists a
// kind shows, the counts that size it and the values a click changes. The owner fills the
// fields its kind needs before opening the popup and reads the stored values when the result
// message arrives.
struct KeyboardMenuData {
    const keys::TextTables* texts = nullptr; // UniqueName labels of the current language

    std::vector<std::string> rows;       // the owner's list: profile names (kind 0), the lists
                                         // of kinds 1, 5, 7, 8, 11, 12, group names (3),
                                         // macro names (4)
    std::vector<std::string> secondRows; // kind 13

    int profileCount = 0;   // kind 0: rows shown
    int currentProfile = 1; // kind 0: the current profile, numbered from 1
    int macroCount = 0;     // kind 3: rows shown
    int currentMacro = 0;   // kind 3: the chosen row - 1
    int ownerCount = 0;     // kind 4: rows shown
    int selection = 0;      // kinds 1 and 4: the chosen row - 1
    int itemCount = 0;      // n of kinds 11 to 14
    int secondCount = 0;    // m of kind 13
    std::vector<bool> flags; // kind 12: one tick per row

    int lightingMode = 0;   // kind 14: 0 normal, 3 the short list, other values no texts
    int lightingEntry = 0;  // kinds 14 and 15: the value of the current lighting entry
    std::vector<uint32_t> colours; // kind 15: the seven colours as 0xRRGGBB

    std::string keyInfo;    // kind 16: the name of the key's function

    int stored = 0;         // the value the other kinds store for their owner
};

} // namespace skin
