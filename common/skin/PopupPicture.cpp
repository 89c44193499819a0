/*
 * Stretches a popup picture downward by repeating one row band above its unchanged last band.
 */
#include "common/skin/PopupPicture.h"

#include <QPainter>

namespace skin {

QImage extendPopupPicture(const QImage& picture, int height, int rowHeight) {
    if (picture.isNull() || rowHeight <= 0 || height <= picture.height())
        return picture;
    const int fullRows = picture.height() / rowHeight;
    if (fullRows < 1)
        return picture;
    const int bottomTop = (fullRows - 1) * rowHeight;
    const QRect bottom(0, bottomTop, picture.width(), picture.height() - bottomTop);
    // Three or more full rows repeat row 2; fewer repeat the last full band.
    const QRect inner(0, fullRows >= 3 ? rowHeight : bottomTop, picture.width(), rowHeight);

    QImage extended(picture.width(), height, picture.format());
    extended.fill(Qt::black);
    QPainter painter(&extended);
    painter.drawImage(QPoint(0, 0), picture, QRect(0, 0, picture.width(), bottomTop));
    const int bottomStart = height - bottom.height();
    for (int y = bottomTop; y < bottomStart; y += rowHeight)
        painter.drawImage(QPoint(0, y), picture, inner);
    // Drawn last, over any overshoot of the repeats: 150 px at 25 per row made 250 repeats row 2
    // from 125 to 225, then the bottom band.
    painter.drawImage(QPoint(0, bottomStart), picture, bottom);
    return extended;
}

} // namespace skin
