#pragma once

#include <QString>

namespace skingen {

// The picture sets of the popup menus, drawn into the skin folder (and its MacMenu folder):
// keyboard: menu, menu1, menu2, menu3, more, MacMenu/MacR, MacMenu/MacG, MacMenu/Insert,
// MacMenu/Insert2th, MacMenu/Insert3th, advanced menu, Kbshow;
// mouse: menu, more, menu2, advanced menu, MacMenu/MacR, MacMenu/MacG, MacMenu/Insert,
// MacMenu/Insert2th.
// The row faces carry no row lines, so a picture serves every row height its kinds derive
// from it; the keyboard's first-level masks cut the corners, the others are rectangles.
bool drawKeyboardPopupPictures(const QString& skinFolder);
bool drawMousePopupPictures(const QString& skinFolder);

} // namespace skingen
