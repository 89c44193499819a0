#include "PagePictures.h"

#include "MainPictures.h"
#include "PictureWriter.h"
#include "SurfacePainter.h"
#include "common/skin/KeyboardPageLayouts.h"

#include <QDir>

namespace skingen {

namespace {

constexpr int kProfileLabel = 12;

const char* stateName(State state) {
    switch (state) {
    case State::Over: return "over";
    case State::Down: return "down";
    default: return "normal";
    }
}

QString captionOf(const skin::SkinLayout& layout, int record) {
    return QString::fromStdString(layout.captions[static_cast<size_t>(record)]);
}

// A label: its caption in the dim text colour, left-aligned, drawn the same in every state.
void label(QPainter& painter, const skin::SkinRect& rect, const QString& text, const Palette& palette) {
    if (rect.isEmpty() || text.isEmpty())
        return;
    painter.setFont(captionFont(13, false));
    painter.setPen(palette.textDim);
    painter.drawText(rect.toQRect(), Qt::AlignLeft | Qt::AlignVCenter, text);
}

// A field that opens a menu carries a small down arrow at its right end.
void menuField(SurfacePainter& painter, const skin::SkinRect& rect, State state, const Palette& palette) {
    painter.field(rect);
    if (state != State::Normal)
        painter.button(rect, state, true);
    const int cx = rect.x + rect.width - 18;
    const int cy = rect.y + rect.height / 2;
    const QPointF arrow[] = {{cx - 6.0, cy - 3.0}, {cx + 6.0, cy - 3.0}, {cx + 0.0, cy + 4.0}};
    painter.painter().setPen(Qt::NoPen);
    painter.painter().setBrush(palette.accent);
    painter.painter().drawPolygon(arrow, 3);
}

// A slider: a track, filled with the accent in the pressed picture, so that the window can
// copy the filled part up to the slider's value.
void slider(QPainter& painter, const skin::SkinRect& rect, State state, const Palette& palette) {
    if (rect.isEmpty())
        return;
    const QRectF track = QRectF(rect.toQRect()).adjusted(0, rect.height / 2.0 - 4, 0, -(rect.height / 2.0 - 4));
    painter.setPen(QPen(palette.deckEdge, 1));
    painter.setBrush(state == State::Down ? palette.accent : state == State::Over ? palette.keyTop : palette.deck);
    painter.drawRect(track);
}

// An enable switch: a small pill, lit in the pressed picture.
void toggle(QPainter& painter, const skin::SkinRect& rect, State state, const Palette& palette) {
    if (rect.isEmpty())
        return;
    const QRectF r = QRectF(rect.toQRect()).adjusted(6, 5, -6, -5);
    painter.setPen(QPen(state == State::Normal ? palette.keyEdge : palette.accent, 1.2));
    painter.setBrush(state == State::Down ? palette.accentDim : palette.deck);
    painter.drawRoundedRect(r, r.height() / 2, r.height() / 2);
    const qreal knob = r.height() - 4;
    const qreal x = state == State::Down ? r.right() - knob - 2 : r.left() + 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(state == State::Down ? palette.accent : palette.textDim);
    painter.drawEllipse(QRectF(x, r.top() + 2, knob, knob));
}

QImage drawLighting(const skin::KeyboardMainLayout& main, const skin::SkinLayout& led, QSize size,
                    const QPainterPath& shape, State state) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    const Palette palette;
    SurfacePainter painter(image, palette);
    drawMainChrome(painter, main, shape, state);
    label(painter.painter(), main.layout.rects[kProfileLabel], captionOf(main.layout, kProfileLabel), palette);
    if (led.size() < skin::KeyboardLightingLayout::kRecords)
        return image;
    const auto rect = [&](int record) { return led.rects[static_cast<size_t>(record)]; };
    for (int record : {16, 17, 18, 19, 28, 29, 30})
        label(painter.painter(), rect(record), captionOf(led, record), palette);
    const QString hint = captionOf(led, 31);
    if (!hint.isEmpty()) {
        painter.painter().setFont(captionFont(13, false));
        painter.painter().setPen(palette.text);
        painter.painter().drawText(rect(31).toQRect(), Qt::AlignLeft | Qt::AlignVCenter, hint);
    }
    for (int record = 0; record <= 6; ++record) // the swatches; the window fills them
        painter.button(rect(record), state, true);
    for (int record = 7; record <= 13; ++record)
        toggle(painter.painter(), rect(record), state, palette);
    for (int record : {14, 15, 21, 22, 23, 24, 25, 26, 27, 45, 47, 48, 49, 50}) {
        painter.button(rect(record), state, true);
        painter.caption(rect(record), captionOf(led, record), state, 13);
    }
    menuField(painter, rect(35), state, palette);
    menuField(painter, rect(36), state, palette);
    slider(painter.painter(), rect(40), state, palette);
    slider(painter.painter(), rect(41), state, palette);
    return image;
}

// The greyed look: the normal picture under a veil of the background colour, so that what a
// mode does not use is still there but plainly out of reach.
QImage drawDisabled(const QImage& normal) {
    QImage image = normal;
    QPainter painter(&image);
    painter.fillRect(image.rect(), QColor(0x0b, 0x0c, 0x0f, 190));
    // Fine diagonal lines over the veil: the usual sign of a control that is switched off.
    painter.setPen(QPen(QColor(0x3a, 0x3f, 0x48), 1));
    for (int x = -image.height(); x < image.width(); x += 7)
        painter.drawLine(x, image.height(), x + image.height(), 0);
    return image;
}

QImage drawMacroPage(const skin::KeyboardMainLayout& main, const skin::KeyboardMacroLayout& macro, QSize size,
                     const QPainterPath& shape, State state) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    const Palette palette;
    SurfacePainter painter(image, palette);
    drawMainChrome(painter, main, shape, state);
    label(painter.painter(), main.layout.rects[kProfileLabel], captionOf(main.layout, kProfileLabel), palette);
    for (const skin::SkinRect& display : macro.displays)
        painter.field(display);
    painter.field(macro.repeatRect);
    // The page's buttons: every record with a place; the macro editor gives them their work.
    for (int record = 0; record < macro.layout.size(); ++record) {
        const skin::SkinRect& rect = macro.layout.rects[static_cast<size_t>(record)];
        if (rect.isEmpty())
            continue;
        painter.button(rect, state, true);
        painter.caption(rect, captionOf(macro.layout, record), state, 13);
    }
    return image;
}

} // namespace

bool drawPagePictures(const QString& languageFolder, const QString& skinFolder) {
    const QDir language(languageFolder);
    const std::filesystem::path folder = languageFolder.toStdString();
    const auto main = skin::loadKeyboardMainLayout(folder, nullptr);
    const auto led = skin::loadKeyboardLightingLayout(folder, nullptr);
    const auto macro = skin::loadKeyboardMacroLayout(folder, nullptr);
    const QSize size = pictureSize(language.filePath("skin_main.ini"), QSize(1100, 600));
    const QPainterPath shape = mainOutline(size);
    const QDir out(skinFolder);
    bool ok = true;
    for (const State state : {State::Normal, State::Over, State::Down}) {
        const QImage lighting = drawLighting(main, led.layout, size, shape, state);
        ok = writePicture(lighting, out.filePath(QStringLiteral("led_%1.jpg").arg(stateName(state)))) && ok;
        if (state == State::Normal)
            ok = writePicture(drawDisabled(lighting), out.filePath(QStringLiteral("led_null.jpg"))) && ok;
        ok = writePicture(drawMacroPage(main, macro, size, shape, state),
                          out.filePath(QStringLiteral("advanced_%1.jpg").arg(stateName(state)))) && ok;
    }
    return ok;
}

} // namespace skingen
