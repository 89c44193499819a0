#pragma once

#include <QPoint>
#include <QRect>

namespace skin {

// A button rectangle as the layout files give it: x, y, width, height in window pixels.
// It holds the points x <= px < x + width, y <= py < y + height; an empty or inverted
// rectangle holds none.
struct SkinRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    int right() const { return x + width; }
    int bottom() const { return y + height; }
    bool contains(QPoint point) const {
        return point.x() >= x && point.x() < right() && point.y() >= y && point.y() < bottom();
    }
    bool isEmpty() const { return width <= 0 || height <= 0; }
    QRect toQRect() const { return QRect(x, y, width, height); }
    bool operator==(const SkinRect&) const = default;
};

} // namespace skin
