/*
 * Tests the keyboard macro encoder by capturing its writes into a fake memory and checking the
 * directory entries, slot layout, event bytes, LED blocks and warning codes. Each test builds
 * records with KbMacro::cleared and addEvent, then runs encodeMacros with an EncoderCapture
 * writer. Where a test also needs the computed lengths or addresses, it calls layoutMacros with
 * the same directory address. Directory entries are five bytes per slot, and every slot body
 * starts with a two-byte repeat word. That is why event bytes are read from kFirstSlot + 2.
 */
#include "EncoderCapture.h"
#include "common/macros/KbMacroEncoder.h"
#include "common/macros/KbMacroEvents.h"

#include <gtest/gtest.h>

using namespace macros;
using Bytes = std::vector<uint8_t>;

namespace {

constexpr int kBase = 0x0400;
constexpr int kDirectory = kBase + 248;                    // 0x04F8
// Rounds kDirectory + 100 up to a multiple of 8: 0x04F8 + 100 = 1372, and (1372 + 7) / 8 * 8 =
// 1376 = 0x0560.
constexpr int kFirstSlot = (kDirectory + 100 + 7) / 8 * 8; // 0x0560

MacroEncodeSettings settings(int lightingMode = 0, int memoryTop = 16383) {
    // The order of the fields follows MacroEncodeSettings: directory address, memory top, lighting
    // mode. The StoppingWarnings test uses the same order when it builds its settings directly.
    return {kDirectory, memoryTop, lightingMode};
}

// Appends at index eventCount, so calls build the macro in order. x and y are overwritten only for
// the three kinds that carry coordinates. LED events therefore keep the block index that
// insertEvent put in x.
void addEvent(KbMacro& macro, uint8_t eventKind, uint8_t eventType, uint16_t pause, uint16_t x = 0,
              uint16_t y = 0) {
    const int k = macro.eventCount;
    ASSERT_FALSE(insertEvent(macro, k, eventKind, eventType).any());
    macro.pause[k] = pause;
    if (eventKind == kind::Pointer || eventKind == kind::KindF7 || eventKind == kind::KindFA) {
        macro.x[k] = x;
        macro.y[k] = y;
    }
}

} // namespace

TEST(MacroEncoder, KeyPressWithLongPauseAndRepeatCount) {
    KbMacro macro = KbMacro::cleared();
    macro.repeatCount = 2;
    addEvent(macro, 0x04, type::Down, 90);
    addEvent(macro, 0x04, type::Up, 5000);
    EncoderCapture capture;
    const auto result = encodeMacros({macro}, settings(), capture.writer());
    EXPECT_FALSE(result.stopped());
    EXPECT_TRUE(result.warnings.empty());

    // n = 2 + floor(555 / 127) = 6; E = 2 + 12 = 14 -> 16.
    const auto layout = layoutMacros({macro}, kDirectory);
    EXPECT_EQ(layout[0].entryCount, 6);
    EXPECT_EQ(layout[0].length, 16);
    // In the directory entry, the second byte is the entry count 6 and the next two hold the slot
    // address. The upper byte is masked to six bits because its top two bits carry the mode flags
    // checked in ModeBitsInDirectoryAndRepeatWord.
    EXPECT_EQ(capture.read(kDirectory, 5),
              (Bytes{0x08, 0x06, kFirstSlot & 0xFF, (kFirstSlot >> 8) & 0x3F, 0x00}));
    // The last event is written with u = 1; its four counted pause entries stay zero.
    EXPECT_EQ(capture.read(kFirstSlot, 16),
              (Bytes{0x02, 0x00, 0x8A, 0x04, 0x01, 0x04, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    // One directory chunk of 8 bytes, then two 8-byte chunks of the body.
    ASSERT_EQ(capture.writes.size(), 3u);
    EXPECT_EQ(capture.writes[0].address, kDirectory);
    EXPECT_EQ(capture.writes[0].bytes.size(), 8u);
    EXPECT_EQ(capture.writes[1].address, kFirstSlot);
    EXPECT_EQ(capture.writes[2].address, kFirstSlot + 8);
}

TEST(MacroEncoder, PauseEntriesAndEntryKinds) {
    struct Case {
        const char* name;
        uint8_t eventKind;
        uint8_t eventType;
        uint16_t pause;
        uint16_t x, y;
        Bytes expected; // the first event's bytes, followed by its extra pause entries
    };
    const std::vector<Case> cases = {
        {"1152 ms: u = 128", 0x04, type::Down, 1152, 0, 0, {0x81, 0x04, 0x7F, 0x00}},
        {"2286 ms: u = 254", 0x04, type::Up, 2286, 0, 0, {0x7F, 0x04, 0x7F, 0x00, 0x00, 0x00}},
        {"under 9 ms gives u = 1", 0x04, type::Up, 5, 0, 0, {0x01, 0x04}},
        {"pure pause", kind::Delay, 0, 90, 0, 0, {0x0A, 0x00}},
        {"movement X-,Y-", kind::Pointer, 3, 90, 10, 0, {0x0A, 0xF6, 0xF6, 0xFF, 0x00, 0x00}},
        {"movement X+,Y+", kind::Pointer, 6, 90, 3, 100, {0x0A, 0xF6, 0x03, 0x00, 0x64, 0x00}},
        {"movement of unknown type", kind::Pointer, 9, 90, 3, 4, {0x0A, 0xF6}},
        {"kind F7 type 8", kind::KindF7, 8, 90, 1, 0, {0x0A, 0xF7, 0xFF, 0x00}},
        {"kind FA type 12", kind::KindFA, 12, 90, 387, 0, {0x8A, 0xFA, 0x83, 0x01}},
        {"sensitivity", kind::Sensitivity, 9, 90, 0, 0, {0x00, 0x00}},
        {"10000 ms and more: u = 1111",
         0x04,
         type::Up,
         65535,
         0,
         0,
         {0x5F, 0x04, 0x7F, 0, 0x7F, 0, 0x7F, 0, 0x7F, 0, 0x7F, 0, 0x7F, 0, 0x7F, 0, 0x7F, 0}},
    };
    // A fresh macro and capture are made for each case so no bytes carry over between cases. Only
    // the first event's bytes and its extra pause entries are compared.
    for (const Case& c : cases) {
        KbMacro macro = KbMacro::cleared();
        addEvent(macro, c.eventKind, c.eventType, c.pause, c.x, c.y);
        addEvent(macro, 0x05, type::Up, 10); // so that the first event is not the last
        EncoderCapture capture;
        encodeMacros({macro}, settings(), capture.writer());
        EXPECT_EQ(capture.read(kFirstSlot + 2, static_cast<int>(c.expected.size())), c.expected)
            << c.name;
    }
}

TEST(MacroEncoder, EmptyMacroAndUnboundSlots) {
    KbMacro empty = KbMacro::cleared();
    EncoderCapture capture;
    encodeMacros({std::nullopt, empty, std::nullopt, empty}, settings(), capture.writer());
    // The null entries model unbound slots. The layout is computed from the same list that was
    // passed to encodeMacros.
    const auto layout = layoutMacros({std::nullopt, empty, std::nullopt, empty}, kDirectory);
    // An unbound slot has length 0: the next slot gets the same address.
    EXPECT_EQ(layout[0].length, 0);
    EXPECT_EQ(layout[1].address, kFirstSlot);
    EXPECT_EQ(layout[1].entryCount, 3);
    EXPECT_EQ(layout[1].length, 8);
    EXPECT_EQ(layout[2].address, kFirstSlot + 8);
    // Slot 2 is unbound, so slot 3 starts where slot 2 would have started, right after slot 1's 8
    // bytes.
    EXPECT_EQ(layout[3].address, kFirstSlot + 8);
    EXPECT_EQ(capture.read(kFirstSlot, 8), (Bytes{1, 0, 0, 0, 0, 0, 0, 0}));
    // 4 slots = 20 directory bytes, written as three chunks of 8.
    EXPECT_EQ(capture.writes[0].address, kDirectory);
    EXPECT_EQ(capture.writes[2].address, kDirectory + 16);
    // These four bytes pad the 20-byte directory to 24. Reading them as 0 rather than 0xEE proves
    // the padding was written.
    EXPECT_EQ(capture.read(kDirectory + 20, 4), (Bytes{0, 0, 0, 0}));
    // Slot 1's entry begins 5 bytes into the directory. It shows length 8, entry count 3 and the
    // address 0x0560 as 0x60, 0x05.
    EXPECT_EQ(capture.read(kDirectory + 5, 5),
              (Bytes{8, 3, kFirstSlot & 0xFF, kFirstSlot >> 8, 0}));
}

TEST(MacroEncoder, ModeBitsInDirectoryAndRepeatWord) {
    struct Case {
        uint8_t mode;
        uint8_t byte1High, byte3High;
        uint16_t repeatWord;
    };
    // According to this table, modes 1, 2 and 5 force the repeat word to 1 whatever repeatCount
    // is. Mode 2 sets the high bit of byte 1. Mode 1 sets 0x80 in byte 3, mode 4 sets 0x40, and
    // mode 5 sets both. Modes 0 and 3 set neither and keep the repeat count of 7.
    const std::vector<Case> cases = {{0, 0, 0, 7},    {1, 0, 0x80, 1}, {2, 0x80, 0, 1},
                                     {4, 0, 0x40, 7}, {5, 0, 0xC0, 1}, {3, 0, 0, 7}};
    for (const Case& c : cases) {
        KbMacro macro = KbMacro::cleared();
        macro.mode = c.mode;
        macro.repeatCount = 7;
        EncoderCapture capture;
        encodeMacros({macro}, settings(), capture.writer());
        const Bytes entry = capture.read(kDirectory, 5);
        EXPECT_EQ(entry[1] & 0x80, c.byte1High) << int(c.mode);
        EXPECT_EQ(entry[3] & 0xC0, c.byte3High) << int(c.mode);
        EXPECT_EQ(capture.read(kFirstSlot, 2), (Bytes{uint8_t(c.repeatWord & 0xFF), 0}))
            << int(c.mode);
    }
}

TEST(MacroEncoder, LedBlocksUnderEachLightingMode) {
    KbMacro macro = KbMacro::cleared();
    addEvent(macro, 0x04, type::Down, 90);
    addEvent(macro, kind::LedA, 14, 90);
    addEvent(macro, 0x04, type::Up, 90);
    macro.bankA[0].bytes[4] = 5; // effect
    macro.bankA[0].bytes[5] = 3; // colour
    // n = 3; E = 2 + 6 + 2 = 10 -> 16; A = 8.
    const auto layout = layoutMacros({macro}, kDirectory);
    ASSERT_EQ(layout[0].eventAreaSize, 16);
    ASSERT_EQ(layout[0].length, 24);
    // The LED block sits right after the 16-byte event area, inside the 24-byte slot.
    const int blockAddress = kFirstSlot + 16;
    struct Case {
        int lightingMode;
        Bytes ledEntry;
        Bytes image;
    };
    // The LED entry is read at offset 4, after the repeat word and the first key event. It has the
    // top two bits set to 1 for this type-14 event, and the low bits hold the block address's
    // upper byte. Mode 0 copies the block. Mode 2 zeroes both the entry and the block. Mode 3
    // keeps the entry but writes a zero block.
    const std::vector<Case> cases = {
        {0,
         {0x0A, 0xF9, blockAddress & 0xFF, (1 << 6) | (blockAddress >> 8)},
         {0, 0, 0, 0, 5, 3, 10, 1}},
        {2, {0x00, 0x00}, {0, 0, 0, 0, 0, 0, 0, 0}},
        {3,
         {0x0A, 0xF9, blockAddress & 0xFF, (1 << 6) | (blockAddress >> 8)},
         {0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        EncoderCapture capture;
        const auto result = encodeMacros({macro}, settings(c.lightingMode), capture.writer());
        EXPECT_FALSE(result.stopped());
        EXPECT_EQ(capture.read(kFirstSlot + 4, static_cast<int>(c.ledEntry.size())), c.ledEntry)
            << "lighting mode " << c.lightingMode;
        // The block's space stays in the slot length under every mode.
        EXPECT_EQ(capture.read(blockAddress, 8), c.image) << "lighting mode " << c.lightingMode;
    }
}

TEST(MacroEncoder, EntryWarningsGoOnWriting) {
    KbMacro macro = KbMacro::cleared();
    addEvent(macro, kind::KindF7, 7, 90, 1);
    addEvent(macro, kind::KindFA, 11, 90, 387);
    addEvent(macro, kind::LedA, 13, 90);
    addEvent(macro, kind::LedB, 1, 90);
    macro.type[0] = 99; // F7 of another type: TipText 15, two bytes only
    macro.type[1] = 99; // FA of another type: TipText 16, byte 0 left as 0
    macro.type[2] = 99; // LED of another type: TipText 18, zone 0
    std::vector<int> shown;
    EncoderCapture capture;
    // The callback receives each tip as it occurs. The test then checks that the callback saw the
    // same sequence the result returns in warnings.
    const auto result =
        encodeMacros({macro}, settings(), capture.writer(), [&](int tip) { shown.push_back(tip); });
    EXPECT_EQ(shown, (std::vector<int>{15, 16, 18}));
    EXPECT_EQ(result.warnings, shown);
    EXPECT_FALSE(result.stopped());
    const Bytes area = capture.read(kFirstSlot + 2, 14);
    // The F7 event of the unknown type writes only its two bytes. The FA entry keeps its first
    // byte 0, and x = 387 = 0x0183 is written low byte first as 0x83, 0x01.
    EXPECT_EQ(Bytes(area.begin(), area.begin() + 6), (Bytes{0x0A, 0xF7, 0x00, 0xFA, 0x83, 0x01}));
    // The four-byte LED A entry occupies area[6..9] and the LED B entry occupies area[10..13]. The
    // top bits of each entry's last byte carry the zone or type.
    EXPECT_EQ(area[9] & 0xC0, 0) << "zone 0";
    EXPECT_EQ(area[11], 0xFB);
    EXPECT_EQ(area[13] & 0xC0, 1 << 6) << "bank B carries its type";

    // No block in the bank: the event writes nothing.
    KbMacro noBlock = macro;
    noBlock.ledCountA = 0;
    noBlock.ledCountB = 0;
    EncoderCapture second;
    const auto secondResult = encodeMacros({noBlock}, settings(), second.writer());
    // With both block counts at zero, the LED events report 17 and 20 in place of 18 and write no
    // entry.
    EXPECT_EQ(secondResult.warnings, (std::vector<int>{15, 16, 17, 20}));
}

TEST(MacroEncoder, StoppingWarnings) {
    // The memory top leaves no room for the slot: TipText 22, the body is not written.
    KbMacro macro = KbMacro::cleared();
    addEvent(macro, 0x04, type::Down, 90);
    EncoderCapture capture;
    // The memory top kFirstSlot + 80 leaves no room for the slot. Only the two 8-byte chunks of
    // the 10-byte directory for two slots are written.
    const auto result =
        encodeMacros({macro, macro}, settings(0, kFirstSlot + 8 + 72), capture.writer());
    EXPECT_EQ(result.stoppedBy, 22);
    EXPECT_EQ(capture.writes.size(), 2u) << "only the directory";

    // LED blocks above 16384: bank A stops with 19, bank B with 21.
    KbMacro led = KbMacro::cleared();
    addEvent(led, kind::LedA, 13, 90);
    KbMacro ledB = KbMacro::cleared();
    addEvent(ledB, kind::LedB, 0, 90);
    for (const auto& [record, tip] : {std::pair{led, 19}, std::pair{ledB, 21}}) {
        // The directory starts at 0x3FC0 = 16320 with a memory top of 0x7FFF, so the LED block
        // lands at or above 16384.
        MacroEncodeSettings high{0x3FC0, 0x7FFF, 0};
        EncoderCapture stop;
        const auto stopped = encodeMacros({record}, high, stop.writer());
        EXPECT_EQ(stopped.stoppedBy, tip);
    }
}

TEST(MacroEncoder, CorruptRecordStaysInsideItsBuffer) {
    KbMacro macro = KbMacro::cleared();
    for (int k = 0; k < 20; ++k)
        addEvent(macro, kind::Pointer, 3, 90, 1, 1);
    macro.movementCount = 0;       // counters that understate the events
    macro.bankA[0].bytes[0] = 200; // an entry count beyond the block
    macro.kind[3] = kind::LedA;    // an LED event whose block index is beyond the bank
    macro.x[3] = 40;
    macro.ledCountA = 1;
    EncoderCapture capture;
    const auto result = encodeMacros({macro}, settings(), capture.writer());
    const auto layout = layoutMacros({macro}, kDirectory);
    int written = 0;
    // writes[0] is the single directory chunk for one slot. The body writes after it must add up
    // exactly to the slot length from layoutMacros, however inconsistent the record's counters and
    // block data are.
    for (size_t i = 1; i < capture.writes.size(); ++i)
        written += static_cast<int>(capture.writes[i].bytes.size());
    EXPECT_EQ(written, layout[0].length);
    EXPECT_EQ(result.warnings, (std::vector<int>{17}));
}
