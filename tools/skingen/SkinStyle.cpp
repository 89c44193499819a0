/*
 * Draws the chamfered outline shared by the surfaces and their masks, and supplies the font for
 * drawn captions.
 */
#include "SkinStyle.h"

namespace skingen {

QPainterPath outline(QSize size, int topCut, int bottomCut, int notchWidth) {
    const qreal w = size.width();
    const qreal h = size.height();
    QPainterPath path;
    // The path runs clockwise from the top-left cut; for a 600 by 360 size with cuts of 20 it
    // starts at (20, 0) and reaches (600, 20) after the first corner.
    path.moveTo(topCut, 0);
    path.lineTo(w - topCut, 0);
    path.lineTo(w, topCut);
    path.lineTo(w, h - bottomCut);
    path.lineTo(w - bottomCut, h);
    // The notch is 12 deep: its floor spans notchWidth around the centre, and its sloped sides
    // widen it by 12 at each end along the bottom edge.
    if (notchWidth > 0) {
        const qreal depth = 12;
        const qreal centre = w / 2;
        path.lineTo(centre + notchWidth / 2.0 + depth, h);
        path.lineTo(centre + notchWidth / 2.0, h - depth);
        path.lineTo(centre - notchWidth / 2.0, h - depth);
        path.lineTo(centre - notchWidth / 2.0 - depth, h);
    }
    path.lineTo(bottomCut, h);
    path.lineTo(0, h - bottomCut);
    path.lineTo(0, topCut);
    path.closeSubpath();
    return path;
}

QFont captionFont(int pixelSize, bool bold) {
    QFont font(QStringLiteral("DejaVu Sans"));
    // The style hint lets the font system choose another sans serif face when DejaVu Sans is not
    // installed.
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

} // namespace skingen
