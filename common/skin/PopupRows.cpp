/*
 * Maps between row numbers and pixel bands of a popup column of equal rows counted from 1.
 */
#include "common/skin/PopupRows.h"

namespace skin {

int popupRowAt(QPoint point, int width, int rowHeight, int lastRow) {
    if (rowHeight <= 0 || point.x() < 0 || point.x() >= width)
        return kNoRow;
    // rowHeight 20 and y 45 give row 3; a y of at least lastRow * rowHeight, or below 0, hits no
    // row.
    for (int row = 1; row <= lastRow; ++row) {
        const int top = (row - 1) * rowHeight;
        if (point.y() >= top && point.y() < top + rowHeight)
            return row;
    }
    return kNoRow;
}

QRect popupRowRect(int row, int width, int rowHeight) {
    return QRect(0, (row - 1) * rowHeight, width, rowHeight);
}

int popupTextTop(int row, int rowHeight, int textHeight) {
    return (row - 1) * rowHeight + (rowHeight - textHeight) / 2;
}

} // namespace skin
