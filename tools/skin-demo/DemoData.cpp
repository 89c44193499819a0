/*
 * Supplies fixed English texts and sample menu contents for the skin demo. writeDemoTexts writes
 * two label tables as INI files for the popups to read. fillKeyboardData and fillMouseData load
 * the rows, counts and names a popup kind shows into the shared menu data before that popup opens.
 */
#include "DemoData.h"

#include <fstream>

namespace demo {

namespace {

// Pairs of key and label; the keys are the text indices the keyboard popups look up, and they need
// not be contiguous.
const char* const kKeyboardTexts[][2] = {
    {"0", "Media keys"}, {"1", "Volume up"}, {"2", "Volume down"}, {"3", "Mute"},
    {"4", "Play/Pause"}, {"5", "Stop"}, {"6", "Previous track"}, {"7", "Next track"},
    {"8", "Mail"}, {"9", "Calculator"}, {"10", "My computer"}, {"11", "Home page"},
    {"12", "(unused)"}, {"13", "Search"}, {"14", "Favourites"}, {"15", "Refresh"},
    {"16", "Back"}, {"17", "Forward"}, {"18", "Sleep"}, {"19", "Power"}, {"20", "Wake"},
    {"21", "Lock"}, {"22", "Desktop"}, {"23", "Explorer"}, {"24", "Task manager"},
    {"25", "Screenshot"}, {"31", "Static"}, {"32", "Breathing"}, {"34", "Wave"},
    {"35", "Ripple"}, {"36", "Reactive"}, {"37", "Spectrum"}, {"38", "Starlight"},
    {"56", "New profile"}, {"57", "Import"}, {"58", "Export"}, {"59", "Factory reset"},
    {"60", "Rename"}, {"64", "Insert LED"}, {"65", "Insert before"}, {"66", "Insert after"},
    {"67", "Pointer correction"}, {"68", "Insert pause"}, {"69", "Change value"},
    {"70", "Delete"}, {"74", "Left button"}, {"75", "Right button"}, {"76", "Middle button"},
    {"77", "X-, Y-"}, {"78", "X-, Y+"}, {"79", "X+, Y-"}, {"80", "X+, Y+"}, {"85", "Rename"},
    {"86", "Delete macro"}, {"91", "New group"}, {"92", "New macro"}, {"93", "Delete group"},
    {"94", "Reset all groups"}, {"95", "Rename"}, {"96", "Import group"},
    {"97", "Export group"}, {"98", "Scroll off"}, {"99", "Scroll 1"}, {"100", "Scroll 2"},
    {"101", "Scroll 3"}, {"102", "Scroll 7"}, {"103", "Scroll 8"}, {"104", "Scroll 9"},
    {"105", "Scroll 10"},
};

// The mouse labels, in the same pair form.
const char* const kMouseTexts[][2] = {
    {"37", "Left button"}, {"38", "Right button"}, {"39", "Middle button"},
    {"40", "X+ move"}, {"41", "X- move"}, {"42", "Y+ move"}, {"43", "Y- move"},
};

template <size_t N>
void writeSection(const std::filesystem::path& file, const char* const (&entries)[N][2]) {
    std::ofstream out(file);
    out << "[UniqueName]\n";
    for (const auto& entry : entries)
        out << entry[0] << "=t," << entry[1] << ",\n";
}

// numbered("Profile", 4) gives "Profile 1" to "Profile 4", counting from 1.
std::vector<std::string> numbered(const char* prefix, int count) {
    std::vector<std::string> rows;
    for (int i = 1; i <= count; ++i)
        rows.push_back(std::string(prefix) + " " + std::to_string(i));
    return rows;
}

} // namespace

void writeDemoTexts(const std::filesystem::path& folder) {
    writeSection(folder / "KbIndexText.ini", kKeyboardTexts);
    writeSection(folder / "language_en.ini", kMouseTexts);
}

// Only rows is cleared first, so counts, flags and other fields keep whatever an earlier kind set.
// Kinds without a case end with no rows.
void fillKeyboardData(int kind, skin::KeyboardMenuData& data) {
    data.rows.clear();
    switch (kind) {
    case 0: data.rows = numbered("Profile", 4); data.profileCount = 4; data.currentProfile = 1; break;
    case 1: data.rows = numbered("Fn+F", 12); break;
    case 3: data.rows = numbered("Group", 5); data.macroCount = 5; break;
    case 4: data.rows = numbered("Macro", 6); data.ownerCount = 6; break;
    case 5: data.rows = {"Fn", "Currency"}; break;
    case 7: data.rows = {"Shut down", "Sleep"}; break;
    case 8: data.rows = {"Lock", "Desktop", "Explorer", "Task manager", "Mail", "Calculator", "Search"}; break;
    // The four lighting kinds share one list. Kind 14 sets itemCount to 12 and the others set 8,
    // and the eight flags pair with the eight rows.
    case 11: case 12: case 13: case 14:
        data.rows = {"Static", "Breathing", "Wave", "Ripple", "Reactive", "Spectrum", "Starlight", "Rain"};
        data.itemCount = kind == 14 ? 12 : 8;
        data.flags = {true, false, false, true, false, false, false, false};
        data.secondRows = {"Key up", "Key down", "Ripple", "Off"};
        data.secondCount = 4;
        break;
    case 15: data.colours = {0xff2a2a, 0xff9a1a, 0xffe81a, 0x2aff5a, 0x19e3d2, 0x2a6aff, 0xc22aff}; break;
    case 16: data.keyInfo = "Volume up"; break;
    default: break;
    }
}

// Unlike fillKeyboardData, this does not clear rows, so a kind without a case keeps the rows of
// the previous call. The function names, groups and codes below are set for every kind.
void fillMouseData(int kind, skin::MouseMenuData& data) {
    switch (kind) {
    case 0:
        data.rows = {"Left click", "Right click", "Middle click", "Forward", "Back", "DPI cycle",
                     "Mouse functions  >", "Media  >", "Macros  >", "Shortcuts  >"};
        break;
    case 3: data.rows = {"Import", "Export", "Reset", "About"}; break;
    case 10: data.rows = {"Insert before", "Insert after", "X+ move", "Y+ move", "Change value"}; break;
    case 11: data.rows = {"New group", "New macro", "Delete group", "Reset all", "Rename", "Import", "Export"}; break;
    case 12: case 13: data.rows = {"Rename", "Delete macro"}; break;
    case 14: data.rows = {"Insert before  >", "Insert after  >", "Move X  >", "Move Y  >"}; break;
    default: break;
    }
    // Covers indices 0 to 50, with empty strings for codes that have no name.
    data.functionNames.assign(51, std::string());
    const char* names[] = {"Double click", "Fire", "Triple click", "", "DPI up", "DPI down"};
    // Trace: code 13 takes names[2], "Triple click", and code 14 takes the empty entry.
    for (int code = 11; code <= 16; ++code)
        data.functionNames[static_cast<size_t>(code)] = names[code - 11];
    // Codes 21 to 30 become "Media 1" to "Media 10", and codes 31 to 38 become "Shortcut 1" to
    // "Shortcut 8".
    for (int code = 21; code <= 30; ++code)
        data.functionNames[static_cast<size_t>(code)] = "Media " + std::to_string(code - 20);
    for (int code = 31; code <= 38; ++code)
        data.functionNames[static_cast<size_t>(code)] = "Shortcut " + std::to_string(code - 30);
    data.groups = {{"Shooter", {"Burst", "Reload"}},
                   {"Builder", {"Wall", "Ramp", "Floor"}},
                   {"Office", {"Copy", "Paste", "Undo", "Redo"}}};
    data.codes = {1, 2, 3, 4, 5, 6};
    data.current = 2;
}

} // namespace demo
