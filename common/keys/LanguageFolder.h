#pragma once

#include <string>

namespace keys {

// Number of keyboard languages; language numbers run 0 ... kLanguageCount - 1.
constexpr int kLanguageCount = 25;

// The keyboard's language folder for a language number: "0_INI_CN" ... "24_INI_UA". The name
// has no leading separator: callers join it to the skin folder with a path operation. A number
// outside 0-24 gives "", so the files are then looked for in the skin folder itself.
std::string LanguageFolderName(int index);

// The short language code inside the folder name ("CN", "EN", ... "UA"); "" outside 0-24.
std::string languageCode(int index);

// The mouse program keeps only the low eight bits of its language setting: 0 is the Chinese
// interface, anything else the English one.
bool mouseUsesEnglish(long languageSetting);

// The mouse's text and layout folder: "INI_EN" for the English interface, else "INI_CN".
std::string mouseTextFolderName(bool english);

// A mouse layout or text file name in the interface language: the English files carry "_en"
// before ".ini" ("skin_main.ini" -> "skin_main_en.ini").
std::string mouseFileName(const std::string& chineseName, bool english);

// The key layout and key-name table the mouse program uses: 1 (English) or 5 (Spanish
// layout) by interface language, fixed when the program is built.
int mouseLayoutIndex(bool english);

} // namespace keys
