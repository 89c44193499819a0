#pragma once

#include <array>
#include <filesystem>
#include <string>

namespace tessel {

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

    static ProgramPaths build(const std::filesystem::path& programFolder,
                              const std::string& languageText);
};

// The start-up keys of section Init of config.ini. Each is read as at most four characters
// and converted as a plain decimal number (missing or empty is 0).
struct StartupKeys {
    long currentProfile = 0; // CurConfig
    std::string languageText; // VER_SEL as written
    long language = 0;        // VER_SEL as a number
    long profileCount = 0;    // ConfgCnt

    static StartupKeys read(const std::filesystem::path& settingsFile);
};

// The names of profiles 1 ... count (ConfigName%d, 19 characters each); the others empty.
// Kept apart so the profile store can take it over.
std::array<std::string, 5> readProfileNames(const std::filesystem::path& settingsFile, long count);

// Why the start-up cannot go on, in the order the checks are made.
enum class StartupProblem { None, NoKeyboard, IdentityFailed, BadCurrentProfile, BadProfileCount };

// A current profile outside 1 ... 5 (a missing settings file gives 0) cannot be shown; a
// profile count above 5 cannot be held.
StartupProblem checkProfileKeys(const std::filesystem::path& settingsFile, long currentProfile,
                                long& profileCount);

} // namespace tessel
