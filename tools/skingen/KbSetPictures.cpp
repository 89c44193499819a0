/*
 * Renders the key settings dialog's background pictures from the rectangles in its layout file. It
 * writes one mask and, for each of the three field sets in kSets, a normal, an over and a down
 * picture, nine in all. drawSet paints the shared chrome (close icon, confirm and cancel buttons,
 * every tab) and then only the fields its Fields value names. The picture size and outline are
 * derived once and shared by the mask and every picture, so their edges line up.
 */
#include "KbSetPictures.h"

#include "PictureWriter.h"
#include "SurfacePainter.h"
#include "common/skin/KeyboardPageLayouts.h"

#include <QDir>

namespace skingen {
namespace {

// Which fields a picture set shows below the tabs.
enum class Fields { KeyName, GroupAndMacro, FunctionMenu };

struct SetOfPictures {
    const char* base;
    Fields fields;
};

// Each entry yields base_normal.jpg, base_over.jpg and base_down.jpg.
constexpr SetOfPictures kSets[] = {
    {"kb_set", Fields::KeyName},
    {"kb_macset", Fields::GroupAndMacro},
    {"kb_extend", Fields::FunctionMenu},
};

// Normal and any other value map to "normal".
const char* stateName(State state) {
    switch (state) {
    case State::Over: return "over";
    case State::Down: return "down";
    default: return "normal";
    }
}

// A field that opens a menu carries a small down arrow at its right end.
void menuArrow(QPainter& painter, const skin::SkinRect& rect, const Palette& palette) {
    // Centres the arrow 20 px in from the field's right edge. For a field at x 100 with width 200,
    // cx is 280 and the triangle spans 274 to 286, pointing down.
    const int cx = rect.x + rect.width - 20;
    const int cy = rect.y + rect.height / 2;
    const QPointF arrow[] = {{cx - 6.0, cy - 3.0}, {cx + 6.0, cy - 3.0}, {cx + 0.0, cy + 4.0}};
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette.accent);
    painter.drawPolygon(arrow, 3);
}

QImage drawSet(const skin::SkinLayout& layout, QSize size, const QPainterPath& shape,
               Fields fields, State state) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    const Palette palette;
    SurfacePainter painter(image, palette);
    painter.backdrop(shape);
    const auto rect = [&](int record) { return layout.rects[static_cast<size_t>(record)]; };
    // A layout with fewer records than expected yields only the backdrop, so the fixed record
    // indices below never run past the rectangle list.
    if (layout.size() < skin::KeyboardSettingsLayout::kRecords)
        return image;
    painter.icon(rect(skin::kbset::Close), SurfacePainter::Icon::Close, state);
    painter.button(rect(skin::kbset::Confirm), state, true);
    painter.button(rect(skin::kbset::Cancel), state, true);
    for (int record = skin::kbset::FirstTab; record <= skin::kbset::LastTab; ++record)
        painter.tab(rect(record), state);
    // The records under the tabs: the key name, or one or two menu fields.
    if (fields == Fields::KeyName) {
        painter.field(rect(skin::kbset::KeyName));
        // In the normal picture the field stays flat. In the over and down pictures a button face
        // is painted over it.
        if (state != State::Normal)
            painter.button(rect(skin::kbset::KeyName), state, true);
        return image;
    }
    painter.field(rect(skin::kbset::Menu));
    if (state != State::Normal)
        painter.button(rect(skin::kbset::Menu), state, true);
    // The arrow is painted after any button face so it stays visible in every state.
    menuArrow(painter.painter(), rect(skin::kbset::Menu), palette);
    if (fields == Fields::GroupAndMacro) {
        painter.field(rect(skin::kbset::MacroMenu));
        if (state != State::Normal)
            painter.button(rect(skin::kbset::MacroMenu), state, true);
        menuArrow(painter.painter(), rect(skin::kbset::MacroMenu), palette);
    }
    return image;
}

} // namespace

bool drawKeyboardSettingsPictures(const QString& languageFolder, const QString& skinFolder) {
    const QDir language(languageFolder);
    const skin::KeyboardSettingsLayout settings =
        skin::loadKeyboardSettingsLayout(languageFolder.toStdString(), nullptr);
    const QSize size = pictureSize(language.filePath("skin_kbset.ini"), QSize(600, 380));
    const QPainterPath shape = outline(size, 18, 18, 0);
    const QDir out(skinFolder);
    // The mask is written at quality 100, while state pictures use writePicture's default. ok is
    // accumulated, so one failed write does not stop the rest.
    bool ok = writePicture(maskPicture(size, shape), out.filePath("kbset_mask.jpg"), 100);
    for (const SetOfPictures& set : kSets) {
        for (const State state : {State::Normal, State::Over, State::Down}) {
            const QString name = QStringLiteral("%1_%2.jpg").arg(set.base, stateName(state));
            ok = writePicture(drawSet(settings.layout, size, shape, set.fields, state),
                              out.filePath(name)) && ok;
        }
    }
    return ok;
}

} // namespace skingen
