/*
 * Draws the program icon at 16, 32 and 64 pixels on a 16-unit grid, then gathers the three sizes
 * into one QIcon.
 */
#include "mouse/gui/CaliperIdentity.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace caliper {

QIcon caliperIcon() {
    QIcon icon;
    for (const int size : {16, 32, 64}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        // Coordinates are given for a 16-pixel icon and then scaled. At 32 pixels the unit is 2,
        // so the body rectangle becomes 7, 3, 18 by 26.
        const qreal unit = size / 16.0;
        // A mouse body seen from above with the wheel in the accent colour.
        painter.setPen(QPen(QColor(0x19, 0xe3, 0xd2), unit));
        painter.setBrush(QColor(0x1e, 0x21, 0x27));
        painter.drawRoundedRect(QRectF(3.5 * unit, 1.5 * unit, 9 * unit, 13 * unit), 4.5 * unit,
                                4.5 * unit);
        painter.fillRect(QRectF(7.25 * unit, 3.5 * unit, 1.5 * unit, 3 * unit), QColor(0x19, 0xe3, 0xd2));
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace caliper
