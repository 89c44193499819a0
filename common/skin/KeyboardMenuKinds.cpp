/*
 * Holds the table of keyboard first-level popup kinds and the per-kind rules that CMenuDlg uses.
 * Each entry gives a kind's picture base, fixed width, row divisor, text placement and small-font
 * flag. keyboardMenuGeometry and keyboardMenuTexts read the table and the owner's
 * KeyboardMenuData. keyboardMenuClick checks the row against clickRange and kKeyboardPopupRows,
 * then changes the data and builds the outcome message for the owner. Kind 24 also names the
 * cascade types that KeyboardCascade serves.
 */
#include "common/skin/KeyboardMenuKinds.h"

#include "common/keys/TextTables.h"

#include <algorithm>
#include <array>

namespace skin {

namespace {

// A row divisor that means fixed 20-pixel rows instead of a share of the mask's height.
constexpr int kFixedRows = -1;

// Fields per entry: kind, picture base, fixed width (0 takes the mask's width), row divisor (0
// divides by the item count) and placement, plus whether the small font is used.
const std::array<KeyboardKind, 22> kKinds = {{
    {0, "menu", 0, 12, TextPlace::Centre, false},
    {1, "menu", 179, 12, TextPlace::Centre, false},
    {2, "menu", 179, 26, TextPlace::Centre, true},
    {3, "menu1", 0, 12, TextPlace::Left2, false},
    {4, "menu1", 0, 12, TextPlace::Left2, false},
    {5, "menu1", 0, 12, TextPlace::Left2, false},
    {6, "menu1", 0, 18, TextPlace::Left2, false},
    {7, "menu1", 0, 12, TextPlace::Left2, false},
    {8, "menu1", 0, 12, TextPlace::Left2, false},
    {9, "menu1", 0, 12, TextPlace::Left2, false},
    {10, "more", 0, 3, TextPlace::Left2, false},
    {11, "menu3", 0, 0, TextPlace::CentreLess16, false},
    {12, "menu2", 0, 0, TextPlace::CentreLess8, false},
    {13, "menu3", 0, 0, TextPlace::Left5, false},
    {14, "menu3", 0, 13, TextPlace::CentreLess8, false},
    {15, "menu3", 0, 13, TextPlace::Swatches, false},
    {16, "Kbshow", 0, 1, TextPlace::KeyInfo, false},
    {17, "menu1", 0, 12, TextPlace::Left2, false},
    {21, "MacMenu/MacG", 0, kFixedRows, TextPlace::Centre, false},
    {22, "MacMenu/MacR", 0, kFixedRows, TextPlace::Centre, false},
    {23, "MacMenu/MacG", 103, kFixedRows, TextPlace::Centre, false},
    {24, "MacMenu/Insert", 0, kFixedRows, TextPlace::Centre, false},
}};

// Returned for a kind not in the table.
const KeyboardKind kUnknown{};

std::string uniqueName(const KeyboardMenuData& data, int entry) {
    return data.texts ? data.texts->text(keys::TextList::UniqueName, entry) : std::string();
}

std::vector<std::string> uniqueNames(const KeyboardMenuData& data, std::initializer_list<int> entries) {
    std::vector<std::string> texts;
    for (const int entry : entries)
        texts.push_back(uniqueName(data, entry));
    return texts;
}

std::vector<std::string> uniqueRange(const KeyboardMenuData& data, int first, int last) {
    std::vector<std::string> texts;
    for (int entry = first; entry <= last; ++entry)
        texts.push_back(uniqueName(data, entry));
    return texts;
}

// Kinds 2 and 6 show the function names without name 12: row r shows name r - 1 up to row 12
// and name r from row 13 on, and a click stores the same number.
int functionEntryForRow(int row) { return row <= 12 ? row - 1 : row; }

// Row r shows name functionEntryForRow(r), so row 12 shows 11 and row 13 shows 13.
std::vector<std::string> functionNames(const KeyboardMenuData& data, int rows) {
    std::vector<std::string> texts;
    for (int row = 1; row <= rows; ++row)
        texts.push_back(uniqueName(data, functionEntryForRow(row)));
    return texts;
}

// Rows shown, separate from the rows a click accepts. Data-driven counts may be zero or negative,
// for example kind 14 with fewer than five items; the geometry clamps them to zero.
int visibleRows(int kind, const KeyboardMenuData& data) {
    switch (kind) {
    case 0: return data.profileCount;
    case 1: return 12;
    case 2: return 25;
    case 3: return data.macroCount;
    case 4: return data.ownerCount;
    case 5: case 7: case 22: case 23: return 2;
    case 6: return 17;
    case 8: case 21: case 24: return 7;
    case 9: return 5;
    case 10: return 3;
    case 11: case 12: return data.itemCount;
    case 13: return data.secondCount;
    case 14: return data.itemCount - 5;
    case 15: case 17: return 8;
    case 16: return 1;
    default: return 0;
    }
}

ui::WindowMessage message(uint32_t number, uintptr_t wParam = 0, intptr_t lParam = 0) {
    return ui::WindowMessage{number, wParam, lParam, {}};
}

PopupOutcome storeAndSend(KeyboardMenuData& data, int value, uint32_t number) {
    data.stored = value;
    // The message carries no parameters; the owner reads data.stored.
    return PopupOutcome::closeWith({message(number)});
}

PopupOutcome chooseProfile(int row, KeyboardMenuData& data) {
    // Clicking the current profile only closes the popup. Otherwise wParam carries the previous
    // profile: from profile 2, clicking row 4 sets the current profile to 4 and sends 2.
    if (row == data.currentProfile)
        return PopupOutcome::closeWith();
    const int left = data.currentProfile;
    data.currentProfile = row;
    return PopupOutcome::closeWith({message(popupmsg::ProfileChosen, static_cast<uintptr_t>(left))});
}

PopupOutcome chooseSelection(int row, KeyboardMenuData& data) {
    PopupOutcome outcome = PopupOutcome::closeWith();
    // The owner is repainted only when the selection changes.
    if (row - 1 != data.selection) {
        data.selection = row - 1;
        outcome.repaintOwner = true;
    }
    return outcome;
}

PopupOutcome chooseMacroGroup(int row, KeyboardMenuData& data) {
    // currentMacro counts from 0, so row 1 matches 0.
    if (row == data.currentMacro + 1)
        return PopupOutcome::closeWith();
    data.currentMacro = row - 1;
    return storeAndSend(data, row - 1, popupmsg::MacroGroupChosen);
}

// The LED effect menu: its seven rows are the effects 1, 2, 4, 5, 6, 7 and 8 (there is no row
// for effect 3). In the owner's other modes the rows are no effect numbers at all, so a click
// there only closes the menu and changes nothing.
PopupOutcome chooseLedEffect(int row, KeyboardMenuData& data) {
    static constexpr int kEffects[] = {1, 2, 4, 5, 6, 7, 8};
    if (data.lightingMode != 0)
        return PopupOutcome::closeWith();
    // A row past the seven effects does nothing and the popup stays open.
    if (row > 7)
        return PopupOutcome::none();
    // Row 3 picks effect 4, row 7 effect 8.
    const int effect = kEffects[row - 1];
    data.lightingEntry = effect;
    return PopupOutcome::closeWith({message(popupmsg::LedEffectChosen, static_cast<uintptr_t>(effect))});
}

PopupOutcome macroMenuChoice(int kind, intptr_t lParam) {
    return PopupOutcome::closeWith(
        {message(popupmsg::MacroMenuChoice, static_cast<uintptr_t>(kind), lParam)});
}

PopupOutcome insertMenuClick(int row) {
    // Rows 1 to 3 open the cascade on hover, so a click there does nothing.
    if (row <= 3)
        return PopupOutcome::none(); // these rows open the cascade; a click does nothing
    // Rows 4 to 7 send lParam 244 to 247 with wParam 24; lower rows close with no message.
    if (row <= 7)
        return macroMenuChoice(24, 240 + row);
    return PopupOutcome::closeWith();
}

// The highest row a click acts on; a click below it does nothing and the popup stays open.
int clickRange(int kind, const KeyboardMenuData& data) {
    switch (kind) {
    case 0: return data.profileCount;
    case 1: return 12;
    case 2: case 24: return kKeyboardPopupRows;
    case 3: return data.macroCount;
    case 4: return data.ownerCount;
    case 5: return 4;
    case 6: return 18;
    case 7: case 22: case 23: return 2;
    case 8: case 21: return 7;
    case 9: return 5;
    case 10: return 3;
    case 11: case 12: return data.itemCount;
    case 13: return data.secondCount;
    // For kind 14 clicks reach two rows fewer than the item count, while visibleRows shows five
    // fewer.
    case 14: return data.itemCount - 2;
    case 15: case 17: return 8;
    default: return 0;
    }
}

PopupOutcome toggleRow(int row, KeyboardMenuData& data) {
    // The flags grow to the item count first, so any row the click range allows can be indexed.
    if (data.flags.size() < static_cast<size_t>(data.itemCount))
        data.flags.resize(static_cast<size_t>(data.itemCount), false);
    data.flags[static_cast<size_t>(row - 1)] = !data.flags[static_cast<size_t>(row - 1)];
    return PopupOutcome{true, false, false, {}}; // the checklist stays open
}

PopupOutcome storeAndRepaint(int row, KeyboardMenuData& data) {
    // Stores the zero-based row and repaints the owner, with no message.
    data.stored = row - 1;
    PopupOutcome outcome = PopupOutcome::closeWith();
    outcome.repaintOwner = true;
    return outcome;
}

PopupOutcome chooseLedColour(int row, KeyboardMenuData& data) {
    data.lightingEntry = row - 1;
    // wParam carries the zero-based row.
    return PopupOutcome::closeWith({message(popupmsg::LedColourChosen, static_cast<uintptr_t>(row - 1))});
}

} // namespace

const KeyboardKind& keyboardKind(int kind) {
    // A linear search; kinds 18 to 20 are not in the table and get kUnknown.
    for (const KeyboardKind& entry : kKinds) {
        if (entry.kind == kind)
            return entry;
    }
    return kUnknown;
}

bool isKeyboardKind(int kind) { return keyboardKind(kind).kind >= 0; }

std::vector<int> keyboardKinds() {
    std::vector<int> kinds;
    // In table order, from 0 to 24.
    for (const KeyboardKind& entry : kKinds)
        kinds.push_back(entry.kind);
    return kinds;
}

PopupPictures keyboardKindPictures(int kind) {
    const std::string base = keyboardKind(kind).picture;
    // Kind 16 has only a mask and one picture; the empty names make CMenuDlg reuse the normal
    // picture.
    if (kind == 16)
        return {"Kbshow_mask.jpg", "Kbshow.jpg", "", ""};
    return {base + "_mask.jpg", base + "_normal.jpg", base + "_over.jpg", base + "_down.jpg"};
}

PopupGeometry keyboardMenuGeometry(int kind, QSize mask, const KeyboardMenuData& data) {
    const KeyboardKind& info = keyboardKind(kind);
    PopupGeometry geometry;
    // Kind 1 with a 240-pixel mask gets width 179 and 20-pixel rows (240 / 12), 12 rows and 240
    // pixels visible. Kind 11 with four items and an 80-pixel mask gets 20-pixel rows; with no
    // items, zero.
    geometry.width = info.fixedWidth > 0 ? info.fixedWidth : mask.width();
    if (info.rowDivisor == kFixedRows)
        geometry.rowHeight = 20;
    else if (info.rowDivisor > 0)
        geometry.rowHeight = mask.height() / info.rowDivisor;
    else
        geometry.rowHeight = data.itemCount > 0 ? mask.height() / data.itemCount : 0;
    geometry.visibleRows = std::max(0, visibleRows(kind, data));
    geometry.visibleHeight = geometry.rowHeight * geometry.visibleRows;
    return geometry;
}

std::vector<std::string> keyboardMenuTexts(int kind, const KeyboardMenuData& data) {
    switch (kind) {
    case 2: return functionNames(data, 25);
    case 5: {
        // The special keys menu lists the last two entries of its six-entry list, the ones its
        // rows store (row r stores entry r + 3).
        std::vector<std::string> shown;
        // Reads entries 4 and 5 when the owner's list is long enough; a shorter list gives fewer
        // rows.
        for (size_t entry = 4; entry < data.rows.size() && entry < 6; ++entry)
            shown.push_back(data.rows[entry]);
        return shown;
    }
    case 6: return functionNames(data, 17);
    case 9: return uniqueNames(data, {57, 58, 59, 56, 70});
    case 10: return uniqueNames(data, {57, 58, 59});
    case 13: return data.secondRows;
    case 14:
        if (data.lightingMode == 0)
            return uniqueNames(data, {31, 32, 34, 35, 36, 37, 38});
        if (data.lightingMode == 3)
            return uniqueNames(data, {31, 32, 34});
        return {};
    // The colour menu's rows are painted as swatches, so it has no texts.
    case 15: return {};
    case 16: return {data.keyInfo};
    case 17: return uniqueRange(data, 98, 105);
    case 21: return uniqueRange(data, 91, 97);
    case 22: return uniqueNames(data, {85, 70});
    case 23: return uniqueNames(data, {60, 86});
    case 24: return uniqueNames(data, {65, 66, 67, 64, 68, 69, 70});
    // Kinds not listed here show the owner's rows as given.
    default: return data.rows;
    }
}

PopupOutcome keyboardMenuClick(int kind, int row, KeyboardMenuData& data) {
    // The row must lie from 1 to the smaller of the kind's click range and the popup row limit;
    // otherwise nothing happens and the popup stays open.
    if (row < 1 || row > std::min(clickRange(kind, data), kKeyboardPopupRows))
        return PopupOutcome::none();
    const auto send = [](uint32_t number, int wParam) {
        return PopupOutcome::closeWith({message(number, static_cast<uintptr_t>(wParam))});
    };
    switch (kind) {
    case 0: return chooseProfile(row, data);
    case 1: case 4: return chooseSelection(row, data);
    case 2: return storeAndSend(data, functionEntryForRow(row), popupmsg::FnFunctionChosen);
    case 3: return chooseMacroGroup(row, data);
    case 5: return storeAndSend(data, row + 3, popupmsg::KeyFunctionChosen);
    case 6: return storeAndSend(data, functionEntryForRow(row), popupmsg::KeyFunctionChosen);
    case 7: case 8: return storeAndSend(data, row - 1, popupmsg::KeyFunctionChosen);
    // The file menu sends wParam 9 and the clicked row as lParam, storing nothing.
    case 9: return PopupOutcome::closeWith({message(popupmsg::FileCommand, 9, row)});
    case 10: return storeAndSend(data, row - 1, popupmsg::MacroFileCommand);
    case 11: return storeAndSend(data, row - 1, popupmsg::ModeChosen);
    case 12: return toggleRow(row, data);
    case 13: return storeAndRepaint(row, data);
    case 14: return chooseLedEffect(row, data);
    case 15: return chooseLedColour(row, data);
    case 17: return send(popupmsg::ScrollChosen, row - 1);
    case 21: case 22: case 23: return macroMenuChoice(kind, row);
    case 24: return insertMenuClick(row);
    default: return PopupOutcome::none(); // kind 16 shows a text and has no action
    }
}

int keyboardCascadeType(int kind, int hoverRow) {
    // Only kind 24's first three rows open a cascade, types 241 to 243; every other row gives 0,
    // meaning none.
    if (kind == 24 && hoverRow >= 1 && hoverRow <= 3)
        return 240 + hoverRow;
    return 0;
}

} // namespace skin
