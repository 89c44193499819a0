// The mouse program's two text and layout folders: every file the program reads is there,
// every record keeps the record rules within the mouse reader's 99 characters, both languages
// place their controls identically, and every control and text the windows act on is given.
#include "common/keys/LanguageFolder.h"
#include "common/keys/TextRecord.h"
#include "common/keys/TextTables.h"
#include "platform/ini/IniFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

namespace {

const std::filesystem::path kMouseLanguages =
    std::filesystem::path(TC_SOURCE_DIR) / "assets" / "mouse" / "lang";

constexpr size_t kWidth = keys::TextTables::kMouseTextWidth;

// A layout file and the records whose rectangles the program acts on.
struct LayoutFile {
    const char* name;
    const char* section;
    std::vector<int> requiredKeys;
};

std::vector<int> range(int first, int last) {
    std::vector<int> keys;
    for (int key = first; key <= last; ++key)
        keys.push_back(key);
    return keys;
}

std::vector<int> join(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const std::vector<LayoutFile>& layoutFiles() {
    static const std::vector<LayoutFile> files = {
        // save, discard, apply, profiles, tabs, window controls, import/export/reset,
        // languages, web page; then ten button labels and their markers.
        {"skin_main.ini", "BUTTONPOS", join({0, 2, 3, 4, 5, 6, 7}, join(range(9, 20), range(25, 44)))},
        // labels and values of the speeds and fire time, the sliders, level switches and
        // selectors, the DPI values and slider ends, the slider track and area, fire time +/-.
        {"skin_advance.ini", "BUTTONPOS", join(range(0, 8), join(range(10, 13), join(range(15, 24), range(29, 32))))},
        {"skin_color.ini", "BUTTONPOS", range(1, 5)},
        {"skin_mac.ini", "BUTTONPOS", {2, 3, 4, 5}},
        {"skin_mac.ini", "EDIT", {1}},
        {"skin_mac.ini", "MACRODISPLAY", {1, 2}},
        {"skin_keyset.ini", "BUTTONPOS", range(0, 3)},
        {"LBWarning.ini", "BUTTONPOS", range(0, 2)},
    };
    return files;
}

std::filesystem::path fileOf(const std::string& chineseName, bool english) {
    return kMouseLanguages / keys::mouseTextFolderName(english) /
           keys::mouseFileName(chineseName, english);
}

const char* languageName(bool english) { return english ? "INI_EN" : "INI_CN"; }

} // namespace

TEST(MouseLanguageContent, EveryRecordEndsWithItsCommaAndFitsTheReader) {
    const std::vector<std::string> names = {"language.ini", "skin_main.ini", "skin_advance.ini",
                                            "skin_color.ini", "skin_mac.ini", "skin_keyset.ini",
                                            "LBWarning.ini"};
    for (bool english : {false, true})
        for (const auto& name : names) {
            const auto file = fileOf(name, english);
            const auto document = ini::IniDocument::load(file);
            ASSERT_TRUE(document.exists()) << file;
            for (const auto& section : document.sectionNames()) {
                if (section == "PICTURE")
                    continue;
                for (const auto& key : document.keyNames(section)) {
                    const std::string value = *document.find(section, key);
                    const std::string where = file.string() + " [" + section + "] " + key;
                    EXPECT_TRUE(!value.empty() && value.back() == ',') << where;
                    EXPECT_FALSE(keys::splitRecord(value).tooManyCommas) << where;
                    EXPECT_EQ(ini::cutToChars(value, kWidth), value) << where;
                }
            }
        }
}

TEST(MouseLanguageContent, BothLanguagesPlaceEveryControlAlikeInsideTheWindow) {
    for (const auto& layout : layoutFiles()) {
        const auto chinese = ini::IniDocument::load(fileOf(layout.name, false));
        const auto english = ini::IniDocument::load(fileOf(layout.name, true));
        const std::string size = chinese.readString("PICTURE", "size", "", kWidth);
        const auto frame = keys::readLayoutRecord("size," + size + ",");
        ASSERT_GT(frame.x, 0) << layout.name << " has no picture size";
        EXPECT_EQ(chinese.keyNames(layout.section), english.keyNames(layout.section)) << layout.name;
        for (int key : layout.requiredKeys) {
            const std::string where = std::string(layout.name) + " [" + layout.section + "] " +
                                      std::to_string(key);
            const auto cn = keys::readLayoutRecord(
                chinese.readString(layout.section, std::to_string(key), "", kWidth));
            const auto en = keys::readLayoutRecord(
                english.readString(layout.section, std::to_string(key), "", kWidth));
            EXPECT_TRUE(cn.width > 0 && cn.height > 0) << where;
            EXPECT_TRUE(cn.x >= 0 && cn.y >= 0 && cn.x + cn.width <= frame.x &&
                        cn.y + cn.height <= frame.y)
                << where;
            EXPECT_EQ(std::tie(cn.x, cn.y, cn.width, cn.height),
                      std::tie(en.x, en.y, en.width, en.height))
                << where;
            EXPECT_EQ(cn.caption.empty(), en.caption.empty()) << where;
        }
    }
}

TEST(MouseLanguageContent, WarningBoxHasItsThreeCaptions) {
    // The mouse's warning box draws the captions of its file: confirm, cancel and the question.
    for (bool english : {false, true}) {
        const auto document = ini::IniDocument::load(fileOf("LBWarning.ini", english));
        for (int key : range(0, 2))
            EXPECT_FALSE(keys::readLayoutRecord(
                             document.readString("BUTTONPOS", std::to_string(key), "", kWidth))
                             .caption.empty())
                << languageName(english) << " " << key;
    }
}

TEST(MouseLanguageContent, EveryButtonFunctionHasAShortName) {
    // A button's label shows the first 16 characters of its function name.
    for (bool english : {false, true}) {
        const auto document = ini::IniDocument::load(fileOf("skin_main.ini", english));
        for (int code = 1; code <= 54; ++code) {
            const std::string name = keys::splitRecord(
                document.readString("FUN_STRING", std::to_string(code), "", kWidth)).fields[0];
            EXPECT_FALSE(name.empty()) << languageName(english) << " function " << code;
            EXPECT_EQ(ini::cutToChars(name, 16), name) << languageName(english) << " " << name;
        }
    }
}

TEST(MouseLanguageContent, EveryTextTheWindowsReadIsGiven) {
    struct Entries {
        keys::TextList list;
        std::vector<int> entries;
    };
    const std::vector<Entries> read = {
        {keys::TextList::UniqueName, join(range(18, 24), range(37, 43))},
        {keys::TextList::TipName, join({1}, join(range(20, 24), {26, 27}))},
    };
    for (bool english : {false, true}) {
        const auto tables = keys::TextTables::loadMouse(
            kMouseLanguages / keys::mouseTextFolderName(english), english);
        ASSERT_TRUE(tables.fileFound()) << languageName(english);
        EXPECT_TRUE(tables.problems().empty()) << languageName(english);
        for (const auto& [list, entries] : read)
            for (int entry : entries)
                EXPECT_FALSE(tables.text(list, entry).empty())
                    << languageName(english) << " entry " << entry;
        // New group and macro names must fit the 19 characters a name may have.
        for (int entry : {23, 24}) {
            const auto& name = tables.text(keys::TextList::UniqueName, entry);
            EXPECT_EQ(ini::cutToChars(name, 19), name) << languageName(english);
        }
    }
}
