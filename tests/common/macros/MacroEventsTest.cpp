/*
 * Tests the editing model for keyboard and mouse macros: inserting and deleting events, the
 * counters and LED block banks those operations keep, the list lines shown for each event and
 * pause, and how edited list text is parsed and clamped. Every test starts from a cleared record,
 * edits it through the library calls and checks fields directly. Refusals are checked by comparing
 * the whole record with a copy taken before the call. Each event occupies two list lines, the
 * event and its pause, and line numbers in applyEditedText and the selection helpers count that
 * way.
 */
#include "common/keys/MacVkAndText.h"
#include "common/macros/KbMacroEvents.h"
#include "common/macros/MouseMacroEvents.h"

#include <gtest/gtest.h>

using namespace macros;

namespace {

EventNaming keyboardNaming(const keys::MacVkAndText& keys) {
    // The three strings are the names listListes and eventText use for the button codes 0xF1 and
    // 0xF3 seen in EventTexts.
    return {&keys, "Left", "Right", "Middle"};
}

// Blocks with recognisable contents: block i carries 0xA0 + i as its effect byte.
void markBlocks(KbMacro& macro) {
    for (int i = 0; i < KbMacro::kMaxLedBlocks; ++i)
        macro.bankA[i].bytes[4] = static_cast<uint8_t>(0xA0 + i);
}

} // namespace

TEST(KbMacroEvents, InsertIntoEmptyMacroGivesEventAndPauseLine) {
    keys::MacVkAndText keys(keys::CallerKind::Keyboard, 1);
    KbMacro macro = KbMacro::cleared();
    EXPECT_FALSE(insertEvent(macro, 0, 0x04, type::Down).any());
    const auto lines = listLines(macro, keyboardNaming(keys));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], (ListLine{"A", icon::Down}));
    EXPECT_EQ(lines[1], (ListLine{"    5ms", icon::None}));
    EXPECT_EQ(selectionAfterInsert(0), 2);
    EXPECT_EQ(selectionAfterDelete(2), 0);
    EXPECT_EQ(selectionAfterDelete(7), 5);
}

TEST(KbMacroEvents, DefaultsAndCountersOfEachKind) {
    struct Case {
        uint8_t eventKind;
        uint16_t x, y;
        uint16_t KbMacro::*counter;
    };
    const std::vector<Case> cases = {{kind::Pointer, 0, 10, &KbMacro::movementCount},
                                     {kind::KindF7, 1, 0, &KbMacro::f7Count},
                                     {kind::Sensitivity, 4, 0, &KbMacro::sensitivityCount},
                                     {kind::KindFA, 387, 0, &KbMacro::faCount},
                                     {0x04, 0, 0, nullptr}};
    for (const Case& c : cases) {
        KbMacro macro = KbMacro::cleared();
        insertEvent(macro, 0, 0x05, type::Down);
        // Inserting at index 0 shifts the existing event to index 1. The new event gets its kind's
        // default x and y and a 5 ms pause.
        insertEvent(macro, 0, c.eventKind, 3);
        EXPECT_EQ(macro.kind[0], c.eventKind);
        EXPECT_EQ(macro.x[0], c.x);
        EXPECT_EQ(macro.y[0], c.y);
        EXPECT_EQ(macro.pause[0], 5);
        EXPECT_EQ(macro.kind[1], 0x05) << "the earlier event moved up";
        if (c.counter) {
            EXPECT_EQ(macro.*c.counter, 1);
            deleteEvent(macro, 0);
            // The deletion decrements the kind's counter and clears the vacated last slot, which
            // is why kind[1] reads 0 afterwards.
            EXPECT_EQ(macro.*c.counter, 0);
            EXPECT_EQ(macro.eventCount, 1);
            EXPECT_EQ(macro.kind[1], 0) << "the freed slot is cleared";
        }
    }
}

TEST(KbMacroEvents, LimitsRefuseWithoutChange) {
    struct Case {
        uint8_t eventKind;
        int existing;
        int tipText;
    };
    // The limits are 275 key events, 50 pointer events and 5 of each other kind. Each case fills
    // up to the limit, and the next insert must return the TipText entry and leave the record
    // unchanged.
    const std::vector<Case> cases = {{0x04, 275, 42},       {kind::Pointer, 50, 43},
                                     {kind::KindF7, 5, 44}, {kind::Sensitivity, 5, 45},
                                     {kind::KindFA, 5, 46}, {kind::LedA, 5, 47},
                                     {kind::LedB, 5, 49}};
    for (const Case& c : cases) {
        KbMacro macro = KbMacro::cleared();
        for (int i = 0; i < c.existing; ++i)
            ASSERT_FALSE(insertEvent(macro, i, c.eventKind, 13).any())
                << int(c.eventKind) << " " << i;
        const KbMacro before = macro;
        const MacroNotice notice = insertEvent(macro, 0, c.eventKind, 13);
        EXPECT_EQ(notice.list, TextList::TipText);
        EXPECT_EQ(notice.entry, c.tipText);
        EXPECT_EQ(macro, before);
    }
}

TEST(KbMacroEvents, LedBlocksRenumberOnInsertAndDelete) {
    KbMacro macro = KbMacro::cleared();
    insertEvent(macro, 0, 0x04, type::Down);
    insertEvent(macro, 1, kind::LedA, 13);
    insertEvent(macro, 2, kind::LedA, 14);
    markBlocks(macro);
    // A new LED event before both gets block 0; the others become 1 and 2 and keep contents.
    insertEvent(macro, 0, kind::LedA, 15);
    EXPECT_EQ(macro.ledCountA, 3);
    EXPECT_EQ(macro.x[0], 0);
    EXPECT_EQ(macro.x[2], 1);
    EXPECT_EQ(macro.x[3], 2);
    EXPECT_EQ(macro.bankA[0], LedBlock::newBankA());
    EXPECT_EQ(macro.bankA[1].bytes[4], 0xA0);
    EXPECT_EQ(macro.bankA[2].bytes[4], 0xA1);

    // Inserting between: one more than the nearest earlier LED event.
    KbMacro between = macro;
    // The LED event before index 3 has block 1, so the new one gets 2. The later event and its
    // block contents (0xA1) move up to 3.
    insertEvent(between, 3, kind::LedA, 13);
    EXPECT_EQ(between.x[3], 2);
    EXPECT_EQ(between.x[4], 3);
    EXPECT_EQ(between.bankA[3].bytes[4], 0xA1);

    // Deleting the first of three leaves the former blocks 1 and 2 and a zero block 2.
    deleteEvent(macro, 0);
    EXPECT_EQ(macro.ledCountA, 2);
    EXPECT_EQ(macro.x[1], 0);
    EXPECT_EQ(macro.x[2], 1);
    EXPECT_EQ(macro.bankA[0].bytes[4], 0xA0);
    EXPECT_EQ(macro.bankA[1].bytes[4], 0xA1);
    // The bank keeps its old length, so the freed last block is reset to a default-constructed
    // LedBlock.
    EXPECT_EQ(macro.bankA[2], LedBlock());

    // Bank B works the same way with its own new block.
    KbMacro bankB = KbMacro::cleared();
    insertEvent(bankB, 0, kind::LedB, 0);
    EXPECT_EQ(bankB.ledCountB, 1);
    EXPECT_EQ(bankB.bankB[0], LedBlock::newBankB());
}

TEST(KbMacroEvents, CorruptBlockIndexRefusesInsertion) {
    KbMacro macro = KbMacro::cleared();
    insertEvent(macro, 0, kind::LedA, 13);
    macro.x[0] = 3; // not below the block count of 1
    const KbMacro before = macro;
    // Block index 3 is not below ledCountA = 1, so insertion is refused with entry 48 before
    // anything changes.
    EXPECT_EQ(insertEvent(macro, 0, kind::LedA, 13).entry, 48);
    EXPECT_EQ(macro, before);
}

TEST(KbMacroEvents, EventTexts) {
    keys::MacVkAndText keys(keys::CallerKind::Keyboard, 1);
    struct Case {
        uint8_t eventKind;
        uint8_t eventType;
        uint16_t x, y;
        ListLine expected;
    };
    const std::vector<Case> cases = {
        {kind::Delay, 0, 0, 0, {"[Delay]", icon::None}},
        {0x04, type::Up, 0, 0, {"A", icon::Up}},
        {0xF1, type::Down, 0, 0, {"Left", icon::Down}},
        {0xF3, type::Up, 0, 0, {"Right", icon::Up}},
        {kind::Pointer, 3, 10, 7, {"[X-]:10,[Y-]:7", icon::Movement}},
        {kind::Pointer, 4, 1, 2, {"[X-]:1,[Y+]:2", icon::Movement}},
        {kind::Pointer, 5, 1, 2, {"[X+]:1,[Y-]:2", icon::Movement}},
        {kind::Pointer, 6, 1, 2, {"[X+]:1,[Y+]:2", icon::Movement}},
        {kind::Pointer, 7, 1, 2, {"[X]:eeror,[Y]:eeror", icon::Movement}},
        {kind::Sensitivity, 9, 8, 0, {"[DPI]:1600 ", icon::Sensitivity}},
        {kind::Sensitivity, 9, 1, 0, {"[DPI]:200 ", icon::Sensitivity}},
        {kind::Sensitivity, 9, 99, 0, {"[DPI]:800 ", icon::Sensitivity}},
        {kind::Sensitivity, 10, 0, 0, {"[DPI]:返回执行前的值", icon::Sensitivity}},
        {kind::Sensitivity, 11, 0, 0, {"[DPI]:状态Error", icon::Sensitivity}},
        {kind::LedA, 14, 2, 0, {"[LED1]:LED-2 Data", icon::Led}},
        {kind::LedA, 16, 2, 0, {"[LED0/1/2]:error", icon::Led}},
        {kind::KindF7, 7, 1, 0, {"NULL", icon::None}},
    };
    for (const Case& c : cases) {
        // This record is default-constructed rather than cleared. Only the fields that eventText
        // and delayText read for event 0 are set.
        KbMacro macro;
        macro.eventCount = 1;
        macro.kind[0] = c.eventKind;
        macro.type[0] = c.eventType;
        macro.x[0] = c.x;
        macro.y[0] = c.y;
        macro.pause[0] = 1234;
        EXPECT_EQ(eventText(macro, 0, keyboardNaming(keys)), c.expected) << c.expected.text;
        EXPECT_EQ(delayText(macro, 0).text, "    1234ms");
    }
}

TEST(KbMacroEvents, EditedTextIsClamped) {
    KbMacro macro = KbMacro::cleared();
    insertEvent(macro, 0, kind::Pointer, 3);
    insertEvent(macro, 1, kind::Sensitivity, 9);
    MacroNotice notice = applyEditedText(macro, 1, "20000ms");
    EXPECT_EQ(notice.entry, 81);
    EXPECT_EQ(macro.pause[0], 10000);
    EXPECT_FALSE(applyEditedText(macro, 3, "    250ms").any());
    EXPECT_EQ(macro.pause[1], 250);
    EXPECT_FALSE(applyEditedText(macro, 0, "[X-]:150,[Y-]:7").any());
    // The X distance 150 is clamped to 100, while the in-range Y of 7 is kept.
    EXPECT_EQ(macro.x[0], 100);
    EXPECT_EQ(macro.y[0], 7);
    notice = applyEditedText(macro, 2, "[DPI]:1500");
    EXPECT_EQ(notice.list, TextList::Fixed);
    // An unsupported DPI value returns a fixed message and sets x to 4. The supported 2400 sets x
    // to 11.
    EXPECT_EQ(notice.fixedText, kSensitivityMessage);
    EXPECT_EQ(macro.x[1], 4);
    EXPECT_FALSE(applyEditedText(macro, 2, "[DPI]:2400").any());
    EXPECT_EQ(macro.x[1], 11);
    // Lines beyond the list change nothing.
    const KbMacro before = macro;
    applyEditedText(macro, 9, "5ms");
    EXPECT_EQ(macro, before);
}

TEST(KbMacroEvents, LedDetailList) {
    KbMacro macro = KbMacro::cleared();
    insertEvent(macro, 0, kind::LedA, 13);
    macro.bankA[0].bytes[5] = 3;
    // The lambda turns each list entry number into visible text, so the expected lines show which
    // entries ledDetailLines looks up.
    const auto text = [](int entry) { return "U" + std::to_string(entry); };
    EXPECT_EQ(ledDetailLines(macro, 0, 0, text),
              (std::vector<std::string>{"[LEN     ]:1", "U45:U30", "U46:U443", "U47:1s"}));
    // Lighting mode 2 gives only the unsupported text. ledEventsAllowed refuses mode 1 and allows
    // mode 3.
    EXPECT_EQ(ledDetailLines(macro, 0, 2, text), (std::vector<std::string>{kLedUnsupportedText}));
    EXPECT_FALSE(ledEventsAllowed(1));
    EXPECT_TRUE(ledEventsAllowed(3));
    // The duration is stored as tenths of a second: 3s becomes 30. 25s would become 250, so it is
    // clamped to 100 with notice 81.
    EXPECT_EQ(applyEditedLedDuration(macro, 0, "U47:25s").entry, 81);
    EXPECT_EQ(macro.bankA[0].bytes[6], 100);
    applyEditedLedDuration(macro, 0, "U47:3s");
    EXPECT_EQ(macro.bankA[0].bytes[6], 30);
}

TEST(MouseMacroEvents, InsertDeleteAndTexts) {
    keys::MacVkAndText keys(keys::CallerKind::Mouse, 1);
    const EventNaming naming{&keys, "Left", "Right", "Middle"};
    MouseMacro macro = MouseMacro::cleared();
    insertEvent(macro, 0, 0xF0, mousetype::Down);
    insertEvent(macro, 1, 10, mousetype::MoveRight);
    insertEvent(macro, 2, 0x04, mousetype::Up);
    EXPECT_EQ(macro.pause[0], 30);
    const auto lines = listLines(macro, naming);
    // Unlike keyboard macros, the mouse list has no pause line after the last event. Three events
    // give 5 lines.
    ASSERT_EQ(lines.size(), 5u) << "no pause line after the last event";
    EXPECT_EQ(lines[0], (ListLine{"Left", icon::Down}));
    EXPECT_EQ(lines[1], (ListLine{" 30ms", icon::None}));
    EXPECT_EQ(lines[2], (ListLine{"[X+]10", icon::Movement}));
    EXPECT_EQ(lines[4], (ListLine{"A", icon::Up}));

    // A distance of 300 exceeds a byte, so it is clamped to 255 and reported with a fixed message.
    EXPECT_EQ(applyEditedText(macro, 2, "[X+]300").fixedText, kMouseDistanceMessage);
    EXPECT_EQ(macro.code[1], 255);
    applyEditedText(macro, 1, " 70000ms");
    EXPECT_EQ(macro.pause[0], 65535);
    deleteEvent(macro, 0);
    EXPECT_EQ(macro.eventCount, 2);
    EXPECT_EQ(macro.type[0], mousetype::MoveRight);
    // Deleting event 0 shifts the rest down and clears the vacated third slot.
    EXPECT_EQ(macro.code[2], 0);

    MouseMacro full = MouseMacro::cleared();
    for (int i = 0; i < MouseMacro::kMaxEvents; ++i)
        ASSERT_FALSE(insertEvent(full, i, 0x04, mousetype::Down).any());
    // Once kMaxEvents events are in place, the next insert is refused with the overflow message
    // and the count stays at 254.
    EXPECT_EQ(insertEvent(full, 0, 0x04, mousetype::Down).fixedText, kMouseOverflowMessage);
    EXPECT_EQ(full.eventCount, 254);
}
