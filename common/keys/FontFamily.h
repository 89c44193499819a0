#pragma once

#include <string>
#include <vector>

namespace keys {

// Font families, best first, that together hold a glyph for every character of a language's
// texts. The first family sets the shapes of the language's own script: Chinese is named SC
// or TC explicitly, because without a Chinese locale the font system would draw Han
// characters with Japanese shapes. "DejaVu Sans" follows for Latin letters, digits and
// symbols mixed into other scripts ("LED", "Fn", arrows), and a simplified-Chinese face last
// for the "未知" that names keys outside every table. An index outside 0-24 (texts read from
// the skin folder itself) gets the Latin list.
std::vector<std::string> fontFamiliesFor(int languageIndex);

// The first family of fontFamiliesFor: the face the windows ask for.
std::string fontFamilyFor(int languageIndex);

// The mouse program's families by its language setting: only the low eight bits count,
// 0 is the Chinese interface (simplified shapes), anything else the English one.
std::vector<std::string> mouseFontFamiliesFor(long languageSetting);
std::string mouseFontFamilyFor(long languageSetting);

} // namespace keys
