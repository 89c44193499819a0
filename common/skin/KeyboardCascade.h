#pragma once

#include "common/skin/KeyboardMenuData.h"
#include "common/skin/PopupOutcome.h"
#include "common/skin/PopupRows.h"

#include <QSize>

#include <string>
#include <vector>

namespace skin {

// The keyboard's second-level popup beside the macro insert menu (kind 24): type 241 inserts a
// mouse button before the event, 242 after it, 243 a pointer correction. Rows of 20 pixels,
// six rows for 241 and 242, four for 243; texts start 15 pixels from the left.
std::string keyboardCascadePicture(int type); // "MacMenu/Insert2th" or "MacMenu/Insert3th"
PopupGeometry keyboardCascadeGeometry(int type, QSize mask);
std::vector<std::string> keyboardCascadeTexts(int type, const KeyboardMenuData& data);
// 2026 with wParam 24 and lParam 440 + r (241), 446 + r (242) or 346 + r (243).
PopupOutcome keyboardCascadeClick(int type, int row);

} // namespace skin
