#pragma once

#include <filesystem>
#include <string>

namespace kb {

// The folders the keyboard program works in, all derived from the program folder and the
// language setting as read.
struct ProgramPaths {
    std::filesystem::path programFolder;
    std::filesystem::path settingsFile;        // config/config.ini
    std::filesystem::path factorySettingsFile; // config/reset_config.ini
    std::filesystem::path layoutFile;          // config/KBconfig.ini
    std::filesystem::path skinFolder;          // <VER_SEL as written>/skins
    std::filesystem::path languageFolder;      // skin folder / <N>_INI_<XX>
    std::filesystem::path macroFolder;         // language folder / macro
    std::filesystem::path factoryMacroFolder;  // language folder / macroReset
    int languageIndex = 0;                     // VER_SEL as a number

    static ProgramPaths build(const std::filesystem::path& programFolder,
                              const std::string& languageText);
    // Reads VER_SEL of the settings file (at most four characters, as written) first.
    static ProgramPaths read(const std::filesystem::path& programFolder);
};

} // namespace kb
