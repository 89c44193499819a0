/*
 * Tests how list lines of a KbMacro map to its LED events, and how the LED editors write into that
 * event's block of bankA. A helper builds one key event followed by two LED events, and each test
 * starts from a fresh copy. The tests call ledEventOfLine, ledDetail, setLedEffect, setLedColour
 * or applyLedDetailEdit, then compare bankA with the copy taken before the call. The lighting mode
 * passed to each setter decides whether anything is stored.
 */
#include "common/macropage/LedDetail.h"

#include "common/macros/KbMacroEvents.h"

#include <gtest/gtest.h>

using namespace macropage;
using macros::KbMacro;

namespace {

// A key event, then two LED events: lines 0-1 the key, 2-3 the first LED event (block 0),
// 4-5 the second (block 1).
KbMacro twoLedEvents() {
    KbMacro macro;
    // insertEvent returns a notice, and no notice means the event went in at the given index.
    EXPECT_FALSE(macros::insertEvent(macro, 0, 0x04, macros::type::Down).any());
    EXPECT_FALSE(macros::insertEvent(macro, 1, macros::kind::LedA, 13).any());
    EXPECT_FALSE(macros::insertEvent(macro, 2, macros::kind::LedA, 13).any());
    return macro;
}

TEST(LedDetail, SelectedLineNamesItsLedEvent) {
    const KbMacro macro = twoLedEvents();
    const struct {
        int line;
        int event;
    } cases[] = {{-1, -1}, {0, -1}, {1, -1}, {2, 1}, {3, 1}, {4, 2}, {5, 2}, {6, -1}, {600, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(ledEventOfLine(macro, c.line), c.event) << "line " << c.line;
    EXPECT_TRUE(ledDetail(macro, 0, 0, {}).empty()) << "a key event has no detail list";
    EXPECT_EQ(ledDetail(macro, 3, 0, {}).size(), 4u) << "the pause line shows its event's block";
}

// The menus change the block of the selected event only, and not while the keyboard's
// lighting mode keeps the macro's LED programs from playing.
TEST(LedDetail, MenusChangeTheSelectedBlockUnlessTheLightingModeForbids) {
    const struct {
        const char* name;
        int line;
        int lightingMode;
        int effect;
        int colour;
        bool changes;
        int block;
    } cases[] = {
        {"first LED event", 2, 0, 4, 3, true, 0},
        {"its pause line", 3, 0, 8, 7, true, 0},
        {"second LED event", 4, 0, 1, 1, true, 1},
        {"another lighting mode that plays them", 4, 3, 2, 2, true, 1},
        {"lighting mode 1", 2, 1, 4, 3, false, 0},
        {"lighting mode 2", 4, 2, 4, 3, false, 1},
        {"a key line", 0, 0, 4, 3, false, 0},
    };
    for (const auto& c : cases) {
        KbMacro macro = twoLedEvents();
        const KbMacro before = macro;
        EXPECT_EQ(setLedEffect(macro, c.line, c.effect, c.lightingMode), c.changes) << c.name;
        EXPECT_EQ(setLedColour(macro, c.line, c.colour, c.lightingMode), c.changes) << c.name;
        const auto& bytes = macro.bankA[static_cast<size_t>(c.block)].bytes;
        if (c.changes) {
            // Byte 4 holds the effect and byte 5 the colour; byte 6, the duration, keeps the 10 it
            // was inserted with.
            EXPECT_EQ(bytes[4], c.effect) << c.name;
            EXPECT_EQ(bytes[5], c.colour) << c.name;
            EXPECT_EQ(bytes[6], 10) << c.name << ": the duration stays";
            const auto& other = macro.bankA[static_cast<size_t>(1 - c.block)].bytes;
            EXPECT_EQ(other, before.bankA[static_cast<size_t>(1 - c.block)].bytes)
                << c.name << ": the other block stays";
        } else {
            EXPECT_EQ(macro.bankA, before.bankA) << c.name;
        }
    }
}

TEST(LedDetail, ValuesTheBlockCannotHoldAreNotStored) {
    KbMacro macro = twoLedEvents();
    const KbMacro before = macro;
    // Colours 8 and -1 and effect 13 are each refused, and no byte of either block is written.
    EXPECT_FALSE(setLedColour(macro, 2, 8, 0));
    EXPECT_FALSE(setLedColour(macro, 2, -1, 0));
    EXPECT_FALSE(setLedEffect(macro, 2, 13, 0));
    EXPECT_EQ(macro.bankA, before.bankA);
}

TEST(LedDetail, DurationLineTakesWholeSecondsUpToTen) {
    const struct {
        const char* name;
        int detailLine;
        const char* text;
        int lightingMode;
        bool changed;
        int tenths;
        bool warns;
    } cases[] = {
        {"three seconds", ledline::Duration, "Duration:3s", 0, true, 30, false},
        {"twenty seconds", ledline::Duration, "Duration:20s", 0, true, 100, true},
        {"zero", ledline::Duration, "Duration:0s", 0, true, 0, false},
        {"the effect line", ledline::Effect, "Effect:5", 0, false, 10, false},
        {"the count line", ledline::Count, "[LEN     ]:4", 0, false, 10, false},
        {"lighting mode 2", ledline::Duration, "Duration:3s", 2, false, 10, false},
    };
    // Every case edits event 1's detail lines. For example, 3s is stored as 30 tenths, and 20s is
    // cut to 100 with notice entry 81. Edits on the other detail lines, or under lighting mode 2,
    // leave the default of 10.
    for (const auto& c : cases) {
        KbMacro macro = twoLedEvents();
        // The flag starts as the opposite of the expected value, so the test sees
        // applyLedDetailEdit actually write it.
        bool changed = !c.changed;
        const macros::MacroNotice notice =
            applyLedDetailEdit(macro, 2, c.detailLine, c.text, c.lightingMode, &changed);
        EXPECT_EQ(changed, c.changed) << c.name;
        EXPECT_EQ(macro.bankA[0].bytes[6], c.tenths) << c.name;
        EXPECT_EQ(macro.bankA[0].bytes[0], 1) << c.name << ": the entry count stays";
        if (c.warns)
            EXPECT_EQ(notice.entry, 81) << c.name;
        else
            EXPECT_FALSE(notice.any()) << c.name;
    }
}

} // namespace
