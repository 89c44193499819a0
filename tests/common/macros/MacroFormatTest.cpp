/*
 * Checks the text form of macro records. Each byte becomes a three-digit decimal token.
 * KbMacroFormat writes and reads keyboard records in the current layout and in an older one, and
 * MouseMacroFormat does the same for the shorter mouse record. Writes are checked token by token
 * at fixed positions and then read back through the same MacVkAndText table, so key kinds must
 * survive translation both ways. Reading is also given short, overlong and non-numeric text to
 * show that counts and names stay inside the record's limits.
 */
#include "common/keys/MacVkAndText.h"
#include "common/macros/ByteText.h"
#include "common/macros/KbMacroEvents.h"
#include "common/macros/KbMacroFormat.h"
#include "common/macros/MouseMacroFormat.h"

#include <gtest/gtest.h>

using namespace macros;

namespace {

// Token n covers characters 3n to 3n+2, so token 61 starts at character 183.
std::string token(const std::string& text, size_t index) {
    return text.substr(3 * index, 3);
}

// A stored value in the older layout: a 15-token header, events from token 75, bank A from 2275.
std::string olderValue() {
    // 2615 bytes make a 7845-character value, shorter than the 7863 characters of a current
    // keyboard record; every position not set below stays zero.
    std::vector<uint8_t> bytes(2615, 0);
    bytes[0] = 'X';
    bytes[60] = 1;    // mode
    bytes[61] = 3;    // repeat count
    bytes[63] = 1;    // one event
    bytes[73] = 1;    // one bank A block
    bytes[75] = 1;    // event 0: type down
    bytes[76] = 0x41; // kind as a virtual key: A
    bytes[81] = 0x20; // pause 32 ms
    bytes[2275] = 1;  // bank A block 0: one entry
    bytes[2281] = 10; // duration
    return toByteText(bytes);
}

} // namespace

TEST(ByteText, ThreeDigitsPerByteAndTolerantReading) {
    // Each byte is zero-padded to three digits, so 9 becomes 009 and 255 stays 255.
    EXPECT_EQ(toByteText({0, 9, 10, 99, 100, 255}), "000009010099100255");
    const struct {
        const char* text;
        size_t index;
        uint8_t expected;
    } cases[] = {{"065066", 1, 66}, {"065", 1, 0},   {"0650", 1, 0},
                 {"06507", 1, 7},   {"abc", 0, 0},   {"1x2", 0, 1},
                 {"999", 0, 231},   {"-01", 0, 255}, {"", 5, 0}};
    // Reading tolerates bad text. A token past the end reads 0. A cut token uses the digits it
    // has: "0650" at index 1 is "0", and "06507" at index 1 is "07". A non-digit ends the number,
    // so "1x2" gives 1 and "abc" gives 0. Values wrap to a byte: 999 gives 999 − 3·256 = 231, and
    // −1 gives 255.
    for (const auto& c : cases)
        EXPECT_EQ(ByteTextReader(c.text).token(c.index), c.expected) << c.text << " " << c.index;
}

TEST(KbMacroFormat, NameABWithoutEvents) {
    keys::MacVkAndText keys(keys::CallerKind::Keyboard, 1);
    KbMacro macro = KbMacro::cleared();
    macro.setNameText("AB");
    // The written text keeps 10 at token 76 but stores 0 in tokens 77 to 80, even though those
    // bytes were set to 7.
    macro.extraHeader = {0, 10, 7, 7, 7, 7};
    const std::string text = KbMacroFormat::write(macro, keys);
    // 7863 characters are 2621 byte tokens.
    ASSERT_EQ(text.size(), 7863u);
    // Each name character takes two tokens: its code, then 0.
    EXPECT_EQ(text.substr(0, 12), "065000066000");
    EXPECT_EQ(token(text, 61), "001") << "repeat count low byte";
    EXPECT_EQ(token(text, 76), "010");
    for (size_t t = 77; t <= 80; ++t)
        EXPECT_EQ(token(text, t), "000") << "the last four header bytes are stored as 0";
    KbMacro back;
    // Version 3 is the current layout, with six extra header bytes in tokens 75 to 80 and events
    // from token 81.
    KbMacroFormat::read(text, 3, back, keys);
    EXPECT_EQ(back.nameText(), "AB");
    EXPECT_EQ(KbMacroFormat::readName(text), "AB");
}

TEST(KbMacroFormat, RoundTripTranslatesKindsByLayout) {
    KbMacro macro = KbMacro::cleared();
    macro.setNameText("Ünïcode name 名前");
    insertEvent(macro, 0, 0x04, type::Down); // A
    insertEvent(macro, 1, 0xF1, type::Down); // left button
    insertEvent(macro, 2, kind::Pointer, 3); // keeps its value
    insertEvent(macro, 3, kind::LedA, 13);
    insertEvent(macro, 4, kind::Delay, 0);
    macro.pause[0] = 60000;
    macro.x[2] = 65535;
    struct Case {
        int layout;
        const char* kindOfA; // the stored token of event 0's kind
    };
    // Usage 0x04 is stored as 065 under layout 1 and as 081 under layout 2. The stored kind
    // depends on the layout, while reading with the same layout gives back the original record.
    for (const Case c : {Case{1, "065"}, Case{2, "081"}}) {
        keys::MacVkAndText keys(keys::CallerKind::Keyboard, c.layout);
        const std::string text = KbMacroFormat::write(macro, keys);
        // Event 0's type is at token 81 and its kind at 82. Each event takes eight tokens, so
        // events 1 and 2 have their kinds at 90 and 98.
        EXPECT_EQ(token(text, 82), c.kindOfA) << "layout " << c.layout;
        EXPECT_EQ(token(text, 82 + 8), "240") << "left button as virtual key 0xF0";
        EXPECT_EQ(token(text, 82 + 16), "246");
        KbMacro back;
        back.bankB[0].bytes[0] = 9; // bank B is never stored: it keeps what it held
        KbMacroFormat::read(text, 3, back, keys);
        KbMacro expected = macro;
        expected.bankB[0].bytes[0] = 9;
        EXPECT_EQ(back, expected) << "layout " << c.layout;
    }
}

TEST(KbMacroFormat, OlderVersionHeader) {
    keys::MacVkAndText keys(keys::CallerKind::Keyboard, 1);
    KbMacro macro;
    macro.extraHeader = {1, 2, 3, 4, 5, 6};
    // Version 2 selects the older layout, which has no extra header bytes, so extraHeader keeps
    // what it held before the read; the stored 0x41 comes back as usage 0x04.
    KbMacroFormat::read(olderValue(), 2, macro, keys);
    EXPECT_EQ(macro.nameText(), "X");
    EXPECT_EQ(macro.mode, 1);
    EXPECT_EQ(macro.repeatCount, 3);
    EXPECT_EQ(macro.eventCount, 1);
    EXPECT_EQ(macro.type[0], 1);
    EXPECT_EQ(macro.kind[0], 0x04);
    EXPECT_EQ(macro.pause[0], 32);
    EXPECT_EQ(macro.bankA[0].bytes[0], 1);
    EXPECT_EQ(macro.bankA[0].bytes[6], 10);
    EXPECT_EQ(macro.extraHeader, (std::array<uint8_t, 6>{1, 2, 3, 4, 5, 6}));
}

TEST(KbMacroFormat, ValuesOfAnyShapeStayInsideTheRecord) {
    keys::MacVkAndText keys(keys::CallerKind::Keyboard, 1);
    std::vector<uint8_t> huge(3000, 255);
    // The cases are: empty text, a lone digit, a cut token, 9000 nines that read as 231 in every
    // byte, non-digits, and 3000 bytes of 255, more than one record holds.
    const std::string cases[] = {
        "", "0", "065000066", std::string(9000, '9'), "garbage!!", toByteText(huge)};
    for (const std::string& value : cases) {
        KbMacro macro;
        KbMacroFormat::read(value, 3, macro, keys);
        EXPECT_LE(macro.eventCount, KbMacro::kMaxEvents);
        EXPECT_LE(macro.ledCountA, KbMacro::kMaxLedBlocks);
        EXPECT_LE(macro.ledCountB, KbMacro::kMaxLedBlocks);
        // The name text must stay within 87 bytes, which is 29 times 3.
        EXPECT_LE(macro.nameText().size(), 29u * 3);
    }
    KbMacro shortOne;
    KbMacroFormat::read("065000066", 3, shortOne, keys);
    EXPECT_EQ(shortOne.nameText(), "AB");
    EXPECT_EQ(shortOne.repeatCount, 0) << "missing tokens read as 0";
}

TEST(MouseMacroFormat, LayoutAndTranslation) {
    keys::MacVkAndText keys(keys::CallerKind::Mouse, 1);
    MouseMacro macro = MouseMacro::cleared();
    macro.setNameText("Mouse");
    macro.mode = 2;
    macro.repeatCount = 0x0102;
    macro.eventCount = 2;
    macro.code[0] = 0xF0;
    macro.type[0] = 1;
    macro.pause[0] = 300;
    macro.code[1] = 4; // a distance: stored through the layout table like a key code
    macro.type[1] = 0x81;
    const std::string text = MouseMacroFormat::write(macro, keys);
    // 3192 characters are 1064 tokens.
    ASSERT_EQ(text.size(), 3192u);
    // Token 40 holds the mode, tokens 41 and 42 the repeat count low byte first (0x0102 gives 2
    // then 1), and token 43 the event count.
    EXPECT_EQ(token(text, 40), "002");
    EXPECT_EQ(token(text, 41), "002");
    EXPECT_EQ(token(text, 42), "001");
    EXPECT_EQ(token(text, 43), "002");
    // Events start at token 44 with four tokens each: code, type, then the pause low byte first,
    // so 300 is stored as 44 and 1 (44 + 256).
    EXPECT_EQ(text.substr(3 * 44, 12), "240001044001");
    // Event 1's code 4 goes through the layout table and is stored as 065.
    EXPECT_EQ(token(text, 48), "065");
    MouseMacro back;
    // The reader takes 3191 characters: the last token is cut, and is a zero pause byte anyway.
    MouseMacroFormat::read(text.substr(0, MouseMacroFormat::kReadChars), back, keys);
    EXPECT_EQ(back, macro);
    EXPECT_EQ(MouseMacroFormat::readName(text), "Mouse");
}
