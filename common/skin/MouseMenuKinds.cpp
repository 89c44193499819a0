/*
 * Decides the picture, geometry, row texts and click result for each kind of the mouse's
 * first-level popup, and for the cascades and macro lists it opens. Clicks that choose a function
 * store a code through assignMouseFunction and ask the owner to repaint. Clicks in the macro menus
 * instead close with a MouseMenuChoice or MacroMenuChoice message that carries the kind or source
 * and a choice number. The caller passes the hovered row to mouseCascadeFor and then uses the
 * returned MouseCascade for that cascade's picture, geometry, texts and clicks. All state lives in
 * the caller's MouseMenuData.
 */
#include "common/skin/MouseMenuKinds.h"

#include "common/keys/TextTables.h"

#include <algorithm>
#include <array>

namespace skin {

namespace {

ui::WindowMessage message(uint32_t number, uintptr_t wParam, intptr_t lParam) {
    return ui::WindowMessage{number, wParam, lParam, {}};
}

// Without text tables each entry gives an empty text, so the row is still there.
std::string uniqueName(const MouseMenuData& data, int entry) {
    return data.texts ? data.texts->text(keys::TextList::UniqueName, entry) : std::string();
}

// Rows of the function cascades by the first-level row they open from.
int functionCascadeRows(int sourceRow) {
    // These counts match mouseCascadeCode's ranges: row 7 gives its five table codes, row 8 codes
    // 21 to 30, and row 10 codes 31 to 38.
    switch (sourceRow) {
    case 7: return 5;
    case 8: return 10;
    case 10: return 8;
    default: return 0;
    }
}

// Type 1 has one row per macro group. Unknown types have no rows, so every click on them is
// rejected.
int cascadeRows(const MouseCascade& cascade, int groupCount) {
    switch (cascade.type) {
    case 0: return functionCascadeRows(cascade.sourceRow);
    case 1: return groupCount;
    case 141: case 142: return 6;
    case 143: case 144: return 2;
    default: return 0;
    }
}

// The mouse-button cascades list left, middle and right, each pressed then released; the
// result codes count left, right and middle instead.
constexpr std::array<int, 6> kButtonRowOffsets = {0, 1, 4, 5, 2, 3};

std::vector<std::string> buttonRows(const MouseMenuData& data) {
    std::vector<std::string> texts;
    // Each entry gives two rows, pressed then released, in the order that kButtonRowOffsets maps.
    for (const int entry : {37, 39, 38}) {
        texts.push_back(uniqueName(data, entry) + " \u2193");
        texts.push_back(uniqueName(data, entry) + " \u2191");
    }
    return texts;
}

// Kind 0's rows and cascade types 0 and 1 use this, so the owner redraws the button with its new
// code.
PopupOutcome assignAndClose(MouseMenuData& data, int code) {
    assignMouseFunction(data, code);
    PopupOutcome outcome = PopupOutcome::closeWith();
    outcome.repaintOwner = true;
    return outcome;
}

} // namespace

void assignMouseFunction(MouseMenuData& data, int code) {
    // An owner's assign replaces everything below, including the range check and the
    // primary-button step.
    if (data.assign) {
        data.assign(data.current, code);
        return;
    }
    const int count = static_cast<int>(data.codes.size());
    if (data.current < 0 || data.current >= count)
        return;
    data.codes[static_cast<size_t>(data.current)] = code;
    // The primary step runs only when no 1 is left after the store, for example when the only 1
    // was just overwritten.
    if (std::find(data.codes.begin(), data.codes.end(), 1) != data.codes.end())
        return;
    // Example: codes {1,5,7}, current 0, code 3 gives {3,5,7}; no 1 is left, so button 1 gets it:
    // {3,1,7}. With current 2, the last button, the 1 overwrites the code just stored.
    const int primary = data.current + 1 < count ? data.current + 1 : data.current;
    data.codes[static_cast<size_t>(primary)] = 1;
}

bool isMouseKind(int kind) {
    const auto kinds = mouseKinds();
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

std::vector<int> mouseKinds() { return {0, 3, 10, 11, 12, 13, 14}; }

std::string mouseKindPicture(int kind) {
    switch (kind) {
    case 0: return "menu";
    case 3: return "more";
    case 10: return "MacMenu/Insert2th";
    case 11: return "MacMenu/MacG";
    case 12: case 13: return "MacMenu/MacR";
    case 14: return "MacMenu/Insert";
    default: return {};
    }
}

PopupGeometry mouseMenuGeometry(int kind, QSize mask) {
    PopupGeometry geometry;
    geometry.width = mask.width();
    switch (kind) {
    case 0: geometry.rowHeight = mask.height() / 10; geometry.visibleRows = 10; break;
    case 3: geometry.rowHeight = mask.height() / 10; geometry.visibleRows = 4; break;
    case 10: geometry.rowHeight = mask.height() / 5; geometry.visibleRows = 5; break;
    case 11: geometry.rowHeight = 20; geometry.visibleRows = 7; break;
    case 12: case 13: geometry.rowHeight = 20; geometry.visibleRows = mask.height() / 20; break;
    // The event menu shows its fifth row, modify value, below the four cascade rows: with
    // four rows only that entry could never be chosen.
    case 14: geometry.rowHeight = 20; geometry.visibleRows = 5; break;
    // Kinds outside the list return a default-constructed geometry, skipping the height steps.
    default: return {};
    }
    geometry.visibleHeight = geometry.rowHeight * geometry.visibleRows;
    if (kind == 0)
        geometry.visibleHeight += 1; // the function menu keeps one pixel below its tenth row
    // Kinds 12 and 13 fit as many 20-pixel rows as the mask holds but show the whole mask: a
    // 130-pixel mask gives 6 rows and a visible height of 130.
    if (kind == 12 || kind == 13)
        geometry.visibleHeight = mask.height();
    return geometry;
}

std::vector<std::string> mouseMenuTexts(int kind, const MouseMenuData& data) {
    // The owner fills data.rows for whichever kind is open; other kinds get no rows.
    return isMouseKind(kind) ? data.rows : std::vector<std::string>();
}

PopupOutcome mouseMenuClick(int kind, int row, MouseMenuData& data) {
    // Rows outside 1 to kMousePopupRows are ignored before any kind is checked.
    if (row < 1 || row > kMousePopupRows)
        return PopupOutcome::none();
    switch (kind) {
    case 0:
        if (row > 6)
            return PopupOutcome::none(); // rows 7 to 10 open cascades; 11 and 12 are empty
        // Rows 1 to 6 store the row number itself as the function code.
        return assignAndClose(data, row);
    case 3:
        if (row > 4)
            return PopupOutcome::none();
        data.stored = row;
        return PopupOutcome::closeWith({message(popupmsg::MouseMenuChoice, 0, row)});
    case 10:
        if (row > 5)
            return PopupOutcome::none();
        // wParam 1 tells kind 10's choice apart from kind 3's, which sends wParam 0 in the same
        // message.
        return PopupOutcome::closeWith({message(popupmsg::MouseMenuChoice, 1, row)});
    case 11: case 12: case 13:
        if (row > (kind == 11 ? 7 : kMousePopupRows))
            return PopupOutcome::none();
        return PopupOutcome::closeWith(
            {message(popupmsg::MacroMenuChoice, static_cast<uintptr_t>(kind), row)});
    case 14:
        // Rows 1 to 4 open cascades, so only rows from 5 reach the send, each with the fixed code
        // 145.
        if (row <= 4)
            return PopupOutcome::none();
        return PopupOutcome::closeWith({message(popupmsg::MacroMenuChoice, 14, 145)});
    default:
        return PopupOutcome::none();
    }
}

MouseCascade mouseCascadeFor(int kind, int hoverRow, int groupCount) {
    if (kind == 0) {
        switch (hoverRow) {
        case 7: return {0, 7, 5};
        case 8: return {0, 8, 0};
        // The group cascade moves up by half the group count: with 4 groups it opens 8 - 2 = 6
        // rows below the top.
        case 9: return {1, 9, 8 - groupCount / 2};
        case 10: return {0, 10, 2};
        default: return {};
        }
    }
    // Row r opens type 140 + r level with its own top, (r - 1) rows down; row 3 gives type 143 at
    // offset 2.
    if (kind == 14 && hoverRow >= 1 && hoverRow <= 4)
        return {140 + hoverRow, hoverRow, hoverRow - 1};
    return {};
}

std::string mouseCascadePicture(int type) {
    switch (type) {
    case 0: case 1: return "advanced menu";
    case 141: case 142: return "MacMenu/Insert2th";
    case 143: case 144: return "MacMenu/MacR";
    default: return {};
    }
}

PopupGeometry mouseCascadeGeometry(const MouseCascade& cascade, QSize mask, int groupCount) {
    PopupGeometry geometry;
    geometry.width = mask.width();
    // Function and group cascades split the mask into six rows, and the button cascades use
    // 20-pixel rows.
    geometry.rowHeight = cascade.type == 0 || cascade.type == 1 ? mask.height() / 6 : 20;
    geometry.visibleRows = cascadeRows(cascade, groupCount);
    geometry.visibleHeight = geometry.rowHeight * geometry.visibleRows;
    return geometry;
}

int mouseCascadeCode(const MouseCascade& cascade, int row) {
    static constexpr std::array<int, 5> kFromRow7 = {11, 12, 13, 15, 16};
    // Group cascade row k stores 40 + k, so row 2 stores 42.
    if (cascade.type == 1)
        return 40 + row;
    if (cascade.type != 0)
        return 0;
    switch (cascade.sourceRow) {
    // Row 7's cascade codes are not consecutive: its row 4 stores 15, skipping 14.
    case 7: return row >= 1 && row <= 5 ? kFromRow7[static_cast<size_t>(row - 1)] : 0;
    case 8: return 20 + row;
    case 10: return 30 + row;
    default: return 0;
    }
}

std::vector<std::string> mouseCascadeTexts(const MouseCascade& cascade, const MouseMenuData& data) {
    std::vector<std::string> texts;
    switch (cascade.type) {
    case 0:
        for (int row = 1; row <= functionCascadeRows(cascade.sourceRow); ++row) {
            const size_t code = static_cast<size_t>(mouseCascadeCode(cascade, row));
            // A code past the end of functionNames gives an empty row, so the row count stays
            // fixed.
            texts.push_back(code < data.functionNames.size() ? data.functionNames[code] : "");
        }
        return texts;
    case 1:
        for (const MacroGroupRows& group : data.groups)
            texts.push_back(group.name);
        return texts;
    case 141: case 142: return buttonRows(data);
    case 143: return {uniqueName(data, 40), uniqueName(data, 41)};
    case 144: return {uniqueName(data, 42), uniqueName(data, 43)};
    default: return texts;
    }
}

PopupOutcome mouseCascadeClick(const MouseCascade& cascade, int row, MouseMenuData& data) {
    // Rows are checked against the same count the geometry uses, with the current number of
    // groups.
    const int rows = cascadeRows(cascade, static_cast<int>(data.groups.size()));
    if (row < 1 || row > rows)
        return PopupOutcome::none();
    switch (cascade.type) {
    case 0: case 1:
        return assignAndClose(data, mouseCascadeCode(cascade, row));
    case 141: case 142: {
        const int base = cascade.type == 141 ? 341 : 347;
        // Example: type 142, row 3 (second entry pressed) sends 347 + 4 = 351, and row 2 sends 347
        // + 1 = 348.
        const int code = base + kButtonRowOffsets[static_cast<size_t>(row - 1)];
        return PopupOutcome::closeWith({message(popupmsg::MacroMenuChoice, 14, code)});
    }
    case 143: case 144: {
        // Type 143 sends 247 or 248 and type 144 sends 249 or 250, by row.
        const int first = cascade.type == 143 ? 247 : 249;
        return PopupOutcome::closeWith(
            {message(popupmsg::MacroMenuChoice, 14, row == 1 ? first : first + 1)});
    }
    default:
        return PopupOutcome::none();
    }
}

// Example: group 3 with 4 macros gives 3 - 1 - 2 = 0, level with the cascade's top; group 1 with 6
// macros gives -3.
int macroSelectRowOffset(int group, int macroCount) { return group - 1 - macroCount / 2; }

PopupOutcome macroSelectClick(int group, int row, MouseMenuData& data) {
    if (group < 1 || group > static_cast<int>(data.groups.size()))
        return PopupOutcome::none();
    const std::vector<std::string>& macros = data.groups[static_cast<size_t>(group - 1)].macros;
    if (row < 1 || row > static_cast<int>(macros.size()))
        return PopupOutcome::none();
    // The code is 256 times the group plus the row counted from 0: group 2, row 3 stores 514.
    assignMouseFunction(data, 256 * group + (row - 1));
    if (data.current >= 0) {
        // buttonNames grows when needed, so the macro's name can be stored at the current button's
        // index.
        if (data.buttonNames.size() <= static_cast<size_t>(data.current))
            data.buttonNames.resize(static_cast<size_t>(data.current) + 1);
        data.buttonNames[static_cast<size_t>(data.current)] = macros[static_cast<size_t>(row - 1)];
    }
    PopupOutcome outcome = PopupOutcome::closeWith();
    outcome.repaintOwner = true;
    return outcome;
}

} // namespace skin
