#pragma once

#include "common/skin/SkinLayout.h"

#include <filesystem>
#include <string>
#include <vector>

namespace caliper {

// The main window's table from skin_main.ini (skin_main_en.ini in English): records 0-44
// (shared controls 0-20, button labels 25-34, button markers 35-44), and the names of the
// button functions by function code (section FUN_STRING).
struct MouseMainLayout {
    static constexpr int kRecords = 45;
    static constexpr int kLastSharedControl = 20;
    static constexpr int kFirstLabel = 25;
    static constexpr int kFirstMarker = 35;
    static constexpr int kFunctionNames = 256;

    skin::SkinLayout layout;
    std::vector<std::string> functionNames;

    static MouseMainLayout load(const std::filesystem::path& textFolder, bool english,
                                skin::SkinReportSink* sink);
};

} // namespace caliper
