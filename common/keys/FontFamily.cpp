/*
 * Maps a language number to font family names. primaryFamily scans kScriptFaces for the number and
 * falls back to the Latin face. fontFamiliesFor then appends the Latin and simplified-Chinese
 * faces unless one of them is already first. The mouse variants first turn a language setting into
 * language 1 or 0.
 */
#include "common/keys/FontFamily.h"

#include "common/keys/LanguageFolder.h"

namespace keys {
namespace {

constexpr const char* kLatin = "DejaVu Sans";
constexpr const char* kSimplifiedChinese = "Noto Sans CJK SC";

// Language numbers whose script needs a face of its own (all others are Latin or Cyrillic).
struct ScriptFace {
    int languageIndex;
    const char* family;
};
constexpr ScriptFace kScriptFaces[] = {
    {0, kSimplifiedChinese},         // CN
    {10, "Noto Sans Thai"},          // TH
    {11, "Noto Sans CJK KR"},        // KR
    {12, "Noto Sans CJK JP"},        // JP
    {13, "Noto Sans Arabic"},        // AR
    {19, "Noto Sans CJK TC"},        // CNTW
    {23, "Noto Sans Arabic"},        // FA
};

std::string primaryFamily(int languageIndex) {
    for (const auto& face : kScriptFaces)
        if (face.languageIndex == languageIndex)
            return face.family;
    return kLatin;
}

} // namespace

std::vector<std::string> fontFamiliesFor(int languageIndex) {
    std::vector<std::string> families{primaryFamily(languageIndex)};
    // The comparison is by content, so a fallback equal to the first family is skipped. Index 12
    // gives JP, DejaVu Sans, SC; index 0 gives SC, DejaVu Sans; index 1 gives DejaVu Sans, SC.
    for (const char* fallback : {kLatin, kSimplifiedChinese})
        if (families.front() != fallback)
            families.emplace_back(fallback);
    return families;
}

std::string fontFamilyFor(int languageIndex) { return primaryFamily(languageIndex); }

std::vector<std::string> mouseFontFamiliesFor(long languageSetting) {
    return fontFamiliesFor(mouseUsesEnglish(languageSetting) ? 1 : 0);
}

std::string mouseFontFamilyFor(long languageSetting) {
    return mouseFontFamiliesFor(languageSetting).front();
}

} // namespace keys
