#pragma once

#include "common/skin/KeyboardMenuKinds.h"
#include "common/skin/MouseMenuData.h"
#include "common/skin/PopupOutcome.h"
#include "common/skin/PopupRows.h"

#include <QPoint>
#include <QSize>

#include <string>
#include <vector>

namespace skin {

// The kinds of the mouse's first-level popup: 0, 3, 10, 11, 12, 13, 14.
bool isMouseKind(int kind);
std::vector<int> mouseKinds();
std::string mouseKindPicture(int kind);

// The mouse's popups are plain rectangles: width = mask width, rows by the kind's rule.
PopupGeometry mouseMenuGeometry(int kind, QSize mask);
std::vector<std::string> mouseMenuTexts(int kind, const MouseMenuData& data);
PopupOutcome mouseMenuClick(int kind, int row, MouseMenuData& data);

// The second-level popup a hovered first-level row opens: its type (0 functions, 1 macro
// groups, 141 to 144 mouse buttons), the first-level row it came from and where it opens,
// in first-level row heights below the first-level top. type -1: the row opens nothing.
struct MouseCascade {
    int type = -1;
    int sourceRow = 0;
    int rowOffset = 0;
};
MouseCascade mouseCascadeFor(int kind, int hoverRow, int groupCount);

// Its geometry from its mask and the number of macro groups, its texts and a click on it.
std::string mouseCascadePicture(int type);
PopupGeometry mouseCascadeGeometry(const MouseCascade& cascade, QSize mask, int groupCount);
std::vector<std::string> mouseCascadeTexts(const MouseCascade& cascade, const MouseMenuData& data);
PopupOutcome mouseCascadeClick(const MouseCascade& cascade, int row, MouseMenuData& data);

// The code a function cascade row stores (0 when the row stores none).
int mouseCascadeCode(const MouseCascade& cascade, int row);

// The third-level macro list of group k (from 1): c rows of the group's macros; it opens
// beside the cascade, (k - 1 - c / 2) cascade rows below its top (above it when negative).
int macroSelectRowOffset(int group, int macroCount);
PopupOutcome macroSelectClick(int group, int row, MouseMenuData& data);

} // namespace skin
