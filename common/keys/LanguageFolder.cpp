/*
 * Turns language numbers into short codes and folder names through kCodes, whose order is the
 * language numbering. The mouse program's English-or-Chinese file and folder choices are derived
 * from its language setting.
 */
#include "common/keys/LanguageFolder.h"

namespace keys {
namespace {

constexpr const char* kCodes[kLanguageCount] = {
    "CN", "EN", "FR", "BILI", "DE", "SP", "IT", "RU", "TU", "PO", "TH", "KR", "JP",
    "AR", "PL", "CZ", "SE", "NL", "POBR", "CNTW", "NLBE", "DA", "SL", "FA", "UA",
};

} // namespace

std::string languageCode(int index) {
    if (index < 0 || index >= kLanguageCount)
        return {};
    return kCodes[index];
}

std::string LanguageFolderName(int index) {
    if (index < 0 || index >= kLanguageCount)
        return {};
    return std::to_string(index) + "_INI_" + kCodes[index];
}

// Only the low byte counts: 0x100 gives false (Chinese), and 0x101 gives true.
bool mouseUsesEnglish(long languageSetting) { return (languageSetting & 0xFF) != 0; }

std::string mouseTextFolderName(bool english) { return english ? "INI_EN" : "INI_CN"; }

std::string mouseFileName(const std::string& chineseName, bool english) {
    const std::string extension = ".ini";
    if (!english)
        return chineseName;
    // A name ending in .ini gets _en before the extension; any other name, for example "keys",
    // becomes "keys_en".
    if (chineseName.size() >= extension.size() &&
        chineseName.compare(chineseName.size() - extension.size(), extension.size(), extension) == 0)
        return chineseName.substr(0, chineseName.size() - extension.size()) + "_en" + extension;
    return chineseName + "_en";
}

int mouseLayoutIndex(bool english) { return english ? 1 : 5; }

} // namespace keys
