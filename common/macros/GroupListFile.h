#pragma once

#include "platform/ini/IniFile.h"

#include <string>
#include <vector>

namespace macros {

// macroGrp.ini: [MACRO_GROUP_NUM] macGrpNum and [MACRO_GROUP_NAME] 0, 1, ... in list order.
class GroupListFile {
  public:
    static constexpr const char* kFileName = "macroGrp.ini";
    static constexpr int kMaxGroups = 12;

    // The names in list order: macGrpNum (two characters, cut to 0-12) names, each cut to
    // maxNameChars characters.
    static std::vector<std::string> read(const ini::IniDocument& file, size_t maxNameChars);
    // Writes the count and the names; with writeAllKeys the keys up to 11 are written too, with
    // an empty value beyond the count.
    static void write(ini::IniDocument& file, const std::vector<std::string>& names,
                      bool writeAllKeys);
};

} // namespace macros
