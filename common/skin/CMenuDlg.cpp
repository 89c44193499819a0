/*
 * Builds every first-level popup from its kind and the program in the context, for both the
 * keyboard and the mouse. The constructor picks the pictures, row geometry and window outline from
 * kind tables. Hovering a row that has a cascade opens a CSubMenuDlg beside it, replacing any open
 * one. A click goes to the kind's click function, and the outcome is delivered. Keyboard kinds 15
 * and 16 paint colour swatches or a key's name over the picture.
 */
#include "common/skin/CMenuDlg.h"

#include "common/skin/CSubMenuDlg.h"
#include "common/skin/CMacSelMenuDlg.h"
#include "common/skin/SkinPicture.h"

#include <QFontMetrics>
#include <QMessageBox>
#include <QPainter>

namespace skin {

CMenuDlg::CMenuDlg(const PopupContext& context, int kind, QWidget* parent)
    : PopupSurface(context, QString::fromLatin1(kTitle), parent), m_kind(kind) {
    PopupGeometry geometry;
    if (isKeyboard()) {
        const PopupPictures names = keyboardKindPictures(kind);
        // Only kind 22 checks for the MacR mask file beforehand; a missing file is reported but
        // loading goes on.
        if (kind == 22)
            checkMacRMask(picture(names.mask));
        const QImage mask = loadPopupMask(picture(names.mask));
        // Stands in when the context carries no keyboard data, so the geometry is still computed,
        // from empty counts.
        static const KeyboardMenuData kNoData;
        geometry = keyboardMenuGeometry(kind, mask.size(),
                                        context.keyboard ? *context.keyboard : kNoData);
        // Kinds whose table gives no over or down picture, such as kind 16, reuse the normal
        // picture for those states.
        setFace({picture(names.normal), picture(names.over.empty() ? names.normal : names.over),
                 picture(names.down.empty() ? names.normal : names.down)});
        m_region = SkinRegionFromMask(mask, geometry.width, geometry.visibleHeight);
        setRows(geometry, kKeyboardPopupRows);
    } else {
        const std::string base = mouseKindPicture(kind);
        if (kind == 12 || kind == 13)
            checkMacRMask(picture(base + "_mask.jpg"));
        const QImage mask = loadPopupMask(picture(base + "_mask.jpg"));
        geometry = mouseMenuGeometry(kind, mask.size());
        setFace({picture(base + "_normal.jpg"), picture(base + "_over.jpg"),
                 picture(base + "_down.jpg")});
        setRows(geometry, kMousePopupRows);
    }
    // The mouse branch never sets m_region, and a mask may yield an empty region, so both fall
    // back to the plain rectangle of the visible rows.
    if (m_region.isEmpty())
        m_region = QRegion(0, 0, geometry.width, geometry.visibleHeight);
    setMask(m_region);
}

void CMenuDlg::checkMacRMask(const std::filesystem::path& mask) {
    if (std::filesystem::exists(mask))
        return;
    // The text is shown through the context's reportMissing hook when set, otherwise in a warning
    // box over the parent.
    const QString text = QStringLiteral("找不到 MacR_mask.jpg");
    if (context().reportMissing)
        context().reportMissing(text);
    else
        QMessageBox::warning(parentWidget(), QString(), text);
}

std::vector<std::string> CMenuDlg::rowTexts() const {
    if (isKeyboard())
        return context().keyboard ? keyboardMenuTexts(m_kind, *context().keyboard)
                                  : std::vector<std::string>();
    // Without the program's data the popup shows no texts.
    return context().mouse ? mouseMenuTexts(m_kind, *context().mouse) : std::vector<std::string>();
}

TextPlace CMenuDlg::textPlace() const {
    // Mouse popups always centre their texts; keyboard kinds take their placement from the kind
    // table.
    return isKeyboard() ? keyboardKind(m_kind).place : TextPlace::Centre;
}

QFont CMenuDlg::textFont() const {
    return isKeyboard() && keyboardKind(m_kind).smallFont ? context().smallFont
                                                           : context().mainFont;
}

bool CMenuDlg::rowTicked(int row) const {
    // Only keyboard kind 12, the checklist, shows ticks. Row r reads flags[r - 1], and rows beyond
    // the flags stay unticked.
    if (!isKeyboard() || m_kind != 12 || context().keyboard == nullptr)
        return false;
    const std::vector<bool>& flags = context().keyboard->flags;
    return row >= 1 && row <= static_cast<int>(flags.size()) && flags[static_cast<size_t>(row - 1)];
}

void CMenuDlg::hoverChanged(int row) {
    // The mouse test passes zero groups, since only the cascade type matters here; a type of -1
    // means the row opens nothing.
    const bool opens = isKeyboard() ? keyboardCascadeType(m_kind, row) != 0
                                    : mouseCascadeFor(m_kind, row, 0).type >= 0;
    if (opens)
        openCascade(row);
}

void CMenuDlg::openCascade(int row) {
    if (m_cascade)
        m_cascade->close(); // the new cascade replaces the open one
    // Both placements put the cascade against the right edge of this popup. For the keyboard it
    // lines up with the hovered row, so row 3 with 20-pixel rows starts 40 pixels down.
    const QPoint topLeft = geometry().topLeft();
    const PopupGeometry& rows = popupGeometry();
    if (isKeyboard()) {
        const int type = keyboardCascadeType(m_kind, row);
        // The keyboard's cascade has no mouse origin, so an empty MouseCascade is passed.
        m_cascade = new CSubMenuDlg(context(), type, MouseCascade{}, this);
        m_cascade->move(topLeft.x() + rows.width, topLeft.y() + (row - 1) * rows.rowHeight);
    } else {
        const int groups = context().mouse ? static_cast<int>(context().mouse->groups.size()) : 0;
        const MouseCascade cascade = mouseCascadeFor(m_kind, row, groups);
        // The mouse's cascade is placed by the row offset that mouseCascadeFor gives, not by the
        // hovered row, and gets a fixed 300 by 721 frame.
        m_cascade = new CSubMenuDlg(context(), cascade.type, cascade, this);
        m_cascade->setGeometry(topLeft.x() + rows.width,
                               topLeft.y() + cascade.rowOffset * rows.rowHeight, 300, 721);
    }
    m_cascade->show();
}

void CMenuDlg::clicked(int row) {
    if (isKeyboard()) {
        if (context().keyboard != nullptr)
            deliver(keyboardMenuClick(m_kind, row, *context().keyboard));
        return;
    }
    if (context().mouse != nullptr)
        deliver(mouseMenuClick(m_kind, row, *context().mouse));
}

void CMenuDlg::paintExtras(QPainter& painter) const {
    if (!isKeyboard())
        return;
    // Only keyboard kinds 15 and 16 paint on top of the picture.
    if (m_kind == 15)
        paintSwatches(painter);
    else if (m_kind == 16)
        paintKeyInfo(painter);
}

// The colour menu: row 1 shows the seven colours side by side (the colour cycle), rows 2 to 8
// one colour each.
void CMenuDlg::paintSwatches(QPainter& painter) const {
    if (context().keyboard == nullptr)
        return;
    const std::vector<uint32_t>& colours = context().keyboard->colours;
    const PopupGeometry& rows = popupGeometry();
    const auto colour = [&](size_t index) {
        // Missing colours paint black.
        return index < colours.size() ? QColor(QRgb(colours[index])) : QColor(Qt::black);
    };
    for (int cell = 1; cell <= 7; ++cell) {
        // A width of 140 gives seven 20-pixel cells at x 0, 20, ... 120. Each fill stops one pixel
        // short of the row height, leaving a one-pixel line between rows.
        const QRect area((cell - 1) * rows.width / 7, 0, rows.width / 7, rows.rowHeight - 1);
        painter.fillRect(area, colour(static_cast<size_t>(cell - 1)));
    }
    for (int row = 2; row <= 8; ++row) {
        const QRect area(0, (row - 1) * rows.rowHeight, rows.width, rows.rowHeight - 1);
        // Row r shows colour r - 2, so row 2 shows the first colour.
        painter.fillRect(area, colour(static_cast<size_t>(row - 2)));
    }
}

// The key popup: the function's name centred 20 pixels above the middle, at most 17
// characters and never wider than the popup less 10 pixels.
void CMenuDlg::paintKeyInfo(QPainter& painter) const {
    if (context().keyboard == nullptr)
        return;
    const QFont font = context().mainFont;
    const QFontMetrics metrics(font);
    const int room = popupGeometry().width - 10;
    QString text = QString::fromStdString(context().keyboard->keyInfo).left(17);
    // Characters are dropped from the end until the text fits; with a 150-pixel popup the room is
    // 140 pixels.
    while (!text.isEmpty() && metrics.horizontalAdvance(text) > room)
        text.chop(1);
    const int x = (popupGeometry().width - metrics.horizontalAdvance(text)) / 2;
    // y is the top of the text box; the baseline is found below by adding the font's ascent.
    const int y = (popupGeometry().visibleHeight - metrics.height()) / 2 - 20;
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QPoint(x, y + metrics.ascent()), text);
}

} // namespace skin

namespace skin {
// The QPointer turns null once the cascade object is destroyed, so this returns null rather than a
// dangling pointer.
CSubMenuDlg* CMenuDlg::cascade() const { return m_cascade.data(); }
} // namespace skin
