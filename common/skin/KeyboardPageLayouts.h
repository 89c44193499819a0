#pragma once

#include "common/skin/SkinLayout.h"

#include <array>
#include <filesystem>

namespace skin {

// The lighting page of the keyboard's main window (skin_color.ini, records 0-59). Records
// 0-51 take the pointer; 50-59 are also the areas greyed out by mode.
struct KeyboardLightingLayout {
    static constexpr int kRecords = 60;
    static constexpr int kHitRecords = 52;
    SkinLayout layout;
};
KeyboardLightingLayout loadKeyboardLightingLayout(const std::filesystem::path& languageFolder,
                                                  SkinReportSink* sink);

// Buttons and fields of the keyboard's macro page, by record of skin_mac.ini.
namespace kbmacro {
enum Record {
    NewMacro = 1,
    DeleteMacro = 2,
    EventMenu = 3,
    RecordButton = 5, // the one macro button that stays usable while recording
    ModeTwo = 6,
    ModeOne = 7,
    ModeZero = 8,
    LedList = 12,
};
} // namespace kbmacro

// The macro page (skin_mac.ini): records 0-49, the repeat field (EDIT 2) and the three display
// areas (MACRODISPLAY 1 group-and-macro list, 2 event list, 3 the profile name box, which
// replaces the main window's KB.ini rectangle once this file is read).
struct KeyboardMacroLayout {
    static constexpr int kRecords = 50;
    static constexpr int kDisplays = 3;
    SkinLayout layout;
    SkinRect repeatRect;
    std::array<SkinRect, kDisplays> displays{}; // MACRODISPLAY 1, 2, 3
    const SkinRect& macroList() const { return displays[0]; }
    const SkinRect& eventList() const { return displays[1]; }
    const SkinRect& profileBox() const { return displays[2]; }
};
KeyboardMacroLayout loadKeyboardMacroLayout(const std::filesystem::path& languageFolder,
                                            SkinReportSink* sink);

// Buttons of the key settings dialog, by record of skin_kbset.ini.
namespace kbset {
enum Record {
    Close = 0,
    Confirm = 1,
    Cancel = 2,
    FirstTab = 5, // tabs 5-12: default, key, macro, list A, Fn types, list B, list C, disable
    LastTab = 12,
    KeyName = 13, // the key name; a click in the key tab captures a key press
    Menu = 14,    // the tab's menu: macro group or function list, with the pending name
    MacroMenu = 15,
};
} // namespace kbset

// The key settings dialog (skin_kbset.ini, records 0-15), read with the dialog's own reader
// (a missing file or a malformed record is told to the user its way, through sink).
struct KeyboardSettingsLayout {
    static constexpr int kRecords = 16;
    SkinLayout layout;
};
KeyboardSettingsLayout loadKeyboardSettingsLayout(const std::filesystem::path& languageFolder,
                                                  SkinReportSink* sink);

} // namespace skin
