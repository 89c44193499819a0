#include "PopupPictures.h"

#include "PictureWriter.h"
#include "SkinStyle.h"

#include <QDir>
#include <QLinearGradient>
#include <QPainter>

namespace skingen {

namespace {

enum class Outline { Chamfered, Rectangle };

// One picture set: its base name and size. Sizes are chosen so that each kind's rule gives
// whole rows: "menu" is 364 high for rows of 364 / 12 = 30 and 364 / 26 = 14 pixels, "menu1"
// 360 for 30 and 20, "menu3" 312 for 24 (/ 13), the mouse's "menu" 280 for 28 (/ 10).
struct PopupSet {
    const char* base;
    int width;
    int height;
    Outline outline;
};

constexpr PopupSet kKeyboardSets[] = {
    {"menu", 179, 364, Outline::Chamfered},
    {"menu1", 150, 360, Outline::Chamfered},
    {"menu2", 170, 240, Outline::Chamfered},
    {"menu3", 170, 312, Outline::Chamfered},
    {"more", 150, 90, Outline::Chamfered},
    {"MacMenu/MacR", 120, 40, Outline::Chamfered},
    {"MacMenu/MacG", 120, 140, Outline::Chamfered},
    // Wide enough for the longest entry of the event menu, "Insert pointer move".
    {"MacMenu/Insert", 170, 140, Outline::Chamfered},
    {"MacMenu/Insert2th", 150, 120, Outline::Rectangle},
    {"MacMenu/Insert3th", 150, 80, Outline::Rectangle},
    {"advanced menu", 180, 180, Outline::Rectangle},
};

constexpr PopupSet kMouseSets[] = {
    {"menu", 200, 280, Outline::Rectangle},
    {"more", 160, 300, Outline::Rectangle},
    {"menu2", 170, 240, Outline::Rectangle},
    {"advanced menu", 200, 180, Outline::Rectangle},
    {"MacMenu/MacR", 140, 40, Outline::Rectangle},
    {"MacMenu/MacG", 140, 140, Outline::Rectangle},
    // Five rows: the two button cascades, the two movement cascades and modify value.
    {"MacMenu/Insert", 150, 100, Outline::Rectangle},
    {"MacMenu/Insert2th", 150, 120, Outline::Rectangle},
};

QPainterPath shapeOf(const PopupSet& set) {
    const QSize size(set.width, set.height);
    if (set.outline == Outline::Chamfered)
        return outline(size, 7, 7, 0);
    QPainterPath path;
    path.addRect(0, 0, set.width, set.height);
    return path;
}

// The column face: dark, with a faint brushed texture; the highlighted faces tint it with the
// accent and put a light bar on the left, so a copied row band reads as a selected row.
QImage drawFace(const PopupSet& set, State state) {
    const Palette palette;
    QImage image(set.width, set.height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QPainterPath shape = shapeOf(set);
    QLinearGradient gradient(0, 0, set.width, 0);
    QColor left = palette.key;
    QColor right = palette.backgroundBottom;
    if (state == State::Over) {
        left = palette.accentDim;
        right = palette.key;
    } else if (state == State::Down) {
        left = palette.accent.darker(170);
        right = palette.accentDim;
    }
    gradient.setColorAt(0, left);
    gradient.setColorAt(1, right);
    painter.fillPath(shape, gradient);
    painter.save();
    painter.setClipPath(shape);
    painter.setPen(QPen(QColor(255, 255, 255, 6), 1));
    for (int x = -set.height; x < set.width; x += 5)
        painter.drawLine(x, set.height, x + set.height, 0);
    const int bar = state == State::Normal ? 2 : 4;
    painter.fillRect(QRect(1, 0, bar, set.height),
                     state == State::Normal ? palette.deckEdge : palette.accent);
    painter.restore();
    // Side edges only: a top or bottom edge would show in the middle of a copied row band.
    painter.setPen(QPen(palette.keyEdge, 1));
    painter.drawLine(set.width - 1, 0, set.width - 1, set.height - 1);
    painter.drawLine(0, 0, 0, set.height - 1);
    return image;
}

bool drawSet(const QDir& folder, const PopupSet& set) {
    const QString base = QString::fromLatin1(set.base);
    if (!QDir().mkpath(QFileInfo(folder.filePath(base)).path()))
        return false;
    bool ok = writePicture(maskPicture(QSize(set.width, set.height), shapeOf(set)),
                           folder.filePath(base + "_mask.jpg"), 100);
    ok = writePicture(drawFace(set, State::Normal), folder.filePath(base + "_normal.jpg")) && ok;
    ok = writePicture(drawFace(set, State::Over), folder.filePath(base + "_over.jpg")) && ok;
    ok = writePicture(drawFace(set, State::Down), folder.filePath(base + "_down.jpg")) && ok;
    return ok;
}

// The key popup: a speech bubble whose point shows down to the key under it.
QPainterPath bubbleShape() {
    QPainterPath path;
    path.addRoundedRect(QRectF(0, 0, 110, 96), 10, 10);
    QPainterPath point;
    point.moveTo(42, 95);
    point.lineTo(68, 95);
    point.lineTo(55, 109);
    point.closeSubpath();
    return path.united(point);
}

bool drawKeyShow(const QDir& folder) {
    const Palette palette;
    const QPainterPath shape = bubbleShape();
    QImage image(110, 110, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, 0, 110);
    gradient.setColorAt(0, palette.keyTop);
    gradient.setColorAt(1, palette.backgroundBottom);
    painter.fillPath(shape, gradient);
    painter.setPen(QPen(palette.accent, 2));
    painter.drawPath(shape);
    painter.setPen(QPen(palette.accentDim, 1));
    painter.drawLine(18, 62, 92, 62);
    painter.end();
    bool ok = writePicture(maskPicture(QSize(110, 110), shape), folder.filePath("Kbshow_mask.jpg"), 100);
    return writePicture(image, folder.filePath("Kbshow.jpg")) && ok;
}

} // namespace

bool drawKeyboardPopupPictures(const QString& skinFolder) {
    const QDir folder(skinFolder);
    bool ok = true;
    for (const PopupSet& set : kKeyboardSets)
        ok = drawSet(folder, set) && ok;
    return drawKeyShow(folder) && ok;
}

bool drawMousePopupPictures(const QString& skinFolder) {
    const QDir folder(skinFolder);
    bool ok = true;
    for (const PopupSet& set : kMouseSets)
        ok = drawSet(folder, set) && ok;
    return ok;
}

} // namespace skingen
