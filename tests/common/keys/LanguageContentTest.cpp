/*
 * Checks the shipped keyboard language folders against the rules the program's readers rely on.
 * For each language index, the key text tables are loaded through TextTables::loadKeyboard. The
 * listed function names must be present, distinct across both lists and not any of the fixed key
 * names. A second test scans every .ini file line by line, checking that each record has a
 * trailing comma, a field count splitRecord accepts and a length within the keyboard reader width.
 * A third compares each folder's FnSel list in skin_main.ini with the first 26 unique names.
 */
#include "common/keys/LanguageFolder.h"
#include "common/keys/TextRecord.h"
#include "common/keys/TextTables.h"
#include "platform/ini/IniFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

namespace {

// Root of the keyboard language folders; each language's folder name from LanguageFolderName is
// appended to it.
const std::filesystem::path kLanguages = std::filesystem::path(TC_SOURCE_DIR) / "assets" /
                                         "keyboard" / "lang";

// Key-function list entries the function names are read from (entries 104-113 only name the
// keys the macro keys send and are exempt), and the fixed names they must not repeat.
const std::set<int> kNamedEntries = {
    0,  13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33,
    34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55,
    56, 57, 58, 59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77,
    78, 79, 80, 81, 82, 83, 84, 85, 87, 88, 89, 90, 91, 92, 93, 94, 95, 96, 97, 98, 102, 103};
// The check lambda reports these as 1000 plus the entry, so a unique-name entry such as 13 shows
// as 1013 and is not confused with key-function entry 13.
const std::set<int> kNamedUniqueEntries = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12,
                                           13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25};
// Matched by exact string through std::set::count, so a name differing only in case or spacing
// does not count as a fixed name.
const std::set<std::string> kLiteralNames = {
    "|\\", "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12", "→",
    "←", "↓", "↑", "<>", "Power", "KeyPad =", "F13", "F14", "F15", "F16", "F17", "F18",
    "F19", "F20", "F21", "F22", "F23", "F24", "K107", "K56", "Roma", "K14", "N-Chg", "Chg",
    "INT6", "INT7", "INT8", "INT9", "K150", "K151", "LANG3", "LANG4", "LANG5", "LANG6",
    "LANG7", "LANG8", "LANG9", "Alter Erase", "SysReq/Attention", "Cancel", "Clear", "Prior",
    "Return", "Separator", "Out", "Oper", "Clear/Again", "CrSel/Props", "ExSel", "SysPower",
    "Sleep", "Wakeup", "BOSS", "€", "¥", "000", "00", "Record", "Rewind", "Eject", "Min",
    "Screen Save", "R-Win", "Exchange 4Keys", "Led Config", "Mode", "KBD Mode",
    "KBD Mode Reset", "WINLOCK", "User Define", "NO FUNCTION"};

// Gives the bare folder name only; callers join it to kLanguages themselves.
std::string folderOf(int index) { return keys::LanguageFolderName(index); }

} // namespace

TEST(LanguageContent, KeyFunctionNamesAreUniqueAndNotFixedNames) {
    for (int index = 0; index < keys::kLanguageCount; ++index) {
        // ASSERT returns from the whole test at the first folder without its text file, so later
        // languages are not checked until that one is present.
        const auto tables = keys::TextTables::loadKeyboard(kLanguages / folderOf(index));
        ASSERT_TRUE(tables.fileFound()) << folderOf(index);
        // A fresh map per language: duplicates are counted within one folder, never across
        // languages.
        std::map<std::string, int> seen;
        auto check = [&](const std::string& name, int entry) {
            EXPECT_FALSE(name.empty()) << folderOf(index) << " entry " << entry;
            EXPECT_EQ(kLiteralNames.count(name), 0u) << folderOf(index) << " '" << name << "'";
            // emplace leaves an existing name untouched and returns the earlier entry; if entries
            // 13 and 40 both read the same name, the message says it is at 40 and 13, since the
            // sets iterate in ascending order.
            const auto [it, added] = seen.emplace(name, entry);
            EXPECT_TRUE(added) << folderOf(index) << " '" << name << "' at " << entry
                               << " and " << it->second;
        };
        // Key-function names are recorded first, so a unique name repeating one of them is
        // reported against the key-function entry.
        for (int entry : kNamedEntries) check(tables.text(keys::TextList::KeyFunction, entry), entry);
        for (int entry : kNamedUniqueEntries)
            check(tables.text(keys::TextList::UniqueName, entry), 1000 + entry);
        // A record the loader could not read cleanly, such as one with too many commas, fails that
        // language as a whole.
        EXPECT_TRUE(tables.problems().empty()) << folderOf(index);
    }
}

TEST(LanguageContent, EveryRecordEndsWithItsCommaAndFitsTheReader) {
    // Recursive, so every .ini file in every language folder is scanned, not only the text file
    // the loader reads.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kLanguages)) {
        if (entry.path().extension() != ".ini") continue;
        std::ifstream in(entry.path());
        std::string line, section;
        while (std::getline(in, line)) {
            if (line.empty() || line[0] == ';') continue;
            // The whole line, brackets included, is kept as the section, so a header with trailing
            // spaces would match none of the names below.
            if (line[0] == '[') { section = line; continue; }
            // Only these five sections hold comma-terminated records; lines in any other section
            // are skipped.
            if (section != "[BUTTONPOS]" && section != "[UniqueName]" && section != "[TipText]" &&
                section != "[EDIT]" && section != "[MACRODISPLAY]")
                continue;
            // Takes everything after the first '='; a line without '=' gives npos, and npos + 1
            // wraps to 0, so the whole line is checked as the value.
            const std::string value = line.substr(line.find('=') + 1);
            EXPECT_TRUE(!value.empty() && value.back() == ',') << entry.path() << ": " << line;
            // More commas than splitRecord's seven fields hold would merge the surplus into the
            // last field, so such records are rejected.
            EXPECT_FALSE(keys::splitRecord(value).tooManyCommas) << entry.path() << ": " << line;
            // If cutting to the reader width changes the value, the program would read a shortened
            // record that has lost at least its final comma.
            EXPECT_EQ(ini::cutToChars(value, keys::TextTables::kKeyboardTextWidth), value)
                << entry.path() << ": " << line;
        }
    }
}

TEST(LanguageContent, FnSelNamesAreTheFnFunctionNames) {
    for (int index = 0; index < keys::kLanguageCount; ++index) {
        // FnSel is read directly through the ini reader, while the names it must equal come from
        // the text tables, so both reading paths are compared.
        const auto main = ini::IniDocument::load(kLanguages / folderOf(index) / "skin_main.ini");
        // A missing section is recorded as a failure and the loop moves on, so the remaining
        // languages are still checked.
        if (!main.hasSection("FnSel")) {
            ADD_FAILURE() << folderOf(index) << " has no FnSel list";
            continue;
        }
        const auto tables = keys::TextTables::loadKeyboard(kLanguages / folderOf(index));
        // Entries 0-25 are the same 26 unique names as kNamedUniqueEntries; each is read with a
        // limit of 19, so a unique name that limit would shorten no longer compares equal.
        for (int entry = 0; entry < 26; ++entry)
            EXPECT_EQ(main.readString("FnSel", std::to_string(entry), "", 19),
                      tables.text(keys::TextList::UniqueName, entry))
                << folderOf(index) << " FnSel " << entry;
    }
}
