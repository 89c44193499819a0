#include "common/skin/SkinPaint.h"

#include <algorithm>

#include "common/skin/SkinPicture.h"

#include <QFontMetrics>
#include <QPainter>

namespace skin {

std::filesystem::path SkinPictureSet::path(const std::filesystem::path& skinFolder,
                                           const std::string& base, const char* state) {
    return skinFolder / (base + "_" + state + ".jpg");
}

SkinPictureSet SkinPictureSet::load(const std::filesystem::path& skinFolder,
                                    const std::string& base) {
    return {SkinLoadPicture(path(skinFolder, base, "normal")),
            SkinLoadPicture(path(skinFolder, base, "over")),
            SkinLoadPicture(path(skinFolder, base, "down"))};
}

void drawBackground(QPainter& painter, const QImage& picture) {
    if (!picture.isNull())
        painter.drawImage(QPoint(0, 0), picture);
}

void drawButton(QPainter& painter, const QImage& picture, const SkinRect& rect) {
    if (picture.isNull() || rect.isEmpty())
        return;
    painter.drawImage(rect.toQRect(), picture, rect.toQRect());
}

// A caption wider than its rectangle (long key names in some languages) is drawn smaller, down
// to 60 % of the font, and cut with an ellipsis after that, so it never runs over its
// neighbours.
void drawCaption(QPainter& painter, const SkinRect& rect, const QString& text, const QFont& font,
                 const QColor& colour) {
    if (text.isEmpty())
        return;
    QFont fitted = font;
    QString shown = text;
    QFontMetrics metrics(fitted);
    const int room = std::max(rect.width - 2, 1);
    if (metrics.horizontalAdvance(shown) > room && font.pointSizeF() > 0) {
        const double scale =
            std::max(0.6, static_cast<double>(room) / metrics.horizontalAdvance(shown));
        fitted.setPointSizeF(font.pointSizeF() * scale);
        metrics = QFontMetrics(fitted);
        if (metrics.horizontalAdvance(shown) > room)
            shown = metrics.elidedText(shown, Qt::ElideRight, room);
    }
    const int textWidth = metrics.horizontalAdvance(shown);
    const int textHeight = metrics.height();
    const int x = rect.x + (rect.width - textWidth) / 2;
    const int y = rect.y + (rect.height - textHeight) / 2;
    painter.setFont(fitted);
    painter.setPen(colour);
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.drawText(QPoint(x, y + metrics.ascent()), shown);
}

} // namespace skin
