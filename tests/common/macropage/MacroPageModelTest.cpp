/*
 * Drives KbMacroPageModel and MouseMacroPageModel against real macro libraries in a temporary
 * folder. Each test builds groups and macros through the library and lets the model list them with
 * resetList. It then clicks lines, presses mode buttons, edits the repeat field, records keys or
 * runs menu commands, and checks the list, the shown record and what a second library reads back
 * from disk. Clicks carry state: a group line must be selected before a second click expands it,
 * and the shown macro decides where edits and recordings go.
 */
#include "common/macropage/MacroPageModel.h"

#include "common/keys/MacVkAndText.h"
#include "common/macros/KbMacroFormat.h"
#include "platform/ini/IniFile.h"

#include <fstream>
#include <gtest/gtest.h>
#include <random>

namespace fs = std::filesystem;
using namespace macropage;
using macros::KbMacro;

namespace {

// A macro folder in a temporary place, filled through the library itself.
class PageFixture : public ::testing::Test {
  protected:
    // A random suffix gives each run its own folder, and the group list starts with no groups.
    void SetUp() override {
        std::random_device device;
        m_root = fs::temp_directory_path() / ("tc-macropage-" + std::to_string(device()));
        fs::create_directories(folder());
        fs::create_directories(m_root / "reset");
        std::ofstream(folder() / "macroGrp.ini") << "[MACRO_GROUP_NUM]\nmacGrpNum=0\n";
    }
    void TearDown() override {
        std::error_code error;
        // Removal errors are collected rather than thrown.
        fs::remove_all(m_root, error);
    }
    fs::path folder() const { return m_root / "macro"; }

    // Groups named by the keys, each holding the macros listed.
    template <class Library>
    void fill(Library& library,
              const std::vector<std::pair<std::string, std::vector<std::string>>>& groups) {
        // Reads the empty group list first and creates each group before its macros, which then
        // land in that group. Finally it reloads the names so resetList can list them.
        library.loadGroupList();
        for (const auto& [group, macroNames] : groups) {
            ASSERT_FALSE(library.newGroup(group).any()) << group;
            for (const auto& name : macroNames)
                ASSERT_FALSE(library.newMacro(name).any()) << name;
        }
        library.loadMacroNames();
    }
    // Returns the first line whose text matches, or -1; the tests search by text because line
    // numbers shift as groups expand.
    template <class Model> static int lineOf(const Model& model, const std::string& text) {
        for (size_t i = 0; i < model.lines().size(); ++i)
            if (model.lines()[i].text == text)
                return static_cast<int>(i);
        return -1;
    }
    // Expands a group by clicking its line twice and selects one of its macros.
    template <class Model>
    void openMacro(Model& model, const std::string& group, const std::string& macro) {
        const int line = lineOf(model, group);
        ASSERT_GE(line, 0) << group;
        // A collapsed group takes two clicks, one to select its line and one to toggle it. It
        // takes one click if already selected and none if already expanded.
        if (!model.expanded(model.lines()[static_cast<size_t>(line)].group)) {
            if (model.selectedLine() != line)
                model.click(line);
            ASSERT_EQ(model.click(line), Model::Click::Toggled);
        }
        ASSERT_EQ(model.click(lineOf(model, macro)), Model::Click::MacroShown) << macro;
    }

    keys::MacVkAndText m_keys{keys::CallerKind::Keyboard, 1};
    keys::MacVkAndText m_mouseKeys{keys::CallerKind::Mouse, 1};
    fs::path m_root;
};

using KbPageTest = PageFixture;
using MousePageTest = PageFixture;

} // namespace

TEST_F(KbPageTest, EmptyListOffersTheGroupMenuAndNewMacroMakesNothing) {
    macros::KbMacroLibrary library(folder(), m_root / "reset", m_keys);
    library.loadGroupList();
    KbMacroPageModel model(library, MacroPageRules::keyboard());
    model.resetList();
    EXPECT_TRUE(model.lines().empty());
    EXPECT_EQ(model.menuFor(KbMacroPageModel::kNoLine), KbMacroPageModel::Menu::Group);
    EXPECT_EQ(model.menuFor(0), KbMacroPageModel::Menu::Group);
    EXPECT_EQ(model.click(0), KbMacroPageModel::Click::OutOfRange);
    EXPECT_FALSE(library.newMacro("M").any());
    EXPECT_EQ(library.macroCount(), 0);
    model.rebuild();
    EXPECT_TRUE(model.lines().empty());
}

TEST_F(KbPageTest, CollapsedGroupClickedTwiceExpandsAndListsItsMacros) {
    macros::KbMacroLibrary library(folder(), m_root / "reset", m_keys);
    fill(library, {{"Alpha", {"one", "two"}}, {"Beta", {"three"}}});
    KbMacroPageModel model(library, MacroPageRules::keyboard());
    model.resetList();
    using Line = KbMacroPageModel::Line;
    // Group lines carry -1 as their macro index. The last field reads 0 on a collapsed group, 1
    // once the group is expanded and 2 on each macro line.
    EXPECT_EQ(model.lines(),
              (std::vector<Line>{{true, 0, -1, "Alpha", 0}, {true, 1, -1, "Beta", 0}}));

    // The first click only selects the group; a second click on the same line toggles it.
    EXPECT_EQ(model.click(0), KbMacroPageModel::Click::GroupSelected);
    EXPECT_FALSE(model.expanded(0));
    EXPECT_EQ(model.click(0), KbMacroPageModel::Click::Toggled);
    EXPECT_EQ(model.lines(), (std::vector<Line>{{true, 0, -1, "Alpha", 1},
                                                {false, 0, 0, "one", 2},
                                                {false, 0, 1, "two", 2},
                                                {true, 1, -1, "Beta", 0}}));
    EXPECT_EQ(model.selectedLine(), 0) << "the rebuilt list reselects the clicked line";
    EXPECT_EQ(model.menuFor(1), KbMacroPageModel::Menu::Macro);
    EXPECT_EQ(model.menuFor(3), KbMacroPageModel::Menu::Group);

    EXPECT_EQ(model.click(0), KbMacroPageModel::Click::Toggled);
    EXPECT_EQ(model.lines().size(), 2u) << "a third click collapses it again";
}

TEST_F(KbPageTest, MacroOfAnotherGroupLoadsItsFileAndOfTheOpenGroupLoadsNothing) {
    macros::KbMacroLibrary library(folder(), m_root / "reset", m_keys);
    fill(library, {{"Alpha", {"one"}}, {"Beta", {"two", "three"}}});
    KbMacroPageModel model(library, MacroPageRules::keyboard());
    model.resetList();
    openMacro(model, "Alpha", "one");
    // Showing "one" loaded Alpha, group 0, into the model's library.
    EXPECT_EQ(library.openGroup(), 0);

    // Another program changes both macros of Beta on disk.
    {
        // A second library writes repeat counts 9 and 8 for Beta's macros to disk while the
        // model's library still holds Alpha.
        macros::KbMacroLibrary other(folder(), m_root / "reset", m_keys);
        other.loadGroupList();
        other.loadGroup(1);
        other.record(0).repeatCount = 9;
        other.record(1).repeatCount = 8;
        ASSERT_FALSE(other.saveGroup(other.groupFile(1)).any());
    }
    openMacro(model, "Beta", "two");
    EXPECT_EQ(library.openGroup(), 1);
    EXPECT_EQ(model.repeatField(), (KbMacroPageModel::RepeatField{true, "9"})) << "Beta was read";

    {
        // This time only "three" changes on disk, to 7.
        macros::KbMacroLibrary other(folder(), m_root / "reset", m_keys);
        other.loadGroupList();
        other.loadGroup(1);
        other.record(1).repeatCount = 7;
        ASSERT_FALSE(other.saveMacro(1).any());
    }
    EXPECT_EQ(model.click(lineOf(model, "three")), KbMacroPageModel::Click::MacroShown);
    EXPECT_EQ(model.repeatField().text, "8") << "the open group is not read again";

    // A click on the open group's line empties the events; one on another group does not.
    EXPECT_EQ(model.click(lineOf(model, "Alpha")), KbMacroPageModel::Click::GroupSelected);
    EXPECT_TRUE(model.hasMacro());
    EXPECT_EQ(model.click(lineOf(model, "Beta")), KbMacroPageModel::Click::EventsCleared);
    EXPECT_FALSE(model.hasMacro());
    EXPECT_TRUE(model.eventLines({}).empty());
}

TEST_F(KbPageTest, OtherModesSetTheCountToOneAndModeZeroShowsTheStoredCount) {
    macros::KbMacroLibrary library(folder(), m_root / "reset", m_keys);
    fill(library, {{"Alpha", {"one"}}});
    KbMacroPageModel model(library, MacroPageRules::keyboard());
    model.resetList();
    openMacro(model, "Alpha", "one");
    EXPECT_EQ(model.repeatEdited("5"), "5");
    EXPECT_EQ(model.repeatField(), (KbMacroPageModel::RepeatField{true, "5"}));
    library.record(0).mode = 0x0C; // stored flags in bits 2-3 stay as they are

    // Modes 1 and 2 keep the stored bits 0x0C, set the mode bits and force the repeat count to 1
    // with the field disabled.
    for (int mode : {1, 2}) {
        model.pressMode(mode);
        EXPECT_EQ(model.mode(), mode);
        EXPECT_EQ(library.record(0).mode, 0x0C | mode);
        EXPECT_EQ(library.record(0).repeatCount, 1);
        EXPECT_EQ(model.repeatField(), (KbMacroPageModel::RepeatField{false, "1"})) << mode;
        EXPECT_EQ(model.repeatEdited("40"), "1") << "a disabled field takes nothing";
    }
    // Back in mode 0 the field is enabled again but shows the forced count of 1, not the earlier
    // 5.
    model.pressMode(0);
    EXPECT_EQ(model.repeatField(), (KbMacroPageModel::RepeatField{true, "1"}));
    model.pressMode(0);
    EXPECT_EQ(model.mode(), 0) << "the keyboard's buttons set, they do not toggle";
}

TEST_F(KbPageTest, RepeatFieldIsCorrectedAndSavedAtOnce) {
    macros::KbMacroLibrary library(folder(), m_root / "reset", m_keys);
    fill(library, {{"Alpha", {"one"}}});
    KbMacroPageModel model(library, MacroPageRules::keyboard());
    model.resetList();
    openMacro(model, "Alpha", "one");
    // Typed text is cut to 1..65535: 0, empty and negative input become 1, and anything above
    // 65535 becomes 65535. "7x" keeps its leading digits and becomes 7.
    const struct {
        const char* typed;
        const char* shown;
    } cases[] = {{"0", "1"}, {"70000", "65535"}, {"65535", "65535"},          {"12", "12"},
                 {"", "1"},  {"-3", "1"},        {"99999999999999", "65535"}, {"7x", "7"}};
    for (const auto& c : cases) {
        EXPECT_EQ(model.repeatEdited(c.typed), c.shown) << c.typed;
        // A fresh library reading the group file shows that each edit was saved before the next
        // one.
        macros::KbMacroLibrary reader(folder(), m_root / "reset", m_keys);
        reader.loadGroupList();
        reader.loadGroup(0);
        EXPECT_EQ(std::to_string(reader.record(0).repeatCount), c.shown) << "saved for " << c.typed;
    }
}

TEST_F(KbPageTest, LockedGroupShowsNoEventsAndAFieldReadingOne) {
    // The macro is built by hand and the group file written directly, with the MacMd5 value set in
    // [Init]; the model then reports the group as locked.
    KbMacro macro = KbMacro::cleared();
    macro.setNameText("Secret");
    macro.repeatCount = 5;
    macro.eventCount = 1;
    macro.kind[0] = 4;
    macro.type[0] = 1;
    std::ofstream(folder() / "macroGrp.ini")
        << "[MACRO_GROUP_NUM]\nmacGrpNum=1\n[MACRO_GROUP_NAME]\n0=Locked\n";
    // The file text is kept so the bytes on disk can be compared after every refused action.
    const std::string text = "[Init]\nDAT_VER=3\nMacMd5=MacMd5\n[Macros]\nmacroNum=1\n0=" +
                             macros::KbMacroFormat::write(macro, m_keys) + "\n";
    std::ofstream(folder() / "Locked.dat", std::ios::binary) << text;
    macros::KbMacroLibrary library(folder(), m_root / "reset", m_keys);
    library.loadGroupList();
    library.loadMacroNames();
    KbMacroPageModel model(library, MacroPageRules::keyboard());
    model.resetList();
    openMacro(model, "Locked", "Secret");
    // A locked group hides its events, shows a disabled field reading 1 and ignores typed counts.
    // It also saves nothing and refuses recording with entry 82.
    EXPECT_TRUE(model.locked());
    EXPECT_TRUE(model.eventLines({&m_keys, "L", "R", "M"}).empty());
    EXPECT_EQ(model.repeatField(), (KbMacroPageModel::RepeatField{false, "1"}));
    EXPECT_EQ(model.repeatEdited("3"), "1");
    // saveCurrent returns no notice, yet the file is left untouched.
    EXPECT_FALSE(model.saveCurrent().any());
    model.setRecorder(m_keys);
    EXPECT_EQ(model.toggleRecording().entry, 82);
    EXPECT_FALSE(model.recording());
    std::ifstream in(folder() / "Locked.dat", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), text)
        << "a locked file is never rewritten";
}

// Records A down, B down, A up into the first macro of a group.
template <class Model> void recordThree(Model& model, int& now) {
    ASSERT_FALSE(model.toggleRecording().any());
    ASSERT_TRUE(model.recording());
    // Each key comes 100 after the previous one, so the first stored pause is 100.
    for (const auto& [down, key] : {std::pair{true, 0x41}, {true, 0x42}, {false, 0x41}}) {
        now += 100;
        EXPECT_TRUE(model.recordKey(down, static_cast<uint8_t>(key)));
    }
    EXPECT_EQ(model.eventLines({}).size(), 6u) << "the events recorded so far are listed";
}

TEST_F(KbPageTest, StoppingARecordingCountsAndSavesItsEvents) {
    macros::KbMacroLibrary library(folder(), m_root / "reset", m_keys);
    fill(library, {{"Alpha", {"one", "two"}}});
    KbMacroPageModel model(library, MacroPageRules::keyboard());
    int now = 0;
    model.setRecorder(m_keys, [&now] { return now; });
    model.resetList();
    // With no macro shown, toggleRecording neither starts recording nor warns.
    EXPECT_FALSE(model.toggleRecording().any());
    EXPECT_FALSE(model.recording()) << "no macro selected: nothing happens";
    openMacro(model, "Alpha", "one");
    recordThree(model, now);
    // Stopping through the toggle saves the three events to disk.
    EXPECT_FALSE(model.toggleRecording().any());
    EXPECT_FALSE(model.recording());
    macros::KbMacroLibrary reader(folder(), m_root / "reset", m_keys);
    reader.loadGroupList();
    reader.loadGroup(0);
    EXPECT_EQ(reader.record(0).eventCount, 3);
    EXPECT_EQ(reader.record(0).pause[0], 100);
}

TEST_F(KbPageTest, ListClickEndsARecordingWithEachProgramsRule) {
    // The same keyboard model runs once under each program's rules, and the folder is rebuilt each
    // round so the two runs share no files.
    for (bool keyboard : {true, false}) {
        SCOPED_TRACE(keyboard ? "keyboard rule" : "mouse rule");
        fs::remove_all(folder());
        fs::create_directories(folder());
        std::ofstream(folder() / "macroGrp.ini") << "[MACRO_GROUP_NUM]\nmacGrpNum=0\n";
        macros::KbMacroLibrary library(folder(), m_root / "reset", m_keys);
        fill(library, {{"Alpha", {"one", "two"}}});
        KbMacroPageModel model(library,
                               keyboard ? MacroPageRules::keyboard() : MacroPageRules::mouse());
        int now = 0;
        model.setRecorder(m_keys, [&now] { return now; });
        model.resetList();
        openMacro(model, "Alpha", "one");
        std::vector<bool> stops;
        // The callback receives whether the stop counts and saves the recorded events.
        model.stopRecording = [&](bool countAndSave) { stops.push_back(countAndSave); };
        recordThree(model, now);
        // Clicking another macro ends the recording. The keyboard rule passes true and saves three
        // events; the mouse rule passes false and saves none.
        model.click(lineOf(model, "two"));
        EXPECT_FALSE(model.recording());
        EXPECT_EQ(stops, std::vector<bool>{keyboard});
        macros::KbMacroLibrary reader(folder(), m_root / "reset", m_keys);
        reader.loadGroupList();
        reader.loadGroup(0);
        EXPECT_EQ(reader.record(0).eventCount, keyboard ? 3 : 0);
    }
}

TEST_F(MousePageTest, TogglesAndAFieldTakenWhenTheMacroIsLeft) {
    macros::MouseMacroLibrary library(folder(), m_root / "reset", m_mouseKeys);
    fill(library, {{"Alpha", {"one", "two"}}});
    MouseMacroPageModel model(library, MacroPageRules::mouse());
    model.resetList();
    openMacro(model, "Alpha", "one");
    // On the mouse page, mode 0 disables the field, which reads 1.
    EXPECT_EQ(model.repeatField(), (MouseMacroPageModel::RepeatField{false, "1"}))
        << "mode 0 plays once";

    // Mouse mode buttons toggle: pressing the active one returns to 0, and pressing another
    // switches to it.
    model.pressMode(1);
    EXPECT_EQ(model.mode(), 1);
    EXPECT_EQ(model.repeatField(), (MouseMacroPageModel::RepeatField{true, "1"}));
    model.pressMode(1);
    EXPECT_EQ(model.mode(), 0) << "a second press turns the toggle off";
    model.pressMode(2);
    EXPECT_EQ(model.mode(), 2);
    model.pressMode(1);
    EXPECT_EQ(model.mode(), 1);

    // Values above 65535 are cut at once, but a value below 1 stays in the field until the macro
    // is left.
    EXPECT_EQ(model.repeatEdited("70000"), "65535");
    EXPECT_EQ(model.repeatEdited("0"), "0")
        << "the mouse's field keeps a low value until it is taken";
    EXPECT_EQ(library.record(0).repeatCount, 1) << "nothing taken yet";
    EXPECT_EQ(model.repeatEdited("300"), "300");

    // Choosing the other macro leaves this one: the field's value is taken and saved.
    ASSERT_EQ(model.click(lineOf(model, "two")), MouseMacroPageModel::Click::MacroShown);
    macros::MouseMacroLibrary reader(folder(), m_root / "reset", m_mouseKeys);
    reader.loadGroupList();
    reader.loadGroup(0);
    EXPECT_EQ(reader.record(0).repeatCount, 300);
    EXPECT_EQ(reader.record(0).mode, 1);

    // On "two", mode 1 enables the field; leaveMacro then takes its 0 as 1 and saves it.
    model.pressMode(1);
    model.repeatEdited("0");
    EXPECT_FALSE(model.leaveMacro().any());
    reader.loadGroup(0);
    EXPECT_EQ(reader.record(1).repeatCount, 1) << "a value below 1 is taken as 1";
}

TEST_F(KbPageTest, GroupMenuCommandsChangeTheListAndStartRenaming) {
    macros::KbMacroLibrary library(folder(), m_root / "reset", m_keys);
    fill(library, {{"Alpha", {"one"}}});
    KbMacroPageModel model(library, MacroPageRules::keyboard());
    model.resetList();

    // New group: appended, selected and handed over for renaming.
    CommandResult added = model.groupCommand(groupmenu::NewGroup, 0, "Group");
    EXPECT_FALSE(added.notice.any());
    // renameLine is the line the page should open for renaming, here the new group's line.
    EXPECT_EQ(added.renameLine, lineOf(model, "Group"));
    EXPECT_EQ(model.selectedLine(), added.renameLine);
    // A second group with the same name is refused with entry 58.
    EXPECT_EQ(model.groupCommand(groupmenu::NewGroup, 0, "Group").notice.entry, 58)
        << "a taken name";

    // New macro on a group's line: in that group, expanded, shown.
    EXPECT_FALSE(
        model.groupCommand(groupmenu::NewMacro, lineOf(model, "Group"), "Macro").notice.any());
    EXPECT_TRUE(model.expanded(1));
    EXPECT_EQ(model.selectedLine(), lineOf(model, "Macro"));
    EXPECT_TRUE(model.hasMacro());

    // Rename in place: the line is renamed, a refusal puts the old text back.
    EXPECT_EQ(model.groupCommand(groupmenu::Rename, lineOf(model, "Group")).renameLine,
              lineOf(model, "Group"));
    // Rename only hands back the line; renamed() is what stores the new text.
    EXPECT_FALSE(model.renamed(lineOf(model, "Group"), "Tools").any());
    EXPECT_GE(lineOf(model, "Tools"), 0);
    EXPECT_TRUE(model.renamed(lineOf(model, "Tools"), "Alpha").any()) << "a taken group name";
    EXPECT_GE(lineOf(model, "Tools"), 0) << "the old name stays";
    EXPECT_FALSE(model.renamed(lineOf(model, "Macro"), "Paste").any());
    EXPECT_GE(lineOf(model, "Paste"), 0);
    EXPECT_TRUE(model.renamed(lineOf(model, "Paste"), "").any()) << "an empty macro name";
    EXPECT_GE(lineOf(model, "Paste"), 0);

    // Export and import through files the user chose.
    const fs::path exported = m_root / "tools-copy.dat";
    // Export writes the group to the chosen path, which Import reads back further down.
    EXPECT_FALSE(
        model.groupCommand(groupmenu::Export, lineOf(model, "Tools"), {}, exported).notice.any());
    EXPECT_TRUE(fs::exists(exported));

    // Delete group: gone from the list and from the folder; the expand flags follow.
    EXPECT_FALSE(model.groupCommand(groupmenu::DeleteGroup, lineOf(model, "Tools")).notice.any());
    // Deleting the group that holds the shown macro also clears the shown macro and the group's
    // expanded flag.
    EXPECT_EQ(lineOf(model, "Tools"), -1);
    EXPECT_FALSE(model.hasMacro()) << "its macro is not shown any more";
    EXPECT_FALSE(model.expanded(1));

    // Import needs no selected line and names the new group after the file's stem.
    EXPECT_FALSE(model.groupCommand(groupmenu::Import, KbMacroPageModel::kNoLine, {}, exported)
                     .notice.any());
    EXPECT_GE(lineOf(model, "tools-copy"), 0) << "imported under the file's name";
}

TEST_F(KbPageTest, MacroMenuDeletesAndRefusesRenamingInALockedGroup) {
    macros::KbMacroLibrary library(folder(), m_root / "reset", m_keys);
    fill(library, {{"Alpha", {"one", "two", "three"}}});
    KbMacroPageModel model(library, MacroPageRules::keyboard());
    model.resetList();
    // "three" is shown, macro index 2 of Alpha.
    openMacro(model, "Alpha", "three");
    EXPECT_EQ(model.macroCommand(macromenu::Rename, lineOf(model, "two")).renameLine,
              lineOf(model, "two"));
    // Deleting "one" shifts the shown macro's index from 2 to 1, so it still names "three".
    EXPECT_FALSE(model.macroCommand(macromenu::Delete, lineOf(model, "one")).notice.any());
    EXPECT_EQ(lineOf(model, "one"), -1);
    EXPECT_EQ(model.currentMacro(), 1) << "the shown macro moved up with the list";
    EXPECT_EQ(library.record(model.currentMacro()).nameText(), "three");
    EXPECT_EQ(model.macroCommand(macromenu::Delete, lineOf(model, "Alpha")).notice.any(), false)
        << "a group line has no macro menu";
    EXPECT_EQ(library.macroCount(), 2);

    // A locked group: rename is refused at once with its warning.
    {
        // Writing the MacMd5 value into Alpha.dat and reloading group 0 makes Alpha locked, as in
        // the locked-group test.
        ini::IniDocument document = ini::IniDocument::load(folder() / "Alpha.dat");
        document.writeString("Init", "MacMd5", "MacMd5");
        ASSERT_TRUE(document.save(folder() / "Alpha.dat").ok);
    }
    library.loadGroup(0);
    const CommandResult refused = model.macroCommand(macromenu::Rename, lineOf(model, "two"));
    // In a locked group, rename is refused at once with entry 83 and no rename line.
    EXPECT_EQ(refused.notice.entry, 83);
    EXPECT_EQ(refused.renameLine, -1);
}

TEST_F(MousePageTest, GroupMenuOnAnEmptyListMakesAGroupButNoMacro) {
    macros::MouseMacroLibrary library(folder(), m_root / "reset", m_mouseKeys);
    library.loadGroupList();
    MouseMacroPageModel model(library, MacroPageRules::mouse());
    model.resetList();
    // NewMacro with no line on an empty list returns no notice, yet makes no macro.
    EXPECT_FALSE(model.groupCommand(groupmenu::NewMacro, MouseMacroPageModel::kNoLine, "Macro")
                     .notice.any());
    EXPECT_EQ(library.macroCount(), 0);
    EXPECT_FALSE(model.groupCommand(groupmenu::NewGroup, MouseMacroPageModel::kNoLine, "Group")
                     .notice.any());
    // NewGroup with no line adds the group as the list's only line.
    EXPECT_EQ(model.lines().size(), 1u);
    EXPECT_FALSE(model.macroCommand(macromenu::Rename, 0).notice.any()) << "no macro line";
}
