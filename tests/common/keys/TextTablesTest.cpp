/*
 * Checks TextTables against small ini files written into a fresh folder per test under the build
 * tree. The keyboard loader reads KbIndexText.ini into lists of fixed size indexed by key number.
 * The mouse loader reads language.ini or language_en.ini by its English flag, and both cut each
 * line to the reader width before splitting it. A faulty record is listed as a problem while its
 * text is still read.
 */
#include "common/keys/TextTables.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

using keys::TextList;
using keys::TextTables;

namespace {

class TextTablesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder is named after the running test and wiped before use, so no file from an
        // earlier run can satisfy a check.
        m_folder = std::filesystem::path(TC_BINARY_DIR) / "test-data" / "text-tables" /
                   ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
    }
    void write(const std::string& name, const std::string& text) {
        // Binary mode writes the "\n" line ends exactly as given.
        std::ofstream(m_folder / name, std::ios::binary) << text;
    }
    std::filesystem::path m_folder;
};

} // namespace

TEST_F(TextTablesTest, KeyboardListsByKeyNumber) {
    write("KbIndexText.ini",
          "[BUTTONPOS]\n0=k,Ctrl links,\n124=k,Letzte,\n125=k,outside,\n"
          "[UniqueName]\n74=n,Linke Taste,\n109=n,End,\n"
          "[TipText]\n25=t,Datei fehlt,\n26=t,a,b,c,d,e,f,g,h\n99=t,Last,\n");
    const TextTables tables = TextTables::loadKeyboard(m_folder);
    EXPECT_TRUE(tables.fileFound());
    // List sizes are fixed per list, not taken from the file: key 125 lies past the 125
    // key-function entries and is dropped, while 124 is the last one kept.
    EXPECT_EQ(tables.size(TextList::KeyFunction), 125);
    EXPECT_EQ(tables.size(TextList::UniqueName), 110);
    EXPECT_EQ(tables.size(TextList::TipText), 100);
    EXPECT_EQ(tables.text(TextList::KeyFunction, 0), "Ctrl links");
    EXPECT_EQ(tables.text(TextList::KeyFunction, 124), "Letzte");
    EXPECT_EQ(tables.text(TextList::KeyFunction, 125), "");
    // Entries the file does not give read as empty text.
    EXPECT_EQ(tables.text(TextList::KeyFunction, 1), "");
    EXPECT_EQ(tables.text(TextList::UniqueName, 74), "Linke Taste");
    EXPECT_EQ(tables.text(TextList::UniqueName, 109), "End");
    EXPECT_EQ(tables.text(TextList::TipText, 25), "Datei fehlt");
    // The record with too many commas still yields "a" as its text and is reported exactly once,
    // with its section and key.
    EXPECT_EQ(tables.text(TextList::TipText, 26), "a");
    // A negative index returns empty text rather than failing.
    EXPECT_EQ(tables.text(TextList::TipText, -1), "");
    ASSERT_EQ(tables.problems().size(), 1u);
    EXPECT_EQ(tables.problems()[0].section, "TipText");
    EXPECT_EQ(tables.problems()[0].key, 26);
}

TEST_F(TextTablesTest, MissingFileGivesEmptyLists) {
    const TextTables tables = TextTables::loadKeyboard(m_folder);
    EXPECT_FALSE(tables.fileFound());
    EXPECT_EQ(tables.text(TextList::TipText, 25), "");
    // The list keeps its fixed size even when no file was found.
    EXPECT_EQ(tables.size(TextList::UniqueName), 110);
}

TEST_F(TextTablesTest, TextsAreCutToTheReaderWidth) {
    const std::string longText(300, 'x');
    write("KbIndexText.ini", "[TipText]\n0=t," + std::string(256, 'a') + ",\n1=t," + longText + ",\n");
    write("language_en.ini", "[TipName]\n0=t," + longText + ",\n1=t," + std::string(96, 'b') + ",\n");
    const TextTables keyboard = TextTables::loadKeyboard(m_folder);
    // "t," plus 256 characters plus "," is exactly 259 characters, so the comma survives and the
    // text reads whole.
    EXPECT_EQ(keyboard.text(TextList::TipText, 0), std::string(256, 'a'));
    // Cut to 259 characters before splitting: the text lost its comma, so field 1 is empty.
    EXPECT_EQ(keyboard.text(TextList::TipText, 1), "");
    const TextTables mouse = TextTables::loadMouse(m_folder, true);
    EXPECT_TRUE(mouse.fileFound());
    EXPECT_EQ(mouse.text(TextList::TipName, 0), "");
    // "t," plus 96 characters plus "," is 99 characters, the mouse reader's width, so the text
    // survives; the 300-character value at entry 0 loses its comma and reads empty.
    EXPECT_EQ(mouse.text(TextList::TipName, 1), std::string(96, 'b'));
}

TEST_F(TextTablesTest, MouseReadsTheFileOfItsInterfaceLanguage) {
    write("language.ini", "[UniqueName]\n37=n,左键,\n[TipName]\n0=t,你好,\n");
    write("language_en.ini", "[UniqueName]\n37=n,Left,\n");
    // Each call loads again: false reads language.ini and true reads language_en.ini, whose
    // UniqueName list has 100 entries.
    EXPECT_EQ(TextTables::loadMouse(m_folder, false).text(TextList::UniqueName, 37), "左键");
    EXPECT_EQ(TextTables::loadMouse(m_folder, false).text(TextList::TipName, 0), "你好");
    EXPECT_EQ(TextTables::loadMouse(m_folder, true).text(TextList::UniqueName, 37), "Left");
    EXPECT_EQ(TextTables::loadMouse(m_folder, true).size(TextList::UniqueName), 100);
}
