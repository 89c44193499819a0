/*
 * Derives the program's folders from the program folder and the language text, and reads the
 * start-up keys and profile names of section Init of config.ini. ProgramPaths::build keeps every
 * path under the program folder, and StartupKeys::read gives the current profile, language and
 * count. checkProfileKeys reads the count again from the file into the caller's variable and
 * rejects a current profile or count that five slots cannot hold.
 */
#include "keyboard/gui/StartupSettings.h"

#include "common/keys/LanguageFolder.h"
#include "platform/ini/IniFile.h"

namespace tessel {

namespace {
// Key values are read as at most four characters and profile names as at most nineteen.
constexpr size_t kKeyWidth = 4;
constexpr size_t kNameWidth = 19;
// Number of profile slots; readProfileNames fills an array of exactly this many names.
constexpr long kMaxProfiles = 5;
} // namespace

ProgramPaths ProgramPaths::build(const std::filesystem::path& programFolder,
                                 const std::string& languageText) {
    ProgramPaths paths;
    paths.programFolder = programFolder;
    paths.settingsFile = programFolder / "config" / "config.ini";
    paths.factorySettingsFile = programFolder / "config" / "reset_config.ini";
    paths.layoutFile = programFolder / "config" / "KBconfig.ini";
    // The skin folder is named by the setting's text exactly as written ("05" stays "05"),
    // the language folder by its number. An empty or path-like text never leaves the program
    // folder: the text is used only when it is plain digits (with an optional sign).
    std::string folderText = languageText;
    // For "05" plain is true and the skins come from <program>/05/skins; for "", "../x" or "05a"
    // the skins come from <program>/skins.
    const bool plain = !folderText.empty() &&
                       folderText.find_first_not_of("+-0123456789") == std::string::npos;
    paths.skinFolder = plain ? programFolder / folderText / "skins" : programFolder / "skins";
    paths.languageFolder = paths.skinFolder;
    // The language folder goes by the number, not the text, so "05" and "5" give the same folder
    // name; an empty name leaves the language folder equal to the skin folder.
    const std::string languageName = keys::LanguageFolderName(static_cast<int>(ini::toInt(languageText)));
    if (!languageName.empty())
        paths.languageFolder /= languageName;
    paths.macroFolder = paths.languageFolder / "macro";
    paths.factoryMacroFolder = paths.languageFolder / "macroReset";
    return paths;
}

StartupKeys StartupKeys::read(const std::filesystem::path& settingsFile) {
    const auto document = ini::IniDocument::load(settingsFile);
    StartupKeys keys;
    keys.currentProfile = document.readInt("Init", "CurConfig", kKeyWidth);
    keys.languageText = document.readString("Init", "VER_SEL", "", kKeyWidth);
    // language is taken from the same text as languageText, so the two agree.
    keys.language = ini::toInt(keys.languageText);
    keys.profileCount = document.readInt("Init", "ConfgCnt", kKeyWidth);
    return keys;
}

std::array<std::string, 5> readProfileNames(const std::filesystem::path& settingsFile, long count) {
    const auto document = ini::IniDocument::load(settingsFile);
    std::array<std::string, 5> names;
    // Stops at count or at five, whichever is smaller: a count of 7 fills five names, and a count
    // of 0 or less leaves all five empty.
    for (long n = 1; n <= count && n <= kMaxProfiles; ++n) {
        names[static_cast<size_t>(n - 1)] =
            document.readString("Init", "ConfigName" + std::to_string(n), "", kNameWidth);
    }
    return names;
}

StartupProblem checkProfileKeys(const std::filesystem::path& settingsFile, long currentProfile,
                                long& profileCount) {
    if (currentProfile < 1 || currentProfile > kMaxProfiles)
        return StartupProblem::BadCurrentProfile;
    // Reached only when the current profile is in 1 to 5; the count is read from the file again,
    // not taken from StartupKeys.
    profileCount = ini::readInt(settingsFile, "Init", "ConfgCnt", kKeyWidth);
    // Only an upper bound is checked: a count of 0 passes.
    if (profileCount > kMaxProfiles)
        return StartupProblem::BadProfileCount;
    return StartupProblem::None;
}

} // namespace tessel
