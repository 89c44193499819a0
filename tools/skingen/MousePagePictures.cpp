/*
 * Builds the JPEG pictures of the mouse window's advanced, macro and lighting pages and of the key
 * capture dialog from the layout files of a language folder. drawMousePagePictures loads the main
 * layout first, then each page's records, and a missing file stops it before anything is written.
 * Every page picture goes through drawPage, which paints the shared backdrop, wordmark, deck and
 * leading controls of the main layout, then calls a page drawer for the same state. writeSet
 * renders a picture once per State and writes its _normal, _over and _down files, carrying on
 * after a failed write and returning false at the end.
 */
#include "MousePagePictures.h"

#include "MouseMainPictures.h"
#include "PictureWriter.h"
#include "SurfacePainter.h"
#include "common/skin/SkinLayout.h"

#include <QDir>
#include <QFileInfo>
#include <QRadialGradient>

#include <cstdio>
#include <functional>

namespace skingen {

namespace {

// Only the first 21 records of the main layout are drawn on every page, or fewer when the layout
// is shorter.
constexpr int kSharedControls = 21;

// Prefers the English variant of a layout file: for "skin_mac.ini" it looks for "skin_mac_en.ini"
// in the same folder, and falls back to the given name when that file does not exist.
QString pageLayoutFile(const QDir& language, const QString& chineseName) {
    QString english = chineseName;
    english.replace(QStringLiteral(".ini"), QStringLiteral("_en.ini"));
    const QString englishPath = language.filePath(english);
    return QFileInfo::exists(englishPath) ? englishPath : language.filePath(chineseName);
}

// A missing file prints a message and returns false without touching layout; otherwise the
// section's records from 0 up to last are appended.
bool loadPageLayout(const QString& file, const char* section, skin::SkinLayout& layout, int last) {
    const skin::SkinRecordFile records(file.toStdString(), skin::SkinReadVariant::MouseMain);
    if (!records.exists()) {
        std::fprintf(stderr, "skingen: %s not found\n", qPrintable(file));
        return false;
    }
    skin::appendLayoutRecords(layout, records, section, 0, last);
    return true;
}

// Returns null for an index outside the layout or for an empty record, so each page drawer can
// skip records that a layout file leaves unplaced.
const skin::SkinRect* rectAt(const skin::SkinLayout& layout, int index) {
    if (index < 0 || index >= layout.size() || layout.rects[static_cast<size_t>(index)].isEmpty())
        return nullptr;
    return &layout.rects[static_cast<size_t>(index)];
}

// A page picture: the window's backdrop, wordmark, deck and shared controls, then the page.
using PageDrawer = std::function<void(SurfacePainter&, State)>;

// The default deck is the one the advanced and lighting pages use, and the macro page passes a
// taller one. The page drawer runs last, so its controls sit over the shared ones.
QImage drawPage(const skin::SkinLayout& main, QSize size, State state, const PageDrawer& page,
                QRect deck = QRect(24, 124, 752, 370)) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    const Palette palette;
    SurfacePainter painter(image, palette);
    const QPainterPath shape = mouseOutline(size);
    painter.backdrop(shape);
    painter.wordmark(QPoint(40, 44), QStringLiteral("CALIPER"));
    painter.deck(deck);
    for (int i = 0; i < kSharedControls && i < main.size(); ++i)
        drawMouseSharedControl(painter, main.rects[static_cast<size_t>(i)], i, state);
    page(painter, state);
    return image;
}

// A slider's groove; its pressed look is the filled bar the page copies over the value's
// share of the width.
void slider(SurfacePainter& surface, const skin::SkinRect& rect, State state) {
    const Palette palette;
    QPainter& painter = surface.painter();
    // Insetting by half a pixel keeps the 1-pixel pen inside the record's bounds.
    const QRectF r = QRectF(rect.toQRect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = r.height() / 2;
    painter.setPen(QPen(state == State::Over ? palette.accent : palette.deckEdge, 1));
    if (state == State::Down) {
        QLinearGradient fill(r.topLeft(), r.topRight());
        fill.setColorAt(0, palette.accentDim);
        fill.setColorAt(1, palette.accent);
        painter.setBrush(fill);
    } else {
        painter.setBrush(QColor(0x08, 0x09, 0x0b));
    }
    painter.drawRoundedRect(r, radius, radius);
    // Tick marks under the groove make the steps readable.
    painter.setPen(QPen(palette.textDim, 1));
    // Eleven ticks, for i from 0 to 10, mark both ends and every tenth of the width; on a groove
    // 200 wide they fall every 20 pixels.
    for (int i = 0; i <= 10; ++i) {
        const qreal x = r.left() + r.width() * i / 10;
        painter.drawLine(QPointF(x, r.bottom() + 3), QPointF(x, r.bottom() + 6));
    }
}

// A level's enable switch: a pill, off on the left, on (lit) on the right.
void levelSwitch(SurfacePainter& surface, const skin::SkinRect& rect, State state) {
    const Palette palette;
    QPainter& painter = surface.painter();
    const QRectF r = QRectF(rect.toQRect()).adjusted(2, 4, -2, -4);
    // Only the pressed picture shows the switch on, with its knob at the right end; the over
    // picture keeps it off but gives the edge the accent.
    const bool on = state == State::Down;
    painter.setPen(QPen(state == State::Normal ? palette.deckEdge : palette.accent, 1.2));
    painter.setBrush(on ? palette.accentDim : QColor(0x08, 0x09, 0x0b));
    painter.drawRoundedRect(r, r.height() / 2, r.height() / 2);
    // The knob is a circle 2 pixels inside the pill's top, bottom and nearer end; for a record 28
    // high the pill is 20 high and the knob 16.
    const qreal knob = r.height() - 4;
    const QRectF k(on ? r.right() - knob - 2 : r.left() + 2, r.top() + 2, knob, knob);
    painter.setBrush(on ? palette.accent : palette.textDim);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(k);
}

void drawAdvanced(SurfacePainter& surface, const skin::SkinLayout& page, State state) {
    // Records 1, 4, 7 and 29 are slider grooves, 10 to 13 switches, 15 to 18 and 31, 32 buttons,
    // and the listed ones fields; any record that rectAt rejects is skipped.
    for (const int index : {1, 4, 7, 29})
        if (const auto* rect = rectAt(page, index))
            slider(surface, *rect, state);
    for (int index = 10; index <= 13; ++index)
        if (const auto* rect = rectAt(page, index))
            levelSwitch(surface, *rect, state);
    for (int index = 15; index <= 18; ++index)
        if (const auto* rect = rectAt(page, index))
            surface.button(*rect, state, true);
    for (const int index : {2, 5, 8, 19, 20, 21, 22})
        if (const auto* rect = rectAt(page, index))
            surface.field(*rect);
    for (const int index : {31, 32})
        if (const auto* rect = rectAt(page, index))
            surface.button(*rect, state, true);
    // The DPI slider's whole area shows a soft glow when the pointer is over it.
    if (state == State::Over)
        if (const auto* rect = rectAt(page, 30))
            surface.painter().fillRect(rect->toQRect(), QColor(255, 255, 255, 8));
    // Record 29's groove is drawn again after record 30's glow, so in the over and down pictures
    // the glow does not tint it.
    if (state == State::Over || state == State::Down)
        if (const auto* track = rectAt(page, 29))
            slider(surface, *track, state);
}

void drawMacro(SurfacePainter& surface, const skin::SkinLayout& page, const skin::SkinLayout& lists,
               const skin::SkinLayout& edits, State state) {
    for (int index = 2; index <= 5; ++index)
        if (const auto* rect = rectAt(page, index))
            surface.button(*rect, state, true);
    // Every placed record of the macro lists and edit layouts becomes a field, the same in all
    // three states.
    for (const skin::SkinLayout* layout : {&lists, &edits})
        for (const skin::SkinRect& rect : layout->rects)
            if (!rect.isEmpty())
                surface.field(rect);
}

// The preview: the mouse seen from above with its indicator light in one colour (or dark).
void drawPreview(SurfacePainter& surface, const skin::SkinRect& area, const QColor& light, bool lit) {
    const Palette palette;
    QPainter& painter = surface.painter();
    // The save, clip and restore keep the glow and the body inside the preview record and hand the
    // painter back with its earlier pen, brush and hints.
    painter.save();
    painter.setClipRect(area.toQRect());
    painter.fillRect(area.toQRect(), QColor(0x08, 0x09, 0x0b));
    const QPointF centre = QRectF(area.toQRect()).center();
    if (lit) {
        // The glow is centred 40 pixels above the record's centre with a radius of 150, fading
        // from the light at alpha 120 to clear.
        QRadialGradient glow(centre + QPointF(0, -40), 150);
        glow.setColorAt(0, QColor(light.red(), light.green(), light.blue(), 120));
        glow.setColorAt(1, QColor(0, 0, 0, 0));
        painter.fillRect(area.toQRect(), glow);
    }
    // The body is a 120 by 240 rounded shape centred on the record; a line from its top splits the
    // buttons, and the lamp sits 104 pixels below that top.
    const QRectF body(centre.x() - 60, centre.y() - 120, 120, 240);
    QPainterPath shape;
    shape.addRoundedRect(body, 60, 70);
    QLinearGradient fill(body.topLeft(), body.bottomLeft());
    fill.setColorAt(0, palette.keyTop);
    fill.setColorAt(1, palette.deck);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(shape, fill);
    painter.setPen(QPen(palette.keyEdge, 1.5));
    painter.drawPath(shape);
    painter.drawLine(QPointF(body.center().x(), body.top()), QPointF(body.center().x(), body.top() + 90));
    const QRectF lamp(body.center().x() - 7, body.top() + 104, 14, 30);
    painter.setPen(QPen(lit ? light.lighter(130) : palette.deckEdge, 1.5));
    painter.setBrush(lit ? light : QColor(0x2a, 0x2d, 0x33));
    painter.drawRoundedRect(lamp, 7, 7);
    painter.setPen(QPen(palette.deckEdge, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(area.toQRect()).adjusted(0.5, 0.5, -0.5, -0.5));
    painter.restore();
}

void drawLighting(SurfacePainter& surface, const skin::SkinLayout& page, State state, const QColor& light,
                  bool lit) {
    // Buttons 1 to 4 take the page's state; record 5, the preview, depends only on the variant's
    // light and lit flag.
    for (int index = 1; index <= 4; ++index)
        if (const auto* rect = rectAt(page, index))
            surface.button(*rect, state, true);
    if (const auto* rect = rectAt(page, 5))
        drawPreview(surface, *rect, light, lit);
}

// The 14 by 26 knob keeps a transparent background, which is why it is saved as PNG rather than
// through writePicture's JPEG.
QImage knobPicture() {
    const Palette palette;
    QImage knob(QSize(14, 26), QImage::Format_ARGB32_Premultiplied);
    knob.fill(Qt::transparent);
    QPainter painter(&knob);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 1.5));
    painter.setBrush(palette.accent);
    painter.drawRoundedRect(QRectF(1, 1, 12, 24), 4, 4);
    painter.setPen(QPen(palette.accentDim, 1));
    for (const qreal y : {9.5, 13.0, 16.5})
        painter.drawLine(QPointF(4, y), QPointF(10, y));
    return knob;
}

// Uses the dialog's own size and outline rather than the main window's: record 3 is the name
// field, and records 1 and 2 are buttons.
QImage drawKeyset(const skin::SkinLayout& layout, QSize size, const QPainterPath& shape, State state) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    const Palette palette;
    SurfacePainter painter(image, palette);
    painter.backdrop(shape);
    if (const auto* name = rectAt(layout, 3))
        painter.field(*name);
    for (const int index : {1, 2})
        if (const auto* rect = rectAt(layout, index))
            painter.button(*rect, state, true);
    return image;
}

// Each write runs even after an earlier one fails, because the call comes before && ok; the result
// is false if any of the three failed.
bool writeSet(const QDir& out, const QString& base, const std::function<QImage(State)>& draw) {
    bool ok = writePicture(draw(State::Normal), out.filePath(base + "_normal.jpg"));
    ok = writePicture(draw(State::Over), out.filePath(base + "_over.jpg")) && ok;
    ok = writePicture(draw(State::Down), out.filePath(base + "_down.jpg")) && ok;
    return ok;
}

} // namespace

bool drawMousePagePictures(const QString& languageFolder, const QString& skinFolder) {
    const QDir language(languageFolder);
    const QDir out(skinFolder);
    skin::SkinLayout main;
    QSize size;
    // Without the main layout no page can be drawn, so nothing is written.
    if (!loadMouseMainLayout(languageFolder, main, size))
        return false;
    skin::SkinLayout advanced, macro, lists, edits, colour, keyset;
    const QString macroFile = pageLayoutFile(language, QStringLiteral("skin_mac.ini"));
    const QString keysetFile = pageLayoutFile(language, QStringLiteral("skin_keyset.ini"));
    // The last argument is the highest record index read from each section, for example 34 for the
    // advanced page and 2 for the macro lists; the first failed load ends the chain.
    if (!loadPageLayout(pageLayoutFile(language, QStringLiteral("skin_advance.ini")), "BUTTONPOS", advanced, 34) ||
        !loadPageLayout(macroFile, "BUTTONPOS", macro, 22) || !loadPageLayout(macroFile, "MACRODISPLAY", lists, 2) ||
        !loadPageLayout(macroFile, "EDIT", edits, 1) ||
        !loadPageLayout(pageLayoutFile(language, QStringLiteral("skin_color.ini")), "BUTTONPOS", colour, 22) ||
        !loadPageLayout(keysetFile, "BUTTONPOS", keyset, 3))
        return false;

    bool ok = writeSet(out, QStringLiteral("advanced"), [&](State state) {
        return drawPage(main, size, state, [&](SurfacePainter& s, State st) { drawAdvanced(s, advanced, st); });
    });
    ok = writeSet(out, QStringLiteral("mac"), [&](State state) {
        // The macro lists reach lower than the other pages' controls.
        return drawPage(main, size, state,
                        [&](SurfacePainter& s, State st) { drawMacro(s, macro, lists, edits, st); },
                        QRect(24, 124, 752, 410));
    }) && ok;
    // The lighting page: the state of its controls with the preview light of one colour.
    struct Variant {
        const char* name;
        State state;
        QColor light;
        bool lit;
    };
    // Each variant gives a file name, the state its buttons show and the preview light; the grey
    // one is unlit, so its colour is never painted.
    const Variant variants[] = {
        {"color_normal_pink", State::Normal, QColor(0xff, 0x5f, 0xb0), true},
        {"color_over_red", State::Over, QColor(0xff, 0x3b, 0x3b), true},
        {"color_down_purple", State::Down, QColor(0xa8, 0x5c, 0xff), true},
        {"color_over_blue", State::Over, QColor(0x2f, 0x86, 0xff), true},
        {"color_normal_gray", State::Normal, QColor(0x60, 0x60, 0x66), false},
    };
    for (const Variant& variant : variants) {
        const QImage image = drawPage(main, size, variant.state, [&](SurfacePainter& s, State st) {
            drawLighting(s, colour, st, variant.light, variant.lit);
        });
        ok = writePicture(image, out.filePath(QString::fromLatin1(variant.name) + ".jpg")) && ok;
    }
    if (!knobPicture().save(out.filePath(QStringLiteral("moveRect.png")), "png")) {
        std::fprintf(stderr, "skingen: cannot write moveRect.png\n");
        ok = false;
    }
    // The key capture dialog takes its size from its own layout file, or 600 by 360 when that size
    // is absent or out of range; its outline has 20-pixel cuts and no notch.
    const QSize keysetSize = pictureSize(keysetFile, QSize(600, 360));
    const QPainterPath keysetShape = outline(keysetSize, 20, 20, 0);
    // The mask is written at quality 100 so that compression blurs its black and white edge as
    // little as possible.
    ok = writePicture(maskPicture(keysetSize, keysetShape), out.filePath("keyset_mask.jpg"), 100) && ok;
    ok = writeSet(out, QStringLiteral("keyset"),
                  [&](State state) { return drawKeyset(keyset, keysetSize, keysetShape, state); }) && ok;
    return ok;
}

} // namespace skingen
