#pragma once

#include <QImage>

namespace skin {

// A popup picture made tall enough for height pixels: a cascade may list more rows than its
// picture holds (ten functions on a six-row picture). The rows below are filled with copies
// of an inner row band and the picture's last row band closes the column, so every row has a
// face and a highlight. A picture that is tall enough is returned as it is.
QImage extendPopupPicture(const QImage& picture, int height, int rowHeight);

} // namespace skin
