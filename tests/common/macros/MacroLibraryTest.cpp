/*
 * Exercises KbMacroLibrary and MouseMacroLibrary against real files in a fresh temporary folder.
 * The list file macroGrp.ini names the groups, and each group is an INI file NAME.dat whose
 * [Macros] section holds numbered byte-text records; a separate reset folder supplies the factory
 * set. Each test writes the files, builds a library, calls loadGroupList before any group or macro
 * operation, and then checks both the returned MacroNotice and what is on disk. A refusal is
 * identified by its text list, entry number and prefix, and a notice whose any() is false means
 * success.
 */
#include "common/macros/MacroLibrary.h"

#include "common/keys/MacVkAndText.h"
#include "common/macros/ByteText.h"
#include "common/macros/ConstMacroTable.h"
#include "common/macros/KbMacroFormat.h"
#include "common/macros/MacroSlots.h"
#include "common/macros/MouseMacroFormat.h"
#include "platform/ini/IniFile.h"

#include <fstream>
#include <gtest/gtest.h>
#include <random>

namespace fs = std::filesystem;
using namespace macros;

namespace {

class MacroFolderFixture : public ::testing::Test {
  protected:
    // The random suffix gives each test its own root. macro and macroReset sit side by side under
    // lang, and outside is a sibling folder for files that must stay untouched or that are
    // imported from elsewhere.
    void SetUp() override {
        std::random_device device;
        m_root = fs::temp_directory_path() / ("tc-macros-" + std::to_string(device()));
        fs::create_directories(folder());
        fs::create_directories(resetFolder());
        fs::create_directories(outside());
    }
    void TearDown() override {
        std::error_code error;
        // The error_code overload keeps a failed cleanup from throwing out of TearDown.
        fs::remove_all(m_root, error);
    }
    fs::path folder() const { return m_root / "lang" / "macro"; }
    fs::path resetFolder() const { return m_root / "lang" / "macroReset"; }
    fs::path outside() const { return m_root / "outside"; }

    static void writeFile(const fs::path& file, const std::string& text) {
        // The temporary stream is flushed and closed at the end of the statement, so the file is
        // complete before the next call.
        std::ofstream(file, std::ios::binary) << text;
    }
    static std::string readFile(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Writes the list in the layout the library reads: the count under MACRO_GROUP_NUM and one key
    // per index under MACRO_GROUP_NAME.
    void writeList(const std::vector<std::string>& names) {
        std::string text = "[MACRO_GROUP_NUM]\nmacGrpNum=" + std::to_string(names.size()) +
                           "\n[MACRO_GROUP_NAME]\n";
        for (size_t i = 0; i < names.size(); ++i)
            text += std::to_string(i) + "=" + names[i] + "\n";
        writeFile(folder() / "macroGrp.ini", text);
    }
    void makeGroups(const std::vector<std::string>& names) {
        writeList(names);
        for (const auto& name : names)
            writeFile(folder() / (name + ".dat"), "[Init]\nDAT_VER=3\n[Macros]\nmacroNum=0\n");
    }
    fs::path listFile() const { return folder() / "macroGrp.ini"; }

    // The keyboard and mouse libraries each get their own layout table, both using layout 1.
    keys::MacVkAndText m_keys{keys::CallerKind::Keyboard, 1};
    keys::MacVkAndText m_mouseKeys{keys::CallerKind::Mouse, 1};
    fs::path m_root;
};

using KbLibraryTest = MacroFolderFixture;
using MouseLibraryTest = MacroFolderFixture;

} // namespace

TEST_F(KbLibraryTest, GroupWithMissingFileLeavesTheList) {
    writeList({"A", "B", "C", "D", "../outside/E"});
    for (const char* name : {"A", "C", "D"})
        writeFile(folder() / (std::string(name) + ".dat"), "");
    writeFile(outside() / "E.dat", "");
    KbMacroLibrary library(folder(), resetFolder(), m_keys);
    EXPECT_FALSE(library.loadGroupList().any());
    EXPECT_EQ(library.groupNames(), (std::vector<std::string>{"A", "C", "D"}));
    const auto list = ini::IniDocument::load(listFile());
    EXPECT_EQ(list.readInt("MACRO_GROUP_NUM", "macGrpNum", 2), 3);
    EXPECT_EQ(list.readString("MACRO_GROUP_NAME", "1", "", 59), "C");
    EXPECT_EQ(list.find("MACRO_GROUP_NAME", "11"), std::optional<std::string>(""));
}

// Without macroGrp.ini, loading returns a fixed text and leaves no groups.
TEST_F(KbLibraryTest, MissingListFile) {
    KbMacroLibrary library(folder(), resetFolder(), m_keys);
    const MacroNotice notice = library.loadGroupList();
    EXPECT_EQ(notice.fixedText, "Can't find the file.");
    EXPECT_EQ(library.groupCount(), 0);
}

TEST_F(KbLibraryTest, NewGroupRefusals) {
    makeGroups({"One"});
    KbMacroLibrary library(folder(), resetFolder(), m_keys);
    library.loadGroupList();
    const MacroNotice taken = library.newGroup("One");
    EXPECT_EQ(taken.entry, 58);
    EXPECT_EQ(taken.prefix, "'One'");
    // A name is refused if it holds a path separator or a tab, or if it is "..". The empty string
    // in the list is passed over by the continue.
    for (const char* bad : {"../escape", "a/b", "a\\b", "..", "tab\there", ""}) {
        if (std::string(bad).empty())
            continue;
        EXPECT_TRUE(library.newGroup(bad).any()) << bad;
    }
    // The ../escape name would have landed in lang, next to the macro folder.
    EXPECT_FALSE(fs::exists(folder().parent_path() / "escape.dat"));
    EXPECT_EQ(library.groupCount(), 1);

    // A new group is written to disk and becomes the open group, index 1.
    EXPECT_FALSE(library.newGroup("Two").any());
    EXPECT_EQ(library.openGroup(), 1);
    EXPECT_TRUE(fs::exists(folder() / "Two.dat"));
    // One, Two and G2 to G11 make twelve groups, so G12 is refused with entry 81 and the list
    // still counts 12.
    for (int i = 2; i < 12; ++i)
        ASSERT_FALSE(library.newGroup("G" + std::to_string(i)).any());
    EXPECT_EQ(library.newGroup("G12").entry, 81);
    EXPECT_EQ(ini::IniDocument::load(listFile()).readInt("MACRO_GROUP_NUM", "macGrpNum", 2), 12);
}

TEST_F(KbLibraryTest, RenameAndDeleteGroup) {
    makeGroups({"One", "Two"});
    KbMacroLibrary library(folder(), resetFolder(), m_keys);
    library.loadGroupList();
    // Renaming onto an existing name is refused with entry 58, the same entry newGroup gives for a
    // taken name.
    EXPECT_EQ(library.renameGroup(0, "Two").entry, 58);
    EXPECT_TRUE(library.renameGroup(0, "../../x").any());
    // A successful rename moves the .dat file and rewrites the name in the list.
    EXPECT_FALSE(library.renameGroup(0, "First").any());
    EXPECT_FALSE(fs::exists(folder() / "One.dat"));
    EXPECT_TRUE(fs::exists(folder() / "First.dat"));
    EXPECT_EQ(ini::IniDocument::load(listFile()).readString("MACRO_GROUP_NAME", "0", "", 59),
              "First");

    // When the group's file is missing, the rename fails with entry 56 and the list keeps the old
    // name.
    fs::remove(folder() / "Two.dat");
    EXPECT_EQ(library.renameGroup(1, "Second").entry, 56);
    EXPECT_EQ(library.groupNames()[1], "Two");

    // Deleting removes both the file and the list entry, so Two moves to index 0.
    EXPECT_FALSE(library.deleteGroup(0).any());
    EXPECT_FALSE(fs::exists(folder() / "First.dat"));
    EXPECT_EQ(library.groupNames(), (std::vector<std::string>{"Two"}));
}

TEST_F(KbLibraryTest, MacroOperationsAndNames) {
    makeGroups({"G"});
    KbMacroLibrary library(folder(), resetFolder(), m_keys);
    library.loadGroupList();
    // loadGroup opens group 0, so the macro operations below act on it.
    library.loadGroup(0);
    ASSERT_FALSE(library.newMacro("First").any());
    ASSERT_FALSE(library.newMacro("Second").any());
    // A new macro starts with a repeat count of 1.
    EXPECT_EQ(library.record(0).repeatCount, 1);
    const MacroNotice taken = library.newMacro("First");
    EXPECT_EQ(taken.entry, 58);
    // Macro refusals give the bare name with a trailing space, where group refusals quote it.
    EXPECT_EQ(taken.prefix, "First ");
    // An empty name gets entry 59 and 30 characters get 81; 29 characters are accepted.
    EXPECT_EQ(library.renameMacro(1, "").entry, 59);
    EXPECT_EQ(library.renameMacro(1, std::string(30, 'x')).entry, 81);
    EXPECT_EQ(library.renameMacro(1, "First").entry, 58);
    EXPECT_FALSE(library.renameMacro(1, std::string(29, 'y')).any());
    library.loadMacroNames();
    EXPECT_EQ(library.macroNames(0), (std::vector<std::string>{"First", std::string(29, 'y')}));

    // Deleting writes the group file, so a second library reading the same folder sees only the
    // remaining macro.
    EXPECT_FALSE(library.deleteMacro(0).any());
    KbMacroLibrary again(folder(), resetFolder(), m_keys);
    again.loadGroupList();
    again.loadMacroNames();
    EXPECT_EQ(again.macroNames(0), (std::vector<std::string>{std::string(29, 'y')}));
    // After the delete one macro remains, so M1 to M11 bring the group to twelve and M12 is
    // refused with 81, the same entry as the group limit.
    for (int i = 1; i < 12; ++i)
        ASSERT_FALSE(library.newMacro("M" + std::to_string(i)).any());
    EXPECT_EQ(library.newMacro("M12").entry, 81);
}

TEST_F(KbLibraryTest, LockedGroupKeepsItsLockOnExport) {
    writeList({"Locked"});
    KbMacro macro = KbMacro::cleared();
    macro.setNameText("Secret");
    // A MacMd5 key in [Init] marks the group as locked.
    writeFile(folder() / "Locked.dat",
              "[Init]\nDAT_VER=3\nMacMd5=MacMd5\n[Macros]\nmacroNum=1\n0=" +
                  KbMacroFormat::write(macro, m_keys) + "\n");
    KbMacroLibrary library(folder(), resetFolder(), m_keys);
    library.loadGroupList();
    library.loadGroup(0);
    EXPECT_TRUE(library.openGroupLocked());
    // A locked group refuses renames with entry 83 but can still be exported, and the copy keeps
    // the lock key and version 3.
    EXPECT_EQ(library.renameMacro(0, "Other").entry, 83);
    EXPECT_FALSE(library.exportGroup(outside() / "copy.dat").any());
    const auto copy = ini::IniDocument::load(outside() / "copy.dat");
    EXPECT_EQ(copy.readString("Init", "MacMd5", "", 19), "MacMd5");
    EXPECT_EQ(copy.readInt("Init", "DAT_VER", 2), 3);
}

TEST_F(KbLibraryTest, OlderFileIsWrittenBackAsVersion3) {
    writeList({"Old"});
    // One up event (type 2) with kind 0x42, in the older layout and marked DAT_VER 2.
    std::vector<uint8_t> bytes(2615, 0);
    bytes[0] = 'O';
    bytes[63] = 1;
    bytes[75] = 2;
    bytes[76] = 0x42;
    writeFile(folder() / "Old.dat",
              "[Init]\nDAT_VER=2\n[Macros]\nmacroNum=1\n0=" + toByteText(bytes) + "\n");
    KbMacroLibrary library(folder(), resetFolder(), m_keys);
    library.loadGroupList();
    library.loadGroup(0);
    // Reading through layout 1 turns the stored 0x42 into usage 0x05.
    EXPECT_EQ(library.record(0).kind[0], 0x05);
    // Saving writes the record in the current layout even though the file was read as version 2.
    EXPECT_FALSE(library.saveGroup(library.groupFile(0)).any());
    const auto file = ini::IniDocument::load(folder() / "Old.dat");
    EXPECT_EQ(file.readInt("Init", "DAT_VER", 2), 3);
    const std::string value = file.readString("Macros", "0", "", 26648);
    ASSERT_EQ(value.size(), 7863u);
    // Tokens 75 to 80 are the zeroed extra header bytes. The event has moved from token 75 to 81,
    // with type 2 and kind 66 written back from usage 0x05.
    EXPECT_EQ(value.substr(3 * 75, 18), "000000000000000000");
    EXPECT_EQ(value.substr(3 * 81, 6), "002066");
}

TEST_F(KbLibraryTest, MacroCountBeyondTheRecords) {
    writeList({"Big"});
    // The file claims 40 macros but holds no records.
    std::string text = "[Macros]\nmacroNum=40\n";
    writeFile(folder() / "Big.dat", text);
    KbMacroLibrary library(folder(), resetFolder(), m_keys);
    library.loadGroupList();
    library.loadMacroNames();
    // Names are listed only for records that exist, so none appear.
    EXPECT_TRUE(library.macroNames(0).empty());
    library.loadGroup(0);
    // The open group's count is capped at twelve, and loading record 40 fails.
    EXPECT_EQ(library.macroCount(), 12);
    KbMacro macro;
    EXPECT_FALSE(library.loadMacro(0, 40, macro));
}

TEST_F(KbLibraryTest, ImportCopiesRegularFilesOnly) {
    makeGroups({"G"});
    KbMacroLibrary library(folder(), resetFolder(), m_keys);
    library.loadGroupList();
    library.loadGroup(0);
    writeFile(outside() / "Fast.dat", "[Init]\nDAT_VER=3\n[Macros]\nmacroNum=0\n");
    // Importing copies the file into the folder under its own name, appends it to the list and
    // opens it.
    EXPECT_FALSE(library.importGroup(outside() / "Fast.dat").any());
    EXPECT_TRUE(fs::exists(folder() / "Fast.dat"));
    EXPECT_EQ(library.groupNames().back(), "Fast");
    EXPECT_EQ(library.openGroup(), 1);
    // A second import of the same name gets 59, and a file named just .dat gets 79. A directory
    // ending in .dat is refused without copying, which leaves two groups.
    EXPECT_EQ(library.importGroup(outside() / "Fast.dat").entry, 59);
    EXPECT_EQ(library.importGroup(outside() / ".dat").entry, 79);
    fs::create_directory(outside() / "Dir.dat");
    EXPECT_TRUE(library.importGroup(outside() / "Dir.dat").any());
    EXPECT_FALSE(fs::exists(folder() / "Dir.dat"));
    EXPECT_EQ(library.groupCount(), 2);
}

TEST_F(KbLibraryTest, ResetRemovesOnlyTheMacroFolder) {
    makeGroups({"Mine"});
    writeFile(outside() / "keep.txt", "keep");
    fs::create_directory(folder() / "sub");
    writeFile(folder() / "sub" / "x.dat", "");
    // Before the reset the folder holds a read-only file in a subfolder and a symlink to outside.
    fs::permissions(folder() / "sub" / "x.dat", fs::perms::owner_read);
    fs::create_symlink(outside(), folder() / "link");
    fs::create_directory(resetFolder() / "extra");
    writeFile(resetFolder() / "extra" / "e.dat", "e");
    writeFile(resetFolder() / "Factory.dat", "[Init]\nDAT_VER=3\n[Macros]\nmacroNum=0\n");
    writeFile(resetFolder() / "macroGrp.ini",
              "[MACRO_GROUP_NUM]\nmacGrpNum=1\n[MACRO_GROUP_NAME]\n0=Factory\n");
    KbMacroLibrary library(folder(), resetFolder(), m_keys);
    library.loadGroupList();
    EXPECT_FALSE(library.resetAllGroups().any());
    // The symlink is removed without touching outside's content.
    EXPECT_EQ(readFile(outside() / "keep.txt"), "keep");
    EXPECT_FALSE(fs::exists(folder() / "Mine.dat"));
    EXPECT_FALSE(fs::exists(folder() / "link"));
    // The reset folder's subfolder and its file are copied in.
    EXPECT_EQ(readFile(folder() / "extra" / "e.dat"), "e");
    // The list and groups now come from the reset folder, and group 0 is open.
    EXPECT_EQ(library.groupNames(), (std::vector<std::string>{"Factory"}));
    EXPECT_EQ(library.openGroup(), 0);

    // Without a reset folder nothing is deleted.
    fs::remove_all(resetFolder());
    // The reset returns a notice, and the current groups stay on disk.
    EXPECT_TRUE(library.resetAllGroups().any());
    EXPECT_TRUE(fs::exists(folder() / "Factory.dat"));
}

TEST_F(KbLibraryTest, SlotMacrosAreReadWithoutOpeningTheGroup) {
    makeGroups({"A", "B"});
    KbMacroLibrary library(folder(), resetFolder(), m_keys);
    library.loadGroupList();
    library.loadGroup(1);
    library.newMacro("InB");
    library.loadGroup(0);
    // Each pair names a group and a macro. The macro made in B is read from B's file while A stays
    // open, and pairs that name no existing macro give an empty slot.
    const auto slots = loadSlotMacros(library, {{1, 0}, {255, 255}, {0, 255}});
    ASSERT_EQ(slots.size(), 3u);
    ASSERT_TRUE(slots[0]);
    EXPECT_EQ(slots[0]->nameText(), "InB");
    EXPECT_FALSE(slots[1]);
    EXPECT_FALSE(slots[2]);
    EXPECT_EQ(library.openGroup(), 0);
}

TEST_F(MouseLibraryTest, MouseFilesAndRefusals) {
    writeList({"M"});
    writeFile(folder() / "M.dat", "");
    MouseMacroLibrary library(folder(), resetFolder(), m_mouseKeys);
    library.loadGroupList();
    library.loadGroup(0);
    // The group file is empty, so this is the first macro.
    ASSERT_FALSE(library.newMacro("Click").any());
    const MacroNotice taken = library.newMacro("Click");
    // Mouse refusals use the TipName list with their own entries: 20 for a taken macro name, 23
    // for a 20-character name, 27 for a taken group name.
    EXPECT_EQ(taken.list, TextList::TipName);
    EXPECT_EQ(taken.entry, 20);
    EXPECT_EQ(taken.prefix, "'Click'");
    EXPECT_EQ(library.renameMacro(0, std::string(20, 'z')).entry, 23);
    EXPECT_EQ(library.newGroup("M").entry, 27);
    const auto file = ini::IniDocument::load(folder() / "M.dat");
    // The mouse writes no [Init] section, and each record is 3191 characters.
    EXPECT_FALSE(file.hasSection("Init"));
    EXPECT_EQ(file.readString("Macros", "0", "", 3191).size(), 3191u);
    EXPECT_FALSE(library.newGroup("N").any());
    const auto list = ini::IniDocument::load(listFile());
    EXPECT_FALSE(list.find("MACRO_GROUP_NAME", "5")) << "the mouse writes only the listed keys";

    // A keyboard reader given a mouse file sees DAT_VER 0 and the older header.
    KbMacroLibrary keyboard(folder(), resetFolder(), m_keys);
    keyboard.loadGroupList();
    keyboard.loadGroup(0);
    // The mouse file's single record is read as one keyboard macro.
    EXPECT_EQ(keyboard.macroCount(), 1);
}

TEST_F(MouseLibraryTest, ConstantMacroTable) {
    MouseMacro macro = MouseMacro::cleared();
    macro.setNameText("Const");
    writeFile(m_root / "constMacro.dat",
              "[Macros]\nmacroNum=1\n0=" + MouseMacroFormat::write(macro, m_mouseKeys) + "\n");
    // The table is read from constMacro.dat directly under the given folder; a folder without that
    // file gives an empty table.
    const auto table = ConstMacroTable::load(m_root, m_mouseKeys);
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table[0].nameText(), "Const");
    EXPECT_TRUE(ConstMacroTable::load(outside(), m_mouseKeys).empty());
}
