// Every refusal of the macro library names a text of the program's language files; a text
// missing from a language shows the user "TipText 80" instead of a sentence.

#include "common/keys/LanguageFolder.h"
#include "common/keys/TextTables.h"
#include "common/macros/KbGroupFormat.h"
#include "common/macros/MouseGroupFormat.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

// Language files are read from the source tree, not from a copy in the build folder.
const fs::path kAssets = fs::path(TC_SOURCE_DIR) / "assets";

// The loop covers every integer from kFirst to kLast, so every refusal between these two is
// checked.
constexpr macros::Refusal kFirst = macros::Refusal::ListFileMissing;
constexpr macros::Refusal kLast = macros::Refusal::ResetFolderMissing;

// For each refusal, asks Format which text list and entry its notice names; only notices in
// noticeList are checked, and each must have non-empty text in the loaded tables.
template <class Format>
void expectTexts(const keys::TextTables& texts, keys::TextList list, macros::TextList noticeList,
                 const std::string& language) {
    for (int value = static_cast<int>(kFirst); value <= static_cast<int>(kLast); ++value) {
        const macros::MacroNotice notice = Format::notice(static_cast<macros::Refusal>(value), "name");
        if (notice.list != noticeList)
            continue;
        EXPECT_FALSE(texts.text(list, notice.entry).empty())
            << language << ": refusal " << value << " names entry " << notice.entry << ", which has no text";
    }
}

TEST(RefusalTexts, EveryKeyboardLanguageHasTheTextOfEveryRefusal) {
    // The keyboard program has 25 language folders, indices 0..24; each must have a name and a
    // text file before its texts are checked.
    for (int index = 0; index < 25; ++index) {
        const std::string folder = keys::LanguageFolderName(index);
        ASSERT_FALSE(folder.empty()) << index;
        const keys::TextTables texts = keys::TextTables::loadKeyboard(kAssets / "keyboard" / "lang" / folder);
        ASSERT_TRUE(texts.fileFound()) << folder;
        expectTexts<macros::KbGroupFormat>(texts, keys::TextList::TipText, macros::TextList::TipText, folder);
    }
}

TEST(RefusalTexts, BothMouseLanguagesHaveTheTextOfEveryRefusal) {
    // Mouse texts exist only in an English and a Chinese folder, and loadMouse is told which one
    // it reads.
    for (const bool english : {true, false}) {
        const fs::path folder = kAssets / "mouse" / "lang" / (english ? "INI_EN" : "INI_CN");
        const keys::TextTables texts = keys::TextTables::loadMouse(folder, english);
        ASSERT_TRUE(texts.fileFound()) << folder;
        expectTexts<macros::MouseGroupFormat>(texts, keys::TextList::TipName, macros::TextList::TipName,
                                              folder.filename().string());
    }
}

} // namespace
