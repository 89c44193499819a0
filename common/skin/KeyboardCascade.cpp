/*
 * Describes the keyboard's three cascade types beside the insert menu: their picture, 20-pixel row
 * geometry, row texts and click outcome. Row counts come from cascadeRows, which gives 0 for any
 * other type, so such a type yields zero rows, no texts and no click action.
 */
#include "common/skin/KeyboardCascade.h"

#include "common/keys/TextTables.h"

namespace skin {

namespace {

int cascadeRows(int type) {
    switch (type) {
    case 241: case 242: return 6;
    case 243: return 4;
    default: return 0;
    }
}

std::string uniqueName(const KeyboardMenuData& data, int entry) {
    // Without text tables each label is empty.
    return data.texts ? data.texts->text(keys::TextList::UniqueName, entry) : std::string();
}

} // namespace

std::string keyboardCascadePicture(int type) {
    return type == 243 ? "MacMenu/Insert3th" : "MacMenu/Insert2th";
}

PopupGeometry keyboardCascadeGeometry(int type, QSize mask) {
    PopupGeometry geometry;
    geometry.width = mask.width();
    geometry.rowHeight = 20;
    geometry.visibleRows = cascadeRows(type);
    geometry.visibleHeight = geometry.rowHeight * geometry.visibleRows;
    return geometry;
}

std::vector<std::string> keyboardCascadeTexts(int type, const KeyboardMenuData& data) {
    if (type == 243)
        return {uniqueName(data, 77), uniqueName(data, 78), uniqueName(data, 79),
                uniqueName(data, 80)};
    if (type != 241 && type != 242)
        return {};
    // Left, middle and right button, each pressed then released.
    std::vector<std::string> texts;
    // Each button gets two rows, pressed then released, giving six rows in the order left, middle,
    // right.
    for (const int entry : {74, 76, 75}) {
        texts.push_back(" \u2193   " + uniqueName(data, entry));
        texts.push_back(" \u2191   " + uniqueName(data, entry));
    }
    return texts;
}

PopupOutcome keyboardCascadeClick(int type, int row) {
    // Because cascadeRows is 0 for unknown types, only 243 reaches the 346 base below.
    if (row < 1 || row > cascadeRows(type))
        return PopupOutcome::none();
    const int base = type == 241 ? 440 : type == 242 ? 446 : 346;
    // Type 242 row 3 sends lParam 449; type 243 row 1 sends 347.
    return PopupOutcome::closeWith({ui::WindowMessage{popupmsg::MacroMenuChoice, 24, base + row, {}}});
}

} // namespace skin
