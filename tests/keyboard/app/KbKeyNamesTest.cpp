/*
 * Checks the key-name tables built from the fixture's key function list and unique names. It
 * covers the name shown for each key code, the reverse lookup from a name back to a code, and the
 * Fn-list, caption and scroll-wheel names. Macro codes are named through macro slots. Each test
 * builds its own names object through fixtureNames, so settings such as macro names do not carry
 * from one test to the next.
 */
#include "KbTestFixture.h"
#include "keyboard/app/KbKeyNames.h"

#include <gtest/gtest.h>

namespace {

kb::KbKeyNames fixtureNames() { return kb::KbKeyNames(kbtest::fixtureKeyFunctionList(), kbtest::fixtureUniqueNames()); }

TEST(KbKeyNames, CodeNamesComeFromTheListsTheFixedNamesAndTheMacroBindings) {
    kb::KbKeyNames names = fixtureNames();
    names.setMacroNames({"Combo", "Reload"});
    // Code 184 is expected to read Reload, the second of the macro names set above, through the
    // slot filled here; every other slot stays empty.
    std::array<kb::MacroSlot, kb::kMacroSlotCount> slots{};
    slots[11] = {0, 1};
    struct Case { int code; std::string name; } cases[] = {
        {0, ""}, {3, ""}, {4, "A"}, {40, "Enter"}, {49, "|\\"}, {58, "F1"}, {69, "F12"}, {79, "→"},
        {104, "F13"}, {115, "F24"}, {116, ""}, {134, ""}, {133, "K107"}, {146, "LANG3"}, {152, "LANG9"},
        {165, ""}, {184, "Reload"}, {180, "€"}, {193, ""}, {201, "Media 0"}, {204, "Media 4"},
        {205, "Media 3"}, {221, "Eject"}, {224, "L-Ctrl"}, {231, "R-Win"}, {232, "Media 20"},
        {243, "Media 18"}, {241, "Fn"}, {247, ""}, {254, "User Define"}, {255, "NO FUNCTION"},
        {256, "Space"}, {257, "Macro key 2"}, {266, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(names.codeName(c.code, &slots), c.name) << "code " << c.code;
    EXPECT_EQ(names.matchName(256), "G1");
    EXPECT_EQ(names.matchName(265), "G10");
}

TEST(KbKeyNames, CodeFromNameIsTheInverseOfCodeName) {
    const kb::KbKeyNames names = fixtureNames();
    // Unnamed codes and macro slot codes are left out of the round trip; looking up a macro key
    // name gives 255, as checked below.
    for (int code = 0; code <= 255; ++code) {
        const std::string name = names.codeName(code);
        if (!name.empty() && !kb::isMacroSlotCode(code)) {
            EXPECT_EQ(names.codeFromName(name), code) << name;
        }
    }
    // Any name with no code maps to 255, the empty name included.
    EXPECT_EQ(names.codeFromName("NULL"), 255);
    EXPECT_EQ(names.codeFromName("Macro key 2"), 255); // never a macro key code
    EXPECT_EQ(names.codeFromName(""), 255);
    EXPECT_EQ(names.codeFromName("enter"), 255); // compared case-sensitively
}

TEST(KbKeyNames, FnListNamesScrollNamesAndCaptions) {
    const kb::KbKeyNames names = fixtureNames();
    struct Case { std::string name; int code; } cases[] = {
        {"Media 0", 201}, {"Media 3", 205}, {"Media 4", 204}, {"Media 17", 218}, {"Media 18", 243},
        {"Media 19", 233}, {"Media 25", 240}, {"倒回", 220}, {"弹出", 221}, {"最小化", 222},
        {"截屏", 223}, {"Unknown", 255},
    };
    for (const auto& c : cases)
        EXPECT_EQ(names.fnCodeFromName(c.name), c.code) << c.name;
    EXPECT_EQ(names.fnCaption(219), "Enregistrement");
    EXPECT_EQ(names.fnCaption(221), "弹出");
    EXPECT_EQ(names.fnCaption(223), "Media 18");
    EXPECT_EQ(names.fnCaption(153), "Alter Erase");
    EXPECT_EQ(names.fnCaption(154), "SysReq/Attention");
    // The eight scroll entries map to the values 0-3 and 7-10, which are not contiguous; value 5
    // belongs to no entry, so its name is empty.
    const int values[] = {0, 1, 2, 3, 7, 8, 9, 10};
    for (int entry = 0; entry < 8; ++entry) {
        EXPECT_EQ(kb::KbKeyNames::scrollValueOfEntry(entry), values[entry]);
        EXPECT_EQ(names.scrollName(values[entry]), "Scroll " + std::to_string(entry));
    }
    EXPECT_EQ(names.scrollName(5), "");
}

} // namespace
