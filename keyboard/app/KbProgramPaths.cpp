#include "keyboard/app/KbProgramPaths.h"

#include "common/keys/LanguageFolder.h"
#include "platform/ini/IniFile.h"

namespace kb {

namespace {
constexpr size_t kLanguageWidth = 4;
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
    const bool plain = !languageText.empty() &&
                       languageText.find_first_not_of("+-0123456789") == std::string::npos;
    paths.skinFolder = plain ? programFolder / languageText / "skins" : programFolder / "skins";
    paths.languageIndex = static_cast<int>(ini::toInt(languageText));
    paths.languageFolder = paths.skinFolder;
    const std::string languageName = keys::LanguageFolderName(paths.languageIndex);
    if (!languageName.empty())
        paths.languageFolder /= languageName;
    paths.macroFolder = paths.languageFolder / "macro";
    paths.factoryMacroFolder = paths.languageFolder / "macroReset";
    return paths;
}

ProgramPaths ProgramPaths::read(const std::filesystem::path& programFolder) {
    const auto settings = programFolder / "config" / "config.ini";
    return build(programFolder, ini::readString(settings, "Init", "VER_SEL", "", kLanguageWidth));
}

} // namespace kb
