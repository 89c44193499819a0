/*
 * Renders the mouse program's main window pictures and exports the parts other mouse pages share.
 * loadMouseMainLayout reads records 0 to 44, from the English layout file when it exists and the
 * plain one otherwise, and sizes the picture. drawMain paints the backdrop, wordmark and deck,
 * then a drawn mouse body with leaders to the markers, then each record according to its index
 * band. drawMouseMainPictures writes a mask and three state pictures from one outline.
 */
#include "MouseMainPictures.h"

#include "PictureWriter.h"
#include "SurfacePainter.h"
#include "common/skin/SkinLayout.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>

namespace skingen {

namespace {

// Records 0 to 24 are shared controls, 25 to 34 are drawn as plain buttons, and 35 up to kRecords
// are markers drawn as key caps.
constexpr int kRecords = 45;
constexpr int kFirstLabel = 25;
constexpr int kFirstMarker = 35;

QString layoutFile(const QDir& language) {
    const QString english = language.filePath("skin_main_en.ini");
    // The English file wins whenever it exists. Otherwise the plain file's path is returned even
    // if that file is missing; the loader checks for that.
    return QFileInfo::exists(english) ? english : language.filePath("skin_main.ini");
}

} // namespace

// The index decides the look: 9 to 12 are tabs, 13 and 14 are icons, 18 to 20 are buttons with a
// false last argument, and every other index is a button with true.
void drawMouseSharedControl(SurfacePainter& painter, const skin::SkinRect& rect, int index, State state) {
    using Icon = SurfacePainter::Icon;
    switch (index) {
    case 9:
    case 10:
    case 11:
    case 12:
        painter.tab(rect, state);
        break;
    case 13:
        painter.icon(rect, Icon::Minimise, state);
        break;
    case 14:
        painter.icon(rect, Icon::Tray, state);
        break;
    case 18:
    case 19:
    case 20:
        painter.button(rect, state, false);
        break;
    default:
        painter.button(rect, state, true);
        break;
    }
}

QPainterPath mouseOutline(QSize size) {
    // Cut corners and a notch in the bottom edge, like the keyboard's window but slimmer.
    return outline(size, 30, 28, 240);
}

// Returns false only when the chosen file is missing. Records are appended to whatever the layout
// already holds, and size is left untouched on failure.
bool loadMouseMainLayout(const QString& languageFolder, skin::SkinLayout& layout, QSize& size) {
    const QString file = layoutFile(QDir(languageFolder));
    const skin::SkinRecordFile records(file.toStdString(), skin::SkinReadVariant::MouseMain);
    if (!records.exists()) {
        std::fprintf(stderr, "skingen: %s not found\n", qPrintable(file));
        return false;
    }
    // Reads record numbers 0 through kRecords - 1, which is 45 records.
    skin::appendLayoutRecords(layout, records, "BUTTONPOS", 0, kRecords - 1);
    size = pictureSize(file, QSize(960, 600));
    return true;
}

namespace {

// The mouse seen from above between the two columns of buttons, with a leader from every
// marker to the body, so the markers read as the buttons they stand for.
void drawMouseBody(QPainter& painter, const skin::SkinLayout& layout, const Palette& palette) {
    // The body's position is fixed in pixels rather than read from the layout: x 338 to 458 and y
    // 150 to 450, whatever the picture size.
    const QRectF body(338, 150, 120, 300);
    QPainterPath shape;
    shape.addRoundedRect(body, 60, 70);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(body.topLeft(), body.bottomLeft());
    fill.setColorAt(0, palette.keyTop);
    fill.setColorAt(1, palette.deck);
    painter.fillPath(shape, fill);
    painter.setPen(QPen(palette.keyEdge, 1.5));
    painter.drawPath(shape);
    // These two lines split the top 110 px of the body down the middle and cross it at that depth.
    painter.drawLine(QPointF(body.center().x(), body.top()), QPointF(body.center().x(), body.top() + 110));
    painter.drawLine(QPointF(body.left() + 6, body.top() + 110), QPointF(body.right() - 6, body.top() + 110));
    painter.setBrush(palette.accentDim);
    painter.setPen(QPen(palette.accent, 1.2));
    // A 12 px wide rounded bar centred on the body's middle, 34 px below its top.
    painter.drawRoundedRect(QRectF(body.center().x() - 6, body.top() + 34, 12, 34), 6, 6);
    painter.setPen(QPen(palette.deckEdge, 1, Qt::DashLine));
    for (int i = kFirstMarker; i < kRecords && i < layout.size(); ++i) {
        const skin::SkinRect& rect = layout.rects[static_cast<size_t>(i)];
        if (rect.isEmpty())
            continue;
        const qreal y = rect.y + rect.height / 2.0;
        // Markers left of the body's left edge lead to its left side, and all others lead to its
        // right side. Each leader ends 8 px inside the edge.
        const bool left = rect.x < body.left();
        const qreal from = left ? rect.right() : rect.x;
        const qreal to = left ? body.left() + 8 : body.right() - 8;
        // The end y is clamped to 170 to 430, so a marker beyond the body still meets its side. A
        // marker centred at y 120 leads to y 170.
        painter.drawLine(QPointF(from, y), QPointF(to, std::clamp(y, body.top() + 20, body.bottom() - 20)));
    }
    painter.restore();
}

QImage drawMain(const skin::SkinLayout& layout, QSize size, const QPainterPath& shape, State state) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    const Palette palette;
    SurfacePainter painter(image, palette);
    painter.backdrop(shape);
    painter.wordmark(QPoint(40, 44), QStringLiteral("CALIPER"));
    painter.deck(QRect(24, 124, 752, 370));
    drawMouseBody(painter.painter(), layout, palette);
    // Records are drawn after the body, so buttons and markers cover any leader that crosses them.
    for (int i = 0; i < layout.size(); ++i) {
        const skin::SkinRect& rect = layout.rects[static_cast<size_t>(i)];
        if (i < kFirstLabel)
            drawMouseSharedControl(painter, rect, i, state);
        else if (i < kFirstMarker)
            painter.button(rect, state, true);
        else
            painter.keyCap(rect, state);
    }
    return image;
}

} // namespace

bool drawMouseMainPictures(const QString& languageFolder, const QString& skinFolder) {
    skin::SkinLayout layout;
    QSize size;
    // If the layout cannot be loaded, nothing is written. The failed writes below, by contrast, do
    // not stop the others.
    if (!loadMouseMainLayout(languageFolder, layout, size))
        return false;
    const QPainterPath shape = mouseOutline(size);
    const QDir out(skinFolder);
    bool ok = writePicture(maskPicture(size, shape), out.filePath("main_mask.jpg"), 100);
    ok = writePicture(drawMain(layout, size, shape, State::Normal), out.filePath("main_normal.jpg")) && ok;
    ok = writePicture(drawMain(layout, size, shape, State::Over), out.filePath("main_over.jpg")) && ok;
    ok = writePicture(drawMain(layout, size, shape, State::Down), out.filePath("main_down.jpg")) && ok;
    return ok;
}

} // namespace skingen
