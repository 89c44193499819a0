#pragma once

#include <QColor>
#include <QFont>
#include <QPainterPath>
#include <QRect>

// The look of our keyboard skin: near-black surfaces, cool grey edges and one cyan accent,
// with cut corners rather than a plain rectangle.
namespace skingen {

struct Palette {
    QColor backgroundTop{0x17, 0x19, 0x1e};
    QColor backgroundBottom{0x0b, 0x0c, 0x0f};
    QColor deck{0x0f, 0x11, 0x14};
    QColor deckEdge{0x26, 0x2a, 0x31};
    QColor key{0x1e, 0x21, 0x27};
    QColor keyTop{0x27, 0x2b, 0x33};
    QColor keyEdge{0x33, 0x38, 0x42};
    QColor accent{0x19, 0xe3, 0xd2};
    QColor accentDim{0x0c, 0x5e, 0x58};
    QColor text{0xd8, 0xdc, 0xe2};
    QColor textDim{0x8a, 0x90, 0x9a};
};

enum class State { Normal, Over, Down };

// The outline of a surface: a rectangle with chamfered corners (cut sizes per corner) and a
// shallow notch in the middle of the bottom edge when notchWidth > 0.
QPainterPath outline(QSize size, int topCut, int bottomCut, int notchWidth);

// A font for drawn captions; CJK and other scripts fall back through the font system.
QFont captionFont(int pixelSize, bool bold);

} // namespace skingen
