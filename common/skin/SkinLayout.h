#pragma once

#include "common/skin/SkinRecordFile.h"
#include "common/skin/SkinRect.h"

#include <filesystem>
#include <string>
#include <vector>

namespace skin {

// The rectangles and captions of one skinned surface, indexed by button number.
struct SkinLayout {
    std::vector<SkinRect> rects;
    std::vector<std::string> captions; // field 5 of each record
    std::vector<std::string> labels;   // field 0 of each record

    int size() const { return static_cast<int>(rects.size()); }
    void append(const SkinFields& fields);
};

SkinRect rectFromFields(const SkinFields& fields);

// Reads keys first..last of a BUTTONPOS-like section as layout records, appended to layout.
void appendLayoutRecords(SkinLayout& layout, const SkinRecordFile& file, std::string_view section,
                         int first, int last);

// The keyboard's layout files, all in the language folder.
namespace kbfiles {
inline constexpr const char* Main = "skin_main.ini";
inline constexpr const char* Keys = "KB.ini";
inline constexpr const char* Color = "skin_color.ini";
inline constexpr const char* Macro = "skin_mac.ini";
inline constexpr const char* Settings = "skin_kbset.ini";
inline constexpr const char* Warning = "LBWarning.ini";
inline constexpr const char* Texts = "KbIndexText.ini";
} // namespace kbfiles

// The keyboard main window's table: records 0-29 of skin_main.ini followed by the 160 keys of
// KB.ini as records 30-189, and the profile box rectangle (KB.ini, EDIT 1).
struct KeyboardMainLayout {
    static constexpr int kMainRecords = 30;
    static constexpr int kKeyRecords = 160;
    SkinLayout layout;
    SkinRect editRect;
};
KeyboardMainLayout loadKeyboardMainLayout(const std::filesystem::path& languageFolder,
                                          SkinReportSink* sink);

// The warning dialog's three records: 0 confirm, 1 cancel, 2 message area.
SkinLayout loadKeyboardWarningLayout(const std::filesystem::path& languageFolder);

} // namespace skin
