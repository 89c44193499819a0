/*
 * Checks the click and layout rules of the skin popups without creating any widgets. The rules
 * cover which row a point falls in, each keyboard and mouse menu kind's geometry, and what a click
 * on a row does: what it stores in the menu data, which messages it yields and whether the popup
 * closes. Each test fills a KeyboardMenuData or MouseMenuData, calls functions such as
 * keyboardMenuClick, mouseCascadeFor or macroSelectClick, and compares the returned PopupOutcome,
 * PopupGeometry or MouseCascade, and the changed data, against tabled cases. Rows are numbered
 * from 1, and 255 comes back for any point outside the rows.
 */
#include "common/skin/KeyboardCascade.h"
#include "common/skin/KeyboardMenuKinds.h"
#include "common/skin/MouseMenuKinds.h"

#include <gtest/gtest.h>

#include <set>

using namespace skin;

namespace {

// Returns the outcome's message only when there is exactly one. Asserting that the result is
// non-null therefore checks both that a message was sent and that no second one came with it.
const ui::WindowMessage* only(const PopupOutcome& outcome) {
    return outcome.messages.size() == 1 ? &outcome.messages[0] : nullptr;
}

} // namespace

TEST(PopupRows, RowBandsAndTheAreaBelowTheLastRow) {
    struct Case {
        QPoint point;
        int lastRow;
        int row;
    };
    // The rows are 20 pixels high in a 100-pixel-wide popup. y 19 is still row 1 and y 20 starts
    // row 2. y 519 is row 26, and y 520 would be row 27, past the last row, so it reads as 255.
    // With 12 rows the same happens at y 240.
    const Case cases[] = {
        {{0, 0}, 26, 1},     {{99, 19}, 26, 1},  {{50, 20}, 26, 2},  {{50, 519}, 26, 26},
        {{50, 520}, 26, 255}, // below row 26: the free area
        {{50, 240}, 12, 255}, // below the mouse's twelfth row
        {{100, 5}, 26, 255},  // right edge is outside
        {{-1, 5}, 26, 255},   {{50, -1}, 26, 255},
    };
    for (const Case& c : cases)
        EXPECT_EQ(popupRowAt(c.point, 100, 20, c.lastRow), c.row)
            << c.point.x() << "," << c.point.y() << " last " << c.lastRow;
    // A zero row height cannot split the popup into rows, so every point counts as outside.
    EXPECT_EQ(popupRowAt({5, 5}, 100, 0, 26), 255) << "no rows without a row height";
}

TEST(KeyboardKinds, GeometryFollowsEachKindsRule) {
    KeyboardMenuData data;
    data.profileCount = 3;
    data.macroCount = 5;
    data.ownerCount = 4;
    data.itemCount = 8;
    data.secondCount = 3;
    struct Case {
        int kind;
        QSize mask;
        PopupGeometry expected;
    };
    // With profileCount 3, the profile menu (kind 0) gets three 30-pixel rows, 90 pixels in all.
    // Kind 16 gets one row that fills its whole 110-pixel mask.
    const Case cases[] = {
        {0, {150, 360}, {150, 30, 90, 3}},   {1, {150, 360}, {179, 30, 360, 12}},
        {2, {150, 364}, {179, 14, 350, 25}}, {3, {150, 360}, {150, 30, 150, 5}},
        {6, {150, 360}, {150, 20, 340, 17}}, {10, {150, 90}, {150, 30, 90, 3}},
        {11, {170, 240}, {170, 30, 240, 8}}, {13, {170, 240}, {170, 30, 90, 3}},
        {14, {170, 312}, {170, 24, 72, 3}},  {15, {170, 312}, {170, 24, 192, 8}},
        {16, {110, 110}, {110, 110, 110, 1}}, {21, {120, 140}, {120, 20, 140, 7}},
        {23, {120, 140}, {103, 20, 40, 2}},  {24, {140, 140}, {140, 20, 140, 7}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(keyboardMenuGeometry(c.kind, c.mask, data), c.expected) << "kind " << c.kind;
    // With no items, kind 12 gets a zero row height, and popupRowAt treats that as no rows at all.
    data.itemCount = 0;
    EXPECT_EQ(keyboardMenuGeometry(12, {170, 240}, data).rowHeight, 0) << "an empty list has no rows";
}

TEST(KeyboardKinds, FunctionMenuSkipsNameTwelve) {
    KeyboardMenuData data;
    std::set<int> storedValues;
    // Each of the 26 rows must send exactly one message and close the menu.
    for (int row = 1; row <= 26; ++row) {
        const PopupOutcome outcome = keyboardMenuClick(2, row, data);
        ASSERT_TRUE(outcome.acted && outcome.close) << "row " << row;
        ASSERT_NE(only(outcome), nullptr);
        EXPECT_EQ(only(outcome)->message, 0x83EAu);
        // Row 12 stores 11 and row 13 stores 13, so the value 12 is skipped. The set collects
        // every stored value to prove that no row stores it.
        storedValues.insert(data.stored);
        if (row == 12) {
            EXPECT_EQ(data.stored, 11);
        }
        if (row == 13) {
            EXPECT_EQ(data.stored, 13);
        }
    }
    EXPECT_EQ(storedValues.count(12), 0u);
}

// The special keys menu (list A of the key settings dialog) shows the two rows it stores.
TEST(KeyboardKinds, SpecialKeysMenuShowsTheEntriesItsRowsStore) {
    KeyboardMenuData data;
    // Six entries are stored but kind 5 shows only two of them. For each clicked row, the stored
    // index must pick the same entry that the row displays.
    data.rows = {"yen", "euro", "000", "00", "Media key", "Fn"};
    const std::vector<std::string> shown = keyboardMenuTexts(5, data);
    ASSERT_EQ(shown.size(), 2u);
    for (int row = 1; row <= 2; ++row) {
        ASSERT_TRUE(keyboardMenuClick(5, row, data).close) << "row " << row;
        EXPECT_EQ(shown[static_cast<size_t>(row - 1)], data.rows[static_cast<size_t>(data.stored)])
            << "row " << row << " shows one entry and stores another";
    }
}

TEST(KeyboardKinds, ProfileMenuSendsOnlyForAnotherProfile) {
    KeyboardMenuData data;
    data.profileCount = 3;
    data.currentProfile = 2;
    // Clicking the profile that is already current closes the menu without a message. Here the row
    // number is the profile number, as row 3 makes currentProfile 3.
    PopupOutcome same = keyboardMenuClick(0, 2, data);
    EXPECT_TRUE(same.close);
    EXPECT_TRUE(same.messages.empty());
    PopupOutcome other = keyboardMenuClick(0, 3, data);
    ASSERT_NE(only(other), nullptr);
    EXPECT_EQ(only(other)->message, 0x83E9u);
    EXPECT_EQ(only(other)->wParam, 2u) << "wParam names the profile being left";
    EXPECT_EQ(data.currentProfile, 3);
    // Only three profiles exist, so row 4 neither acts nor closes.
    PopupOutcome beyond = keyboardMenuClick(0, 4, data);
    EXPECT_FALSE(beyond.acted);
    EXPECT_FALSE(beyond.close) << "a row past the profiles leaves the popup open";
}

TEST(KeyboardKinds, ChecklistTogglesAndStaysOpen) {
    KeyboardMenuData data;
    data.itemCount = 4;
    // Three clicks on row 2 toggle flags[1] an odd number of times, which leaves it set. Each
    // click stays open and sends nothing.
    for (int click = 0; click < 3; ++click) {
        const PopupOutcome outcome = keyboardMenuClick(12, 2, data);
        EXPECT_TRUE(outcome.acted);
        EXPECT_FALSE(outcome.close);
        EXPECT_TRUE(outcome.messages.empty());
    }
    EXPECT_EQ(data.flags, (std::vector<bool>{false, true, false, false}));
    keyboardMenuClick(12, 4, data);
    EXPECT_TRUE(data.flags[3]);
    // The flags are sized by itemCount 4, so row 5 lies past the items and is ignored.
    EXPECT_FALSE(keyboardMenuClick(12, 5, data).acted);
}

TEST(KeyboardKinds, ClickResultsAndRanges) {
    struct Case {
        int kind;
        int row;
        bool acted;
        bool close;
        uint32_t message; // 0: none
        uintptr_t wParam;
        intptr_t lParam;
        int stored; // -99: not checked
    };
    // The cases include row 255, the area outside the rows, and row 254 as rows that must do
    // nothing. For kind 24, rows 4 and 7 send lParam 244 and 247. Row 2 of kind 24 neither acts
    // nor closes, since it opens a cascade.
    const Case cases[] = {
        {5, 1, true, true, 0x83EB, 0, 0, 4},    {5, 5, false, false, 0, 0, 0, -99},
        {6, 13, true, true, 0x83EB, 0, 0, 13},  {7, 2, true, true, 0x83EB, 0, 0, 1},
        {8, 7, true, true, 0x83EB, 0, 0, 6},    {9, 4, true, true, 0x83EC, 9, 4, -99},
        {10, 3, true, true, 0x83ED, 0, 0, 2},   {11, 8, true, true, 0x83F1, 0, 0, 7},
        {15, 1, true, true, 0x83EF, 0, 0, -99}, {16, 1, false, false, 0, 0, 0, -99},
        {17, 8, true, true, 0x83F2, 7, 0, -99}, {21, 7, true, true, 2026, 21, 7, -99},
        {22, 2, true, true, 2026, 22, 2, -99},  {23, 1, true, true, 2026, 23, 1, -99},
        {24, 2, false, false, 0, 0, 0, -99},    {24, 4, true, true, 2026, 24, 244, -99},
        {24, 7, true, true, 2026, 24, 247, -99}, {24, 9, true, true, 0, 0, 0, -99},
        {3, 255, false, false, 0, 0, 0, -99},   {1, 254, false, false, 0, 0, 0, -99},
    };
    for (const Case& c : cases) {
        // A fresh data object for each case keeps one case's stored value from leaking into the
        // next. stored is preset to -99 so that cases which skip that check can be told apart.
        // itemCount 8 and macroCount 4 set the ranges that the cases probe.
        KeyboardMenuData data;
        data.itemCount = 8;
        data.stored = -99;
        data.macroCount = 4;
        const PopupOutcome outcome = keyboardMenuClick(c.kind, c.row, data);
        const std::string name = "kind " + std::to_string(c.kind) + " row " + std::to_string(c.row);
        EXPECT_EQ(outcome.acted, c.acted) << name;
        EXPECT_EQ(outcome.close, c.close) << name;
        if (c.message == 0) {
            EXPECT_TRUE(outcome.messages.empty()) << name;
        } else {
            ASSERT_NE(only(outcome), nullptr) << name;
            EXPECT_EQ(only(outcome)->message, c.message) << name;
            EXPECT_EQ(only(outcome)->wParam, c.wParam) << name;
            EXPECT_EQ(only(outcome)->lParam, c.lParam) << name;
        }
        if (c.stored != -99) {
            EXPECT_EQ(data.stored, c.stored) << name;
        }
    }
}

TEST(KeyboardKinds, LedEffectMenuHasNoEffectThree) {
    KeyboardMenuData data;
    data.itemCount = 12;
    std::vector<int> effects;
    // Rows 1 to 7 map to effects 1, 2, 4, 5, 6, 7 and 8, skipping effect 3. The chosen effect is
    // both sent as wParam and stored in lightingEntry.
    for (int row = 1; row <= 7; ++row) {
        const PopupOutcome outcome = keyboardMenuClick(14, row, data);
        ASSERT_NE(only(outcome), nullptr);
        EXPECT_EQ(only(outcome)->message, 0x83EEu);
        effects.push_back(static_cast<int>(only(outcome)->wParam));
        EXPECT_EQ(data.lightingEntry, effects.back());
    }
    EXPECT_EQ(effects, (std::vector<int>{1, 2, 4, 5, 6, 7, 8}));
    // In the short list the rows are no effects: a click closes and changes nothing.
    data.lightingMode = 3;
    // lightingEntry is preset to 5, so finding it unchanged proves the click stored nothing.
    data.lightingEntry = 5;
    const PopupOutcome outcome = keyboardMenuClick(14, 1, data);
    EXPECT_TRUE(outcome.close);
    EXPECT_TRUE(outcome.messages.empty());
    EXPECT_EQ(data.lightingEntry, 5);
}

TEST(KeyboardCascade, InsertResults) {
    struct Case {
        int type;
        int row;
        intptr_t lParam; // 0: no action
    };
    // Type 241 rows 1-6 give 441-446, and type 242 continues at 447-452. Type 243 gives 347-350
    // for its four rows. Row 5 of 243 and row 7 of 241 lie past their lists.
    const Case cases[] = {{241, 1, 441}, {241, 6, 446}, {242, 1, 447}, {242, 6, 452},
                          {243, 1, 347}, {243, 4, 350}, {243, 5, 0},   {241, 7, 0}};
    for (const Case& c : cases) {
        const PopupOutcome outcome = keyboardCascadeClick(c.type, c.row);
        if (c.lParam == 0) {
            EXPECT_FALSE(outcome.acted) << c.type << "/" << c.row;
            continue;
        }
        ASSERT_NE(only(outcome), nullptr);
        EXPECT_EQ(only(outcome)->message, 2026u);
        EXPECT_EQ(only(outcome)->wParam, 24u);
        EXPECT_EQ(only(outcome)->lParam, c.lParam) << c.type << "/" << c.row;
    }
    // Row 3 of kind 24 opens cascade 243, and row 4 opens none, which shows as type 0.
    EXPECT_EQ(keyboardCascadeType(24, 3), 243);
    EXPECT_EQ(keyboardCascadeType(24, 4), 0);
}

TEST(MouseKinds, FunctionMenuStoresAndKeepsAPrimaryButton) {
    MouseMenuData data;
    data.codes = {1, 2, 3};
    data.current = 0;
    // Button 0 held code 1. Once it takes code 4, button 1 is given code 1 in its place, so some
    // button still has it.
    PopupOutcome outcome = mouseMenuClick(0, 4, data);
    EXPECT_TRUE(outcome.close);
    EXPECT_EQ(data.codes, (std::vector<int>{4, 1, 3})) << "the next button becomes primary";
    data.current = 2;
    data.codes = {2, 3, 1};
    mouseMenuClick(0, 5, data);
    EXPECT_EQ(data.codes, (std::vector<int>{2, 3, 1})) << "the last button takes code 1 back";
    // Rows 7 to 12 and the outside row 255 do not act on a click.
    for (const int row : {7, 8, 9, 10, 11, 12, 255})
        EXPECT_FALSE(mouseMenuClick(0, row, data).acted) << row;
}

TEST(MouseKinds, MessagesOfTheMacroPageMenus) {
    MouseMenuData data;
    struct Case {
        int kind;
        int row;
        uintptr_t wParam;
        intptr_t lParam;
        uint32_t message;
    };
    // Kinds 3 and 10 send 2025 with wParam 0 and 1, and kinds 11 to 14 send 2026 with the kind as
    // wParam. The lParam is the row, except for kind 14, where row 5 gives 145.
    const Case cases[] = {{3, 2, 0, 2, 2025},   {10, 5, 1, 5, 2025},   {11, 7, 11, 7, 2026},
                          {12, 2, 12, 2, 2026}, {13, 1, 13, 1, 2026}, {14, 5, 14, 145, 2026}};
    for (const Case& c : cases) {
        const PopupOutcome outcome = mouseMenuClick(c.kind, c.row, data);
        ASSERT_NE(only(outcome), nullptr) << c.kind;
        EXPECT_EQ(only(outcome)->message, c.message) << c.kind;
        EXPECT_EQ(only(outcome)->wParam, c.wParam) << c.kind;
        EXPECT_EQ(only(outcome)->lParam, c.lParam) << c.kind;
    }
    EXPECT_EQ(data.stored, 2);
    EXPECT_FALSE(mouseMenuClick(14, 3, data).acted) << "rows 1-4 of kind 14 open cascades";
    EXPECT_EQ(mouseMenuGeometry(14, {150, 100}), (PopupGeometry{150, 20, 100, 5}))
        << "the fifth row of the event menu, modify value, shows and can be chosen";
    // The function menu is 281 pixels high for a 280-pixel mask split into ten 28-pixel rows.
    EXPECT_EQ(mouseMenuGeometry(0, {200, 280}), (PopupGeometry{200, 28, 281, 10}));
}

TEST(MouseCascades, PlacementAndRowsOfTheFunctionCascades) {
    const MouseCascade groups = mouseCascadeFor(0, 9, 3);
    EXPECT_EQ(groups.type, 1);
    EXPECT_EQ(groups.rowOffset, 7) << "8 - 3 / 2";
    // Three groups of 30-pixel rows give a 90-pixel cascade.
    EXPECT_EQ(mouseCascadeGeometry(groups, {200, 180}, 3), (PopupGeometry{200, 30, 90, 3}));
    // Rows 7, 8 and 10 open other cascades with their own offsets. Row 6 opens none, which shows
    // as type -1.
    EXPECT_EQ(mouseCascadeFor(0, 7, 3).rowOffset, 5);
    EXPECT_EQ(mouseCascadeFor(0, 8, 3).rowOffset, 0);
    EXPECT_EQ(mouseCascadeFor(0, 10, 3).rowOffset, 2);
    EXPECT_EQ(mouseCascadeFor(0, 6, 3).type, -1);
    // Row 3 of kind 14 opens type 143, which is 140 plus the row.
    EXPECT_EQ(mouseCascadeFor(14, 3, 3).type, 143);
    EXPECT_EQ(mouseCascadeFor(14, 3, 3).rowOffset, 2);
    // With zero groups, the cascade from row 8 still shows ten rows, so its row count does not
    // come from the group count.
    EXPECT_EQ(mouseCascadeGeometry(mouseCascadeFor(0, 8, 0), {200, 180}, 0).visibleRows, 10);
}

TEST(MouseCascades, CodesStoredByTheCascades) {
    MouseMenuData data;
    data.codes = {1, 2};
    data.current = 1;
    // With current set to 1, every cascade click writes codes[1], which is read after each click.
    data.groups = {{"a", {}}, {"b", {}}, {"c", {}}};
    const MouseCascade fromRow7 = mouseCascadeFor(0, 7, 3);
    std::vector<int> codes;
    // Rows 1 to 5 of the row-7 cascade store 11, 12, 13, 15 and 16, skipping 14. Row 6 is past its
    // list.
    for (int row = 1; row <= 5; ++row) {
        mouseCascadeClick(fromRow7, row, data);
        codes.push_back(data.codes[1]);
    }
    EXPECT_EQ(codes, (std::vector<int>{11, 12, 13, 15, 16})) << "no row stores 14";
    EXPECT_FALSE(mouseCascadeClick(fromRow7, 6, data).acted);
    // Each cascade maps its rows to its own codes. Row 10 of the row-8 cascade stores 30, row 8 of
    // the row-10 cascade stores 38, and row 2 of the group cascade stores 42.
    mouseCascadeClick(mouseCascadeFor(0, 8, 3), 10, data);
    EXPECT_EQ(data.codes[1], 30);
    mouseCascadeClick(mouseCascadeFor(0, 10, 3), 8, data);
    EXPECT_EQ(data.codes[1], 38);
    mouseCascadeClick(mouseCascadeFor(0, 9, 3), 2, data);
    EXPECT_EQ(data.codes[1], 42);
}

TEST(MouseCascades, MouseButtonCascadeResults) {
    MouseMenuData data;
    const auto result = [&](int type, int row) {
        // The cascade is built by hand from a button type, so these cases do not go through
        // mouseCascadeFor. Every result is one message with wParam 14.
        const PopupOutcome outcome = mouseCascadeClick({type, 1, 0}, row, data);
        EXPECT_EQ(outcome.messages.size(), 1u);
        EXPECT_EQ(outcome.messages.at(0).wParam, 14u);
        return outcome.messages.at(0).lParam;
    };
    EXPECT_EQ(result(141, 3), 345) << "middle button down";
    EXPECT_EQ(result(141, 5), 343) << "right button down";
    // Within type 141 the values do not follow row order: row 1 gives 341, row 5 gives 343 and row
    // 3 gives 345.
    EXPECT_EQ(result(141, 1), 341);
    EXPECT_EQ(result(142, 6), 350);
    EXPECT_EQ(result(143, 1), 247);
    EXPECT_EQ(result(143, 2), 248);
    EXPECT_EQ(result(144, 2), 250);
}

TEST(MouseCascades, MacroListOfGroupTwo) {
    MouseMenuData data;
    data.codes = {1, 2, 3};
    data.current = 2;
    data.groups = {{"g1", {"x"}}, {"g2", {"first", "second", "third"}}};
    // Group 2's macros store codes from 512 upward, so row 1 stores 512 and row 3 stores 514. Each
    // click also copies the macro's name into buttonNames for the current button.
    macroSelectClick(2, 1, data);
    EXPECT_EQ(data.codes[2], 512);
    EXPECT_EQ(data.buttonNames[2], "first");
    macroSelectClick(2, 3, data);
    EXPECT_EQ(data.codes[2], 514);
    EXPECT_EQ(data.buttonNames[2], "third");
    EXPECT_FALSE(macroSelectClick(2, 4, data).acted);
    EXPECT_FALSE(macroSelectClick(3, 1, data).acted) << "no group 3";
    // Both offsets match group - 1 - count / 2 in integer division: 2 - 1 - 1 = 0, and 1 - 1 - 3 =
    // -3, a negative offset.
    EXPECT_EQ(macroSelectRowOffset(2, 3), 0);
    EXPECT_EQ(macroSelectRowOffset(1, 6), -3) << "opens above the group list's top";
}
