/*
 * Draws the program's icon in code at 16, 32 and 64 pixels, each a rounded key cap with a bar near
 * its bottom, and puts all three in one QIcon.
 */
#include "keyboard/gui/ProgramIcon.h"

#include <QPainter>
#include <QPixmap>

namespace tessel {

QIcon programIcon() {
    QIcon icon;
    for (const int size : {16, 32, 64}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        // All sizes are drawn in sixteenths of the side, so each shows the same picture; at 32
        // pixels one unit is 2 pixels and the cap starts at 3.
        const qreal unit = size / 16.0;
        painter.setPen(QPen(QColor(0x19, 0xe3, 0xd2), unit));
        painter.setBrush(QColor(0x1e, 0x21, 0x27));
        painter.drawRoundedRect(QRectF(1.5 * unit, 1.5 * unit, 13 * unit, 13 * unit), 3 * unit, 3 * unit);
        painter.fillRect(QRectF(4 * unit, 10 * unit, 8 * unit, 1.5 * unit), QColor(0x19, 0xe3, 0xd2));
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace tessel
