// The event menus of both macro pages: where each entry inserts what, delete, the entries that
// start an in-place edit, the key capture's write, and the page's guards around them.
#include "common/macropage/MacroEventMenu.h"
#include "common/macropage/MacroPageModel.h"

#include "common/keys/MacVkAndText.h"
#include "common/macros/KbMacroEvents.h"
#include "common/macros/MouseMacroEvents.h"

#include <fstream>
#include <gtest/gtest.h>
#include <random>

namespace fs = std::filesystem;
using namespace macropage;
using macros::KbMacro;
using macros::MouseMacro;

namespace {

// Plain key codes at or below 128; the change-parameters entry treats lines holding them as keys
// with nothing to edit.
constexpr uint8_t kA = 0x04;
constexpr uint8_t kB = 0x05;
constexpr uint8_t kC = 0x06;
constexpr uint8_t kLeftShift = 0xE1; // a modifier: a device code above 128

// One keyboard event. x and y default to 0 and are set only for the pointer correction in the
// default macro.
struct KbEvent {
    uint8_t kind, type;
    uint16_t x = 0, y = 0;
};

// A down, a pointer correction X+,Y+ of 5,7, A up: lines 0-5.
KbMacro keyboardMacro(std::vector<KbEvent> events = {{kA, 1}, {0xF6, 6, 5, 7}, {kA, 2}}) {
    // Fills the parallel arrays directly, bypassing the insertion rules. Each event gets a pause
    // of 20, so an inserted event can be told apart by its pause of 5.
    KbMacro macro = KbMacro::cleared();
    for (const KbEvent& event : events) {
        const size_t k = macro.eventCount++;
        macro.kind[k] = event.kind;
        macro.type[k] = event.type;
        macro.x[k] = event.x;
        macro.y[k] = event.y;
        macro.pause[k] = 20;
        // movementCount has to match the pointer corrections in the arrays, because the delete
        // test checks that it drops to 0.
        if (event.kind == 0xF6)
            ++macro.movementCount;
    }
    return macro;
}

struct MouseEvent {
    uint8_t code, type;
};

// A down, a move X+ of 10, A up: lines 0-4 (no pause after the last event).
MouseMacro mouseMacro(std::vector<MouseEvent> events = {{kA, 1}, {10, 0x81}, {kA, 2}}) {
    // Each event gets a pause of 40, so events inserted by the menus can be told apart by their
    // pause of 30.
    MouseMacro macro = MouseMacro::cleared();
    for (const MouseEvent& event : events) {
        const size_t k = macro.eventCount++;
        macro.code[k] = event.code;
        macro.type[k] = event.type;
        macro.pause[k] = 40;
    }
    return macro;
}

// An insertion: the menu's number, the selected line, then where the new event lands, what
// it is and which line is selected afterwards.
struct InsertCase {
    const char* name;
    int code;
    int selectedLine;
    int position;
    uint8_t kind; // keyboard kind or mouse code
    uint8_t type;
    int selectAfter;
};

TEST(KbEventMenu, EveryInsertEntryPutsItsEventInItsPlace) {
    const InsertCase cases[] = {
        {"left down before the pointer", 441, 2, 1, 0xF1, 1, 4},
        {"left up before the pointer", 442, 2, 1, 0xF1, 2, 4},
        {"middle down before the first", 443, 0, 0, 0xF2, 1, 2},
        {"middle up before, pause line selected", 444, 3, 1, 0xF2, 2, 5},
        {"right down after the pointer", 451, 2, 2, 0xF3, 1, 4},
        {"right up after the last", 452, 4, 3, 0xF3, 2, 6},
        {"left down after the first", 447, 0, 1, 0xF1, 1, 2},
        {"pointer X-,Y- after the first", 347, 0, 1, 0xF6, 3, 2},
        {"pointer X-,Y+", 348, 0, 1, 0xF6, 4, 2},
        {"pointer X+,Y-", 349, 0, 1, 0xF6, 5, 2},
        {"pointer X+,Y+ after the last", 350, 4, 3, 0xF6, 6, 6},
        {"LED after the pointer", 244, 2, 2, 0xF9, 13, 4},
        {"pause after the first", 245, 1, 1, 0, 0, 3},
    };
    for (const InsertCase& c : cases) {
        KbMacro macro = keyboardMacro();
        const EventCommand command = eventMenuCommand(EventMenuSet::Keyboard, c.code);
        // The last argument permits LED events; with true, every entry in the table succeeds.
        const EventResult result = runEventCommand(macro, command, c.selectedLine, true);
        ASSERT_FALSE(result.notice.any()) << c.name;
        EXPECT_TRUE(result.changed) << c.name;
        ASSERT_EQ(macro.eventCount, 4) << c.name;
        EXPECT_EQ(macro.kind[static_cast<size_t>(c.position)], c.kind) << c.name;
        EXPECT_EQ(macro.type[static_cast<size_t>(c.position)], c.type) << c.name;
        // A new keyboard event carries a pause of 5, unlike the fixture's 20.
        EXPECT_EQ(macro.pause[static_cast<size_t>(c.position)], 5) << c.name;
        EXPECT_EQ(result.selectLine, c.selectAfter) << c.name;
        EXPECT_EQ(result.editLine, -1) << c.name;
    }
}

TEST(MouseEventMenu, EveryInsertEntryPutsItsEventInItsPlace) {
    const InsertCase cases[] = {
        {"left down before the move", 341, 2, 1, 0xF0, 1, 4},
        {"left up before the move", 342, 2, 1, 0xF0, 2, 4},
        {"right down before the first", 343, 0, 0, 0xF1, 1, 2},
        {"right up before, pause line selected", 344, 1, 0, 0xF1, 2, 3},
        {"middle down before", 345, 2, 1, 0xF2, 1, 4},
        {"middle up before", 346, 2, 1, 0xF2, 2, 4},
        {"left down after the first", 347, 0, 1, 0xF0, 1, 2},
        {"right up after the move", 350, 2, 2, 0xF1, 2, 4},
        {"middle up after the last", 352, 4, 3, 0xF2, 2, 6},
        {"X+ always after", 247, 0, 1, 10, 0x81, 2},
        {"X- always after", 248, 2, 2, 10, 0x82, 4},
        {"Y+ always after", 249, 4, 3, 10, 0xF1, 6},
        {"Y- always after", 250, 3, 2, 10, 0xF2, 5},
    };
    for (const InsertCase& c : cases) {
        MouseMacro macro = mouseMacro();
        const EventCommand command = eventMenuCommand(EventMenuSet::Mouse, c.code);
        const EventResult result = runEventCommand(macro, command, c.selectedLine, true);
        ASSERT_FALSE(result.notice.any()) << c.name;
        ASSERT_EQ(macro.eventCount, 4) << c.name;
        EXPECT_EQ(macro.code[static_cast<size_t>(c.position)], c.kind) << c.name;
        EXPECT_EQ(macro.type[static_cast<size_t>(c.position)], c.type) << c.name;
        // New mouse events get a pause of 30, not the fixture's 40.
        EXPECT_EQ(macro.pause[static_cast<size_t>(c.position)], 30) << c.name;
        EXPECT_EQ(result.selectLine, c.selectAfter) << c.name;
    }
}

TEST(EventMenus, EmptyMacroTakesInsertionsAtTheStartAndOtherwiseASelectionIsNeeded) {
    // With no selected line (-1), an empty macro takes the event at index 0, while a macro that
    // already holds events is left unchanged.
    for (int code : {441, 447, 347, 244, 245}) {
        KbMacro empty = KbMacro::cleared();
        const EventResult result = runEventCommand(
            empty, eventMenuCommand(EventMenuSet::Keyboard, code), -1, true);
        EXPECT_EQ(empty.eventCount, 1) << code;
        EXPECT_EQ(result.selectLine, 0) << code;
        EXPECT_EQ(macros::listLineCount(empty), 2) << "the event and its pause of 5 ms";

        KbMacro unselected = keyboardMacro();
        const KbMacro before = unselected;
        EXPECT_FALSE(
            runEventCommand(unselected, eventMenuCommand(EventMenuSet::Keyboard, code), -1, true)
                .changed)
            << code;
        EXPECT_EQ(unselected, before) << "no selected line, nothing inserted: " << code;
    }
    for (int code : {341, 352, 247, 250}) {
        MouseMacro empty = MouseMacro::cleared();
        runEventCommand(empty, eventMenuCommand(EventMenuSet::Mouse, code), -1, true);
        EXPECT_EQ(empty.eventCount, 1) << code;
        MouseMacro unselected = mouseMacro();
        const MouseMacro before = unselected;
        runEventCommand(unselected, eventMenuCommand(EventMenuSet::Mouse, code), 9, true);
        EXPECT_EQ(unselected, before) << "a line the list does not hold: " << code;
    }
}

TEST(EventMenus, RefusedInsertionsTellWhyAndChangeNothing) {
    // A keyboard macro holding 275 events refuses the insertion with notice entry 42, and every
    // field stays as it was.
    KbMacro full = keyboardMacro(std::vector<KbEvent>(275, KbEvent{kA, 1}));
    const KbMacro before = full;
    const EventResult refused =
        runEventCommand(full, eventMenuCommand(EventMenuSet::Keyboard, 447), 0, true);
    EXPECT_EQ(refused.notice.entry, 42);
    EXPECT_FALSE(refused.changed);
    EXPECT_EQ(full, before);

    KbMacro macro = keyboardMacro();
    const KbMacro unlit = macro;
    // Passing false for the LED permission refuses the LED entry without any notice.
    EXPECT_FALSE(runEventCommand(macro, eventMenuCommand(EventMenuSet::Keyboard,
                                                         eventcode::KbLed),
                                 0, false)
                     .changed);
    EXPECT_EQ(macro, unlit) << "no LED event while the lighting mode does not allow one";

    // A 254-event mouse macro refuses a movement with the fixed overflow text instead of an entry
    // number.
    MouseMacro mouseFull = mouseMacro(std::vector<MouseEvent>(254, MouseEvent{kA, 1}));
    const EventResult overflow =
        runEventCommand(mouseFull, eventMenuCommand(EventMenuSet::Mouse, 247), 0, true);
    EXPECT_EQ(overflow.notice.fixedText, macros::kMouseOverflowMessage);
    EXPECT_EQ(mouseFull.eventCount, 254);
}

TEST(EventMenus, DeleteTakesTheSelectedEventAndMovesTheSelectionUp) {
    struct Case {
        int line;
        int remainingFirstKind;
        int selectAfter;
    };
    for (const Case& c : {Case{0, 0xF6, 0}, Case{3, kA, 1}, Case{4, kA, 2}, Case{5, kA, 3}}) {
        KbMacro macro = keyboardMacro();
        const EventResult result =
            runEventCommand(macro, eventMenuCommand(EventMenuSet::Keyboard, 247), c.line, true);
        EXPECT_TRUE(result.changed) << c.line;
        EXPECT_EQ(macro.eventCount, 2) << c.line;
        EXPECT_EQ(macro.kind[0], c.remainingFirstKind) << c.line;
        EXPECT_EQ(result.selectLine, c.selectAfter) << c.line;
    }
    KbMacro pointerGone = keyboardMacro();
    runEventCommand(pointerGone, eventMenuCommand(EventMenuSet::Keyboard, 247), 2, true);
    EXPECT_EQ(pointerGone.movementCount, 0) << "the pointer counter follows";

    MouseMacro mouse = mouseMacro();
    // The mouse page deletes through the event line menu instead of a menu number.
    runEventCommand(mouse, eventLineCommand(eventlinemenu::Delete), 2, true);
    EXPECT_EQ(mouse.eventCount, 2);
    EXPECT_EQ(mouse.type[1], 2) << "the move went, A up moved down";

    MouseMacro last = mouseMacro({{kA, 1}});
    // Once the only event is gone, selectLine is -1.
    const EventResult emptied =
        runEventCommand(last, eventLineCommand(eventlinemenu::Delete), 0, true);
    EXPECT_EQ(last.eventCount, 0);
    EXPECT_EQ(emptied.selectLine, -1) << "nothing left to select";
}

// Which entries start an in-place edit on which line, and which open the key capture.
TEST(EventMenus, ValueEntriesEditOnlyLinesThatCarryAValue) {
    struct Case {
        const char* name;
        int line;
        int editLine;
    };
    // Change parameters of the keyboard: event lines whose kind is above 128.
    KbMacro keyboard = keyboardMacro({{kA, 1}, {0xF6, 6, 5, 7}, {kLeftShift, 1}, {0xF1, 1}});
    const EventCommand change = eventMenuCommand(EventMenuSet::Keyboard, 246);
    for (const Case& c : {Case{"a key of code 128 or below", 0, -1}, Case{"a pause line", 1, -1},
                          Case{"a pointer correction", 2, 2}, Case{"a modifier key", 4, 4},
                          Case{"a mouse button", 6, 6}, Case{"the last pause", 7, -1},
                          Case{"no line", -1, -1}}) {
        const KbMacro before = keyboard;
        const EventResult result = runEventCommand(keyboard, change, c.line, true);
        EXPECT_EQ(result.editLine, c.editLine) << c.name;
        EXPECT_FALSE(result.changed) << c.name;
        EXPECT_EQ(keyboard, before) << c.name;
    }

    // The mouse's modify value: movement lines only.
    MouseMacro mouse = mouseMacro();
    const EventCommand modify = eventMenuCommand(EventMenuSet::Mouse, eventcode::MouseModifyValue);
    for (const Case& c : {Case{"a key", 0, -1}, Case{"a pause", 1, -1}, Case{"a movement", 2, 2}})
        EXPECT_EQ(runEventCommand(mouse, modify, c.line, true).editLine, c.editLine) << c.name;

    // The mouse's change key or value: movements and pauses in place, keys by the capture.
    const EventCommand keyOrValue = eventLineCommand(eventlinemenu::ChangeKeyOrValue);
    // Lines: 0 a key, 1 its pause, 2 a movement, 3 its pause, 4 a button up; the last event has no
    // pause line.
    MouseMacro withButton = mouseMacro({{kA, 1}, {10, 0xF2}, {0xF0, 2}});
    struct CaptureCase {
        const char* name;
        int line;
        int editLine;
        int captureKey;
    };
    for (const CaptureCase& c :
         {CaptureCase{"a key opens the capture on its key", 0, -1, kA},
          CaptureCase{"a pause is edited", 1, 1, -1}, CaptureCase{"a movement is edited", 2, 2, -1},
          CaptureCase{"a button opens the capture", 4, -1, 0xF0}}) {
        // Keys and buttons report their own code as captureKey and no edit line, while pauses and
        // movements report their line and captureKey -1.
        const EventResult result = runEventCommand(withButton, keyOrValue, c.line, true);
        EXPECT_EQ(result.editLine, c.editLine) << c.name;
        EXPECT_EQ(result.captureKey, c.captureKey) << c.name;
    }
}

TEST(EventMenus, NumbersNoEntryReportsDoNothing) {
    // Each page has its own numbers: 346 acts on the mouse page and 246 on the keyboard page, but
    // neither acts on the other page.
    for (int code : {0, 240, 243, 248, 346, 351, 440, 453})
        EXPECT_EQ(eventMenuCommand(EventMenuSet::Keyboard, code).action, EventAction::None)
            << code;
    for (int code : {0, 144, 146, 246, 251, 340, 353})
        EXPECT_EQ(eventMenuCommand(EventMenuSet::Mouse, code).action, EventAction::None) << code;
    EXPECT_EQ(eventLineCommand(3).action, EventAction::None);
}

TEST(EventMenus, CapturedKeyGoesToTheEventAndThePressItBelongsTo) {
    struct Case {
        const char* name;
        std::vector<MouseEvent> events;
        int index;
        std::vector<uint8_t> codesAfter;
    };
    // writeCapturedKey also rewrites the partner of the event it writes: a down's following up of
    // the same code, or an up's earlier down. With two presses of A, index 0 changes events 0 and
    // 1, and index 3 changes events 2 and 3. A down with no matching up changes only itself.
    const Case cases[] = {
        {"a down and its up", {{kA, 1}, {kB, 1}, {kA, 2}, {kB, 2}}, 0, {kC, kB, kC, kB}},
        {"an up and its down", {{kA, 1}, {kB, 1}, {kA, 2}, {kB, 2}}, 2, {kC, kB, kC, kB}},
        {"the first of two presses", {{kA, 1}, {kA, 2}, {kA, 1}, {kA, 2}}, 0, {kC, kC, kA, kA}},
        {"the second of two presses", {{kA, 1}, {kA, 2}, {kA, 1}, {kA, 2}}, 3, {kA, kA, kC, kC}},
        {"a down never released", {{kA, 1}, {kB, 2}}, 0, {kC, kB}},
        {"a button and its up", {{0xF0, 1}, {0xF0, 2}}, 0, {kC, kC}},
    };
    for (const Case& c : cases) {
        MouseMacro macro = mouseMacro(c.events);
        ASSERT_TRUE(writeCapturedKey(macro, c.index, kC)) << c.name;
        for (size_t k = 0; k < c.codesAfter.size(); ++k)
            EXPECT_EQ(macro.code[k], c.codesAfter[k]) << c.name << ", event " << k;
    }
    MouseMacro movement = mouseMacro({{10, 0x81}});
    EXPECT_FALSE(writeCapturedKey(movement, 0, kC)) << "a movement has no key";
    EXPECT_EQ(movement.code[0], 10);
}

// The page around the commands: a macro folder with one group.
class EventPageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::random_device device;
        // A random suffix gives each run its own folder under the temporary directory.
        m_root = fs::temp_directory_path() / ("tc-eventmenu-" + std::to_string(device()));
        fs::create_directories(m_root / "macro");
        fs::create_directories(m_root / "reset");
        // The group list starts with zero groups, so every test builds its groups through the
        // library.
        std::ofstream(m_root / "macro" / "macroGrp.ini") << "[MACRO_GROUP_NUM]\nmacGrpNum=0\n";
    }
    void TearDown() override {
        std::error_code error;
        // The error_code overload reports a failed removal instead of throwing from TearDown.
        fs::remove_all(m_root, error);
    }
    // One group "G" with the macros "one" and "two"; "one" on show.
    template <class Model, class Library> void openOne(Library& library, Model& model) {
        library.loadGroupList();
        ASSERT_FALSE(library.newGroup("G").any());
        ASSERT_FALSE(library.newMacro("one").any());
        ASSERT_FALSE(library.newMacro("two").any());
        library.loadMacroNames();
        model.resetList();
        model.click(0);
        ASSERT_EQ(model.click(0), Model::Click::Toggled);
        ASSERT_EQ(model.click(1), Model::Click::MacroShown);
    }
    fs::path m_root;
    // Layout 1 tables, one set for each program's model.
    keys::MacVkAndText m_keys{keys::CallerKind::Keyboard, 1};
    keys::MacVkAndText m_mouseKeys{keys::CallerKind::Mouse, 1};
};

TEST_F(EventPageTest, EditedLinesTakeTheirValueAndLinesWithoutOneKeepTheirText) {
    macros::KbMacroLibrary library(m_root / "macro", m_root / "reset", m_keys);
    KbMacroPageModel model(library, MacroPageRules::keyboard());
    openOne(library, model);
    *model.currentRecord() = keyboardMacro({{kA, 1}, {0xF6, 6, 5, 7}, {kLeftShift, 1}});
    const macros::EventNaming naming{&m_keys, "L", "R", "M"};
    const auto shown = model.eventLines(naming);

    // An X value of 150 is stored as 100, with no notice.
    EXPECT_FALSE(model.eventEdited(2, "[X+]:150,[Y+]:7").any());
    EXPECT_EQ(model.eventLines(naming)[2].text, "[X+]:100,[Y+]:7") << "clamped to 100";

    // A pause of 20000 is stored as 10000 and reported with entry 81; the list then shows it with
    // leading spaces.
    EXPECT_EQ(model.eventEdited(1, "20000ms").entry, 81) << "a pause above 10000 warns";
    EXPECT_EQ(model.eventLines(naming)[1].text, "    10000ms");

    // A modifier key's line edits but changes nothing: shown again, the old text is back.
    EXPECT_FALSE(model.eventEdited(4, "something else").any());
    EXPECT_EQ(model.eventLines(naming)[4], shown[4]);
    EXPECT_FALSE(model.eventEdited(0, "Z").any());
    EXPECT_EQ(model.eventLines(naming)[0], shown[0]);

    // A double click edits a pause line on the keyboard, and nothing else.
    EXPECT_EQ(model.doubleClickEdit(3), 3);
    EXPECT_EQ(model.doubleClickEdit(2), -1);
}

TEST_F(EventPageTest, NothingChangesWhileRecording) {
    macros::KbMacroLibrary library(m_root / "macro", m_root / "reset", m_keys);
    KbMacroPageModel model(library, MacroPageRules::keyboard());
    openOne(library, model);
    *model.currentRecord() = keyboardMacro();
    // The recorder takes the key tables and a clock; here the clock stays at 1000.
    model.setRecorder(m_keys, [] { return 1000; });
    ASSERT_FALSE(model.toggleRecording().any());
    ASSERT_TRUE(model.recording());
    const KbMacro during = *model.currentRecord();
    // While recording, every insert, LED, pause and delete entry is refused, and the record stays
    // equal to its state when recording began.
    for (int code : {441, 452, 347, 244, 245, 247}) {
        EXPECT_FALSE(
            model.eventCommand(eventMenuCommand(EventMenuSet::Keyboard, code), 0).changed)
            << code;
        EXPECT_EQ(*model.currentRecord(), during) << code;
    }
    // While recording, the change-parameters entry reports no edit line.
    EXPECT_EQ(model.eventCommand(eventMenuCommand(EventMenuSet::Keyboard, 246), 0).editLine, -1);
    EXPECT_EQ(model.doubleClickEdit(1), -1) << "no pause edit while recording";
    model.toggleRecording();
}

TEST_F(EventPageTest, CapturedKeyIsWrittenOnlyIntoTheEventItWasOpenedFor) {
    macros::MouseMacroLibrary library(m_root / "macro", m_root / "reset", m_mouseKeys);
    MouseMacroPageModel model(library, MacroPageRules::mouse());
    openOne(library, model);
    EXPECT_EQ(model.doubleClickEdit(1), -1) << "the mouse page edits pauses from its menu";
    *model.currentRecord() = mouseMacro({{kA, 1}, {kB, 1}, {kA, 2}, {kB, 2}});
    const EventCommand keyOrValue = eventLineCommand(eventlinemenu::ChangeKeyOrValue);

    EXPECT_FALSE(model.keyCaptured(kC)) << "no capture was opened";
    ASSERT_EQ(model.eventCommand(keyOrValue, 2).captureKey, kB);
    EXPECT_TRUE(model.keyCaptured(kC));
    EXPECT_EQ(model.currentRecord()->code[1], kC);
    EXPECT_EQ(model.currentRecord()->code[3], kC) << "its up follows";
    EXPECT_EQ(model.currentRecord()->code[0], kA);
    EXPECT_FALSE(model.keyCaptured(kB)) << "a capture is written once";

    // The event changed under the open dialog: the key is not written anywhere.
    ASSERT_EQ(model.eventCommand(keyOrValue, 0).captureKey, kA);
    model.eventCommand(eventLineCommand(eventlinemenu::Delete), 0);
    const MouseMacro afterDelete = *model.currentRecord();
    EXPECT_FALSE(model.keyCaptured(kB));
    EXPECT_EQ(*model.currentRecord(), afterDelete);

    // Another macro on show: the capture belonged to the first.
    ASSERT_EQ(model.eventCommand(keyOrValue, 0).captureKey, kC);
    ASSERT_EQ(model.click(2), MouseMacroPageModel::Click::MacroShown);
    *model.currentRecord() = mouseMacro({{kC, 1}});
    EXPECT_FALSE(model.keyCaptured(kA));
    EXPECT_EQ(model.currentRecord()->code[0], kC);
}

} // namespace
