/*
 * Checks how key assignments become the keyboard's key map. KeyModel builds a layout from the
 * fixture's matrix, labels and Fn functions, then copies the factory map into the settings, so
 * each test starts with nothing changed. The tests assign codes, names, macros, scroll entries,
 * lock buttons and Fn functions through KbKeyAssignment. Because KbKeyAssignment writes into the
 * shared KbSettings, the tests read the results back from there, from the changed flags and from
 * the 8-by-20 device key map.
 */
#include "KbTestFixture.h"
#include "keyboard/app/KbKeyAssignment.h"

#include <gtest/gtest.h>

namespace {

struct KeyModel {
    kb::KbSettings settings;
    kb::KbKeyNames names{kbtest::fixtureKeyFunctionList(), kbtest::fixtureUniqueNames()};
    // Declared after settings and names, so it is built once both members exist; the tests change
    // settings directly and KbKeyAssignment sees the changes.
    kb::KbKeyAssignment keys{settings, names};

    KeyModel() {
        kb::KbLayout layout;
        const auto matrix = kbtest::fixtureMatrix();
        // Positions are laid out row by row: position 45 is row 2, column 5.
        for (int p = 0; p < 160; ++p)
            layout.defaultCodes[p / 20][p % 20] = matrix[p];
        for (int fn = 0; fn < 12; ++fn)
            layout.factoryFn[fn] = 201 + fn;
        keys.setLayout(layout);
        keys.setLabels(kbtest::fixtureLabels());
        keys.computeFactoryMap();
        // The settings start equal to the factory map, so no key counts as changed.
        settings.keyMap = keys.factoryMap();
    }
    int indexOf(const std::string& label) const {
        const auto labels = kbtest::fixtureLabels();
        return static_cast<int>(std::find(labels.begin(), labels.end(), label) - labels.begin());
    }
    // nth is decremented only on a match, so nth 1 gives the second position that holds the code;
    // -1 when there are fewer.
    int positionOf(int code, int nth = 0) const {
        const auto matrix = kbtest::fixtureMatrix();
        for (int p = 0; p < 160; ++p)
            if (matrix[p] == code && nth-- == 0)
                return p;
        return -1;
    }
    int device(int position) const { return keys.deviceKeyMap()[position / 20][position % 20]; }
};

TEST(KbKeyAssignment, FactoryMapFollowsTheLabelsAndChangedFlagsCompareWithIt) {
    KeyModel m;
    EXPECT_EQ(m.keys.factoryMap()[m.indexOf("Enter")], 40);
    EXPECT_EQ(m.keys.factoryMap()[m.indexOf("G1")], 256);
    EXPECT_EQ(m.keys.factoryMap()[m.indexOf("Media 0")], 201);
    // A label with no function in the layout gets factory code 0.
    EXPECT_EQ(m.keys.factoryMap()[m.indexOf("Wheel")], 0);
    m.settings.keyMap[m.indexOf("A")] = 5;
    m.settings.keyMap[130] = 7; // beyond 123: not marked at start-up
    m.settings.scroll[0] = 2;
    m.keys.computeChangedFlags(kb::ChangedRule::StartUp);
    EXPECT_TRUE(m.keys.changedFlags()[m.indexOf("A")]);
    EXPECT_FALSE(m.keys.changedFlags()[130]);
    // Scroll entry 0 differing from the factory makes flag 124 count, so A and the scroll give a
    // count of 2.
    EXPECT_TRUE(m.keys.changedFlags()[124]);
    EXPECT_EQ(m.keys.changedCount(), 2);
    m.keys.computeChangedFlags(kb::ChangedRule::ProfileLoaded);
    EXPECT_TRUE(m.keys.changedFlags()[130]);
    // With keysMode 0 nothing counts as changed, whatever the settings hold.
    m.settings.keysMode = 0;
    m.keys.computeChangedFlags(kb::ChangedRule::ProfileLoaded);
    EXPECT_EQ(m.keys.changedCount(), 0);
}

TEST(KbKeyAssignment, DeviceKeyMapSendsEachKeysCodeToEveryMatchingPosition) {
    KeyModel m;
    const int enter = m.indexOf("Enter");
    m.keys.assignCode(enter, 4);
    m.settings.keyMap[m.indexOf("G1")] = 256; // named like the space bar in this language: 44
    m.settings.keyMap[m.indexOf("G2")] = 257; // a name the keyboard does not know: 255
    m.settings.keyMap[m.indexOf("B")] = 300;  // no code the keyboard takes: position unchanged
    m.keys.buildDeviceKeyMap();
    // Enter sits at two matrix positions, and both take its new code.
    EXPECT_EQ(m.device(m.positionOf(40, 0)), 4);
    EXPECT_EQ(m.device(m.positionOf(40, 1)), 4);
    EXPECT_EQ(m.device(m.positionOf(256)), 44);
    EXPECT_EQ(m.device(m.positionOf(257)), 255);
    EXPECT_EQ(m.device(m.positionOf(5)), 5);

    m.settings.keysMode = 0; // the factory codes go out whatever the key map holds
    m.settings.keyMap.fill(9);
    m.keys.buildDeviceKeyMap();
    EXPECT_EQ(m.device(m.positionOf(40, 0)), 40);
    EXPECT_EQ(m.device(m.positionOf(40, 1)), 40);
    EXPECT_EQ(m.device(m.positionOf(4)), 4);
}

// A language file may give two functions one name, and a picture two keys one label.
TEST(KbKeyAssignment, RepeatedNamesTakeTheLastMatchAndTheLowestCode) {
    std::vector<std::string> functions(125);
    functions[59] = "Same"; // code 4
    functions[79] = "Same"; // code 5
    const kb::KbKeyNames names(functions, {});
    kb::KbSettings settings;
    kb::KbKeyAssignment keys(settings, names);
    kb::KbLayout layout;
    layout.defaultCodes[0][3] = 4;
    layout.defaultCodes[2][7] = 5;
    keys.setLayout(layout);
    std::vector<std::string> labels(kb::kKeyCount);
    // Both labels match the function named twice, so both keys get the code of the last matching
    // position in row order.
    labels[10] = labels[20] = "Same";
    keys.setLabels(labels);

    keys.computeFactoryMap(); // the last position in row order
    EXPECT_EQ(keys.factoryMap()[10], 5);
    EXPECT_EQ(keys.factoryMap()[20], 5);

    settings.keysMode = 1;
    settings.keyMap[10] = 30;
    settings.keyMap[20] = 31;
    keys.buildDeviceKeyMap(); // the last key in index order
    EXPECT_EQ(keys.deviceKeyMap()[0][3], 31);
    EXPECT_EQ(keys.deviceKeyMap()[2][7], 31);

    // A name given to two functions resolves to the lower code, 4.
    EXPECT_EQ(names.codeFromName("Same"), 4);
    EXPECT_EQ(kb::KbKeyNames().codeFromName("F1"), 58); // fixed names need no language file
}

TEST(KbKeyAssignment, AssignmentOperationsSetCodeAndChangedFlag) {
    KeyModel m;
    const int a = m.indexOf("A");
    // B's code is 5 and A's factory code is 4, so A is marked changed; assigning A again clears
    // the mark.
    m.keys.assignByName(a, "B");
    EXPECT_EQ(m.settings.keyMap[a], 5);
    EXPECT_TRUE(m.keys.changedFlags()[a]);
    m.keys.assignByName(a, "A");
    EXPECT_FALSE(m.keys.changedFlags()[a]);
    m.keys.assignByName(a, "No such function");
    EXPECT_EQ(m.settings.keyMap[a], 255);
    // Restoring brings back the factory code and clears the flag. Disabling writes 255, the same
    // code an unknown name gets.
    m.keys.restoreDefault(a);
    EXPECT_EQ(m.settings.keyMap[a], 4);
    EXPECT_FALSE(m.keys.changedFlags()[a]);
    m.keys.disable(a);
    EXPECT_EQ(m.settings.keyMap[a], 255);
    EXPECT_TRUE(m.keys.changedFlags()[a]);
    m.keys.assignCode(a, 4);
    EXPECT_FALSE(m.keys.changedFlags()[a]);

    // Entry 125 maps to scroll[1], and value 1 there is not marked as changed. Entry 124 with
    // value 4 stores 7 in scroll[0] and is marked.
    m.keys.setScrollEntry(125, 1);
    EXPECT_EQ(m.settings.scroll[1], 1);
    EXPECT_FALSE(m.keys.changedFlags()[125]);
    m.keys.setScrollEntry(124, 4);
    EXPECT_EQ(m.settings.scroll[0], 7);
    EXPECT_TRUE(m.keys.changedFlags()[124]);

    // Three of these buttons set the three locks and one sets the mode indicator. Pressing 23
    // again clears altF4Lock, and after 26 the indicator is 0.
    for (int button : {23, 24, 25, 27})
        m.keys.pressLockButton(button);
    EXPECT_EQ(m.settings.altF4Lock + m.settings.winKeyLock + m.settings.allKeysLock, 3);
    EXPECT_EQ(m.settings.modeIndicator, 1);
    m.keys.pressLockButton(23);
    m.keys.pressLockButton(26);
    EXPECT_EQ(m.settings.altF4Lock, 0);
    EXPECT_EQ(m.settings.modeIndicator, 0);
}

TEST(KbKeyAssignment, MacroKeysTakeTheLowestFreeSlotAndStopAtTwenty) {
    KeyModel m;
    for (int key = 0; key < 20; ++key) {
        // Keys 0 to 19 take slots 0 to 19 in order. Key 19 stores group 19 % 3 = 1 and macro 19 %
        // 12 = 7.
        EXPECT_FALSE(m.keys.assignMacro(key, key % 3, key % 12, 3, 12)) << key;
        EXPECT_EQ(m.settings.keyMap[key], kb::macroSlotCode(key));
    }
    EXPECT_EQ(m.settings.macroSlots[19], (kb::MacroSlot{1, 7}));
    EXPECT_EQ(m.keys.macroKeyCount(), 20);
    const kb::KbWarning refused = m.keys.assignMacro(20, 0, 0, 3, 12);
    EXPECT_EQ(refused.text, " The number of macros has exceeded  !");
    // The refused key keeps its factory code.
    EXPECT_EQ(m.settings.keyMap[20], m.keys.factoryMap()[20]);
    // A key that holds a macro may take another: the lowest free slot is its own.
    EXPECT_FALSE(m.keys.assignMacro(7, 2, 2, 3, 12));
    EXPECT_EQ(m.settings.keyMap[7], kb::macroSlotCode(7));
    EXPECT_EQ(m.settings.macroSlots[7], (kb::MacroSlot{2, 2}));
    // Freeing slot 3 gives it to the next macro key; a macro outside the groups binds nothing.
    m.keys.restoreDefault(3);
    EXPECT_FALSE(m.keys.assignMacro(40, 9, 0, 3, 12));
    EXPECT_EQ(m.settings.keyMap[40], kb::macroSlotCode(3));
    // Slot 3 still holds the group 0, macro 3 that key 3 stored there.
    EXPECT_EQ(m.settings.macroSlots[3], (kb::MacroSlot{0, 3}));
    EXPECT_EQ(kb::macroSlotCode(10), 175);
    EXPECT_EQ(kb::macroSlotCode(11), 184);
}

TEST(KbKeyAssignment, FnRowMenusAndCaptions) {
    KeyModel m;
    std::vector<std::string> fnSel;
    for (int i = 0; i < 26; ++i)
        fnSel.push_back("Media " + std::to_string(i));
    fnSel[21] = "弹出";
    // Rows below 12 are not checked; row 12 offers entry 11, and rows 13 to 25 offer their own
    // number.
    EXPECT_EQ(kb::KbKeyAssignment::fnSelEntryOfRow(12), 11);
    EXPECT_EQ(kb::KbKeyAssignment::fnSelEntryOfRow(13), 13);
    EXPECT_EQ(kb::KbKeyAssignment::fnSelEntryOfRow(25), 25);
    // Fn key 3 is stored at index 2, and entry 21 is stored as 221.
    m.keys.selectFnKey(3);
    m.keys.chooseFnRow(21, fnSel); // row 21 offers entry 21
    EXPECT_EQ(m.settings.fnFunctions[2], 221);
    EXPECT_EQ(m.keys.fnKeyCaption(), "Fn+F3");
    EXPECT_EQ(m.keys.fnFunctionCaption(), "弹出");
    m.settings.keysMode = 0; // the factory function is shown
    EXPECT_EQ(m.keys.fnFunctionCaption(), "Media 2");
}

} // namespace
