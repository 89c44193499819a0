#pragma once

#include <QPoint>
#include <QRect>

namespace skin {

// Row numbers of the popup menus count from 1; there is no row 0. 255 means the pointer is
// over no row; 254 is the start value that makes the first pointer move repaint.
inline constexpr int kNoRow = 255;
inline constexpr int kRowNotYetTracked = 254;

// The keyboard's first-level popups try 26 rows, the mouse's 12; second- and third-level
// popups try exactly their own row count.
inline constexpr int kKeyboardPopupRows = 26;
inline constexpr int kMousePopupRows = 12;

// The shape of one popup: the window's width, the height of one row, the height of the part
// that shows rows and the number of rows that fit in it.
struct PopupGeometry {
    int width = 0;
    int rowHeight = 0;
    int visibleHeight = 0;
    int visibleRows = 0;
    bool operator==(const PopupGeometry&) const = default;
};

// Row i covers (0, (i - 1) * rowHeight) to (width, i * rowHeight), right and bottom edges
// outside. Rows 1 ... lastRow are tried in order; no hit gives 255.
int popupRowAt(QPoint point, int width, int rowHeight, int lastRow);
QRect popupRowRect(int row, int width, int rowHeight);

// y of a text of textHeight pixels centred in its row (integer division as the pictures
// expect).
int popupTextTop(int row, int rowHeight, int textHeight);

} // namespace skin
