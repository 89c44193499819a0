#include "common/skin/SkinPaint.h"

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

void drawCaption(QPainter& painter, const SkinRect& rect, const QString& text, const QFont& font,
                 const QColor& colour) {
    if (text.isEmpty())
        return;
    const QFontMetrics metrics(font);
    const int textWidth = metrics.horizontalAdvance(text);
    const int textHeight = metrics.height();
    const int x = rect.x + (rect.width - textWidth) / 2;
    const int y = rect.y + (rect.height - textHeight) / 2;
    painter.setFont(font);
    painter.setPen(colour);
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.drawText(QPoint(x, y + metrics.ascent()), text);
}

} // namespace skin
