#pragma once

#include "platform/ini/IniFile.h"

#include <algorithm>
#include <string>

namespace macros {

constexpr const char* kMacrosSection = "Macros";
constexpr const char* kMacroCountKey = "macroNum";

// macroNum as the group files hold it; files only ever hold 0-12, and a count outside that
// range is cut to it so that no reader goes past the 12 records.
inline int readMacroCount(const ini::IniDocument& file, int* raw = nullptr) {
    const long count = file.readInt(kMacrosSection, kMacroCountKey, 10);
    if (raw)
        *raw = static_cast<int>(std::clamp(count, -1L, 1000L));
    return static_cast<int>(std::clamp(count, 0L, 12L));
}

} // namespace macros
