/*
 * Renders the keyboard program's main window pictures and its warning dialog pictures from their
 * layout files. drawMain layers its content in this order: the chrome from drawMainChrome, a deck
 * behind the keys, main records from 13 up, then one key cap or roller per key record.
 * drawMainPictures writes that in three states next to a mask cut from the same outline.
 * drawMainChrome and mainOutline are exported through the header as the frame every page of the
 * window shares.
 */
#include "MainPictures.h"

#include "PictureWriter.h"
#include "SurfacePainter.h"
#include "common/skin/SkinLayout.h"

#include <QDir>

namespace skingen {

namespace {

// Records below kMainRecords are the window's buttons and labels; every record from here on is a
// key.
constexpr int kFirstKey = skin::KeyboardMainLayout::kMainRecords;
// The records 124 and 125 past the first key are drawn as rollers instead of key caps.
constexpr int kFirstScroll = kFirstKey + 124;

// The area the key caps sit on: the union of all key rectangles with a margin.
QRect deckArea(const skin::SkinLayout& layout) {
    // Starts null, and uniting a null QRect returns the other rectangle, so the first non-empty
    // key sets the area. If every key rect is empty, the area stays null and the margin turns it
    // into a 28 x 28 square around the origin.
    QRect area;
    for (int i = kFirstKey; i < layout.size(); ++i) {
        const skin::SkinRect& rect = layout.rects[static_cast<size_t>(i)];
        if (!rect.isEmpty())
            area = area.united(rect.toQRect());
    }
    // Keys spanning x 100 to 900 and y 200 to 500 give a deck from 86 to 914 and 186 to 514.
    return area.adjusted(-14, -14, 14, 14);
}

void drawMainButton(SurfacePainter& painter, const skin::SkinLayout& layout, int index,
                    State state) {
    const skin::SkinRect& rect = layout.rects[static_cast<size_t>(index)];
    const QString caption = QString::fromStdString(layout.captions[static_cast<size_t>(index)]);
    using Icon = SurfacePainter::Icon;
    // The case labels are record numbers of the main layout, so these assignments fix which record
    // gets which look.
    switch (index) {
    case 1:
        painter.icon(rect, Icon::Close, state);
        break;
    case 3:
        painter.icon(rect, Icon::Minimise, state);
        break;
    case 4:
        painter.icon(rect, Icon::Tray, state);
        break;
    case 5:
    case 6:
    case 7:
        painter.tab(rect, state);
        painter.caption(rect, caption, state, 14);
        break;
    case 8:
        painter.button(rect, state, true);
        painter.icon(rect, Icon::Menu, state);
        break;
    case 2:
    case 9:
    case 10:
    case 11:
        painter.button(rect, state, true);
        // Record 2 gets caption size 16; records 9 to 11 get 12.
        painter.caption(rect, caption, state, index == 2 ? 16 : 12);
        break;
    default:
        // Records 12 and up show their captions at run time; the buttons among them
        // (21 to 27) get a face, the labels none.
        if (index >= 21 && index <= 27)
            painter.button(rect, state, true);
        break;
    }
}

QImage drawMain(const skin::KeyboardMainLayout& main, QSize size, const QPainterPath& shape,
                State state) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    const Palette palette;
    SurfacePainter painter(image, palette);
    drawMainChrome(painter, main, shape, state);
    painter.deck(deckArea(main.layout));
    // Starts at 13 because drawMainChrome has already painted records 1 to 12 on this image.
    for (int i = 13; i < kFirstKey; ++i)
        drawMainButton(painter, main.layout, i, state);
    // Key records are not filtered here, so empty rectangles are passed on to roller and keyCap as
    // well.
    for (int i = kFirstKey; i < main.layout.size(); ++i) {
        const skin::SkinRect& rect = main.layout.rects[static_cast<size_t>(i)];
        if (i == kFirstScroll || i == kFirstScroll + 1)
            painter.roller(rect, state);
        else
            painter.keyCap(rect, state);
    }
    return image;
}

} // namespace

void drawMainChrome(SurfacePainter& painter, const skin::KeyboardMainLayout& main, const QPainterPath& shape,
                    State state) {
    painter.backdrop(shape);
    painter.wordmark(QPoint(32, 44), QStringLiteral("TESSEL"));
    painter.field(main.editRect);
    // The size check stops a short layout from being indexed past its end. Record 0 is never
    // drawn.
    for (int i = 1; i <= 12 && i < main.layout.size(); ++i)
        drawMainButton(painter, main.layout, i, state);
}

// Shared by the mask and the state pictures so their edges match.
QPainterPath mainOutline(QSize size) { return outline(size, 34, 50, 260); }

bool drawMainPictures(const QString& languageFolder, const QString& skinFolder) {
    const QDir language(languageFolder);
    const auto main = skin::loadKeyboardMainLayout(languageFolder.toStdString(), nullptr);
    const QSize size = pictureSize(language.filePath("skin_main.ini"), QSize(1100, 600));
    const QPainterPath shape = mainOutline(size);
    const QDir out(skinFolder);
    // Each write runs even if an earlier one failed; ok only reports whether all of them
    // succeeded.
    bool ok = writePicture(maskPicture(size, shape), out.filePath("main_mask.jpg"), 100);
    ok = writePicture(drawMain(main, size, shape, State::Normal), out.filePath("main_normal.jpg")) && ok;
    ok = writePicture(drawMain(main, size, shape, State::Over), out.filePath("main_over.jpg")) && ok;
    ok = writePicture(drawMain(main, size, shape, State::Down), out.filePath("main_down.jpg")) && ok;
    return ok;
}

bool drawWarningPictures(const QString& languageFolder, const QString& skinFolder) {
    const QDir language(languageFolder);
    const skin::SkinLayout layout = skin::loadKeyboardWarningLayout(languageFolder.toStdString());
    const QSize size = pictureSize(language.filePath("LBWarning.ini"), QSize(400, 200));
    const QPainterPath shape = outline(size, 18, 18, 0);
    const QDir out(skinFolder);
    bool ok = writePicture(maskPicture(size, shape), out.filePath("warning_mask.jpg"), 100);
    // The warning dialog has only normal and over pictures, no down picture.
    for (const State state : {State::Normal, State::Over}) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::white);
        SurfacePainter painter(image, Palette());
        painter.backdrop(shape);
        // The warning icon has a fixed position and is always drawn in the normal state, whatever
        // state the picture is for.
        painter.icon(skin::SkinRect{16, 10, 28, 28}, SurfacePainter::Icon::Warning, State::Normal);
        // Records 0 and 1 become the check and cross buttons. With fewer records, only the
        // backdrop and the icon are drawn.
        if (layout.size() >= 2) {
            painter.button(layout.rects[0], state, true);
            painter.icon(layout.rects[0], SurfacePainter::Icon::Check, state);
            painter.button(layout.rects[1], state, true);
            painter.icon(layout.rects[1], SurfacePainter::Icon::Cross, state);
        }
        const char* name = state == State::Normal ? "warning_normal.jpg" : "warning_over.jpg";
        ok = writePicture(image, out.filePath(name)) && ok;
    }
    return ok;
}

} // namespace skingen
