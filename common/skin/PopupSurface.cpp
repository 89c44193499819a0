/*
 * Implements the behaviour all skinned popups share: a subclass sets its pictures with setFace and
 * its geometry with setRows, then supplies row texts and click handling through the virtual hooks.
 * Qt mouse events, or direct calls from the demo and tests, go through pointerMoved,
 * pointerPressed and pointerReleased, which keep the hover row and pressed state and ask for
 * repaints. Painting rebuilds the whole image in compose. A subclass turns a click into a
 * PopupOutcome for deliver. Until setRows runs the row height is zero, so no row is hit.
 */
#include "common/skin/PopupSurface.h"

#include "common/skin/PopupPicture.h"
#include "common/skin/SkinPicture.h"
#include "platform/ui/MessageBus.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

namespace skin {

namespace {

// The colour under a popup's pictures where a picture is missing or ends.
const QColor kPopupBackground(22, 22, 22);

} // namespace

// A tool window the window manager ignores and that takes no focus; WA_DeleteOnClose makes each
// close, including those from deliver and closePopupsTitled, delete the popup.
PopupSurface::PopupSurface(const PopupContext& context, const QString& title, QWidget* parent)
    : ui::SkinnedWindow(parent, Qt::Tool | Qt::X11BypassWindowManagerHint |
                                    Qt::WindowDoesNotAcceptFocus | Qt::WindowStaysOnTopHint),
      m_context(context) {
    setWindowTitle(title);
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
}

void PopupSurface::setRows(const PopupGeometry& geometry, int lastRow) {
    m_geometry = geometry;
    m_lastRow = lastRow;
    // Clamped to 1 so an empty geometry still gives a window of valid size.
    resize(std::max(1, geometry.width), std::max(1, geometry.visibleHeight));
}

std::filesystem::path PopupSurface::picture(const std::string& name) const {
    return m_context.skinFolder / name;
}

QPoint PopupSurface::rowCentre(int row) const {
    return popupRowRect(row, m_geometry.width, m_geometry.rowHeight).center();
}

void PopupSurface::pointerMoved(QPoint local) {
    const int row = popupRowAt(local, m_geometry.width, m_geometry.rowHeight, m_lastRow);
    // An unchanged row returns early, so hoverRepaints counts only changes; the 254 start makes
    // the first move count even onto no row (255). A row the subclass refuses keeps the old
    // highlight.
    if (row == m_hover || !acceptsHover(row))
        return;
    m_hover = row;
    ++m_hoverRepaints;
    update();
    hoverChanged(row);
}

void PopupSurface::pointerPressed() {
    m_pressed = true;
    update();
}

void PopupSurface::pointerReleased() {
    m_pressed = false;
    update();
    // The click goes to the row last hovered, which can be 255 or the 254 start value; the kind
    // decides what those do.
    clicked(m_hover);
}

// With acted false nothing happens; messages are posted before close, which ends and deletes the
// popup.
void PopupSurface::deliver(const PopupOutcome& outcome) {
    if (!outcome.acted)
        return;
    for (const ui::WindowMessage& message : outcome.messages)
        ui::MessageBus::post(m_context.messageTarget, message);
    if (outcome.repaintOwner)
        repaintMainWindow();
    if (outcome.close)
        close();
}

void PopupSurface::repaintMainWindow() {
    if (m_context.mainWindow != nullptr)
        m_context.mainWindow->update();
}

QImage PopupSurface::compose() const {
    QImage canvas(std::max(1, width()), std::max(1, height()), QImage::Format_RGB32);
    canvas.fill(kPopupBackground);
    QPainter painter(&canvas);
    // At least visibleHeight tall, so the extended pictures have a band for every visible row.
    const int tall = std::max(height(), m_geometry.visibleHeight);
    painter.drawImage(QPoint(0, 0),
                      extendPopupPicture(SkinLoadPicture(m_face.normal), tall, m_geometry.rowHeight));
    const QImage state = extendPopupPicture(SkinLoadPicture(m_pressed ? m_face.down : m_face.over),
                                            tall, m_geometry.rowHeight);
    for (int row = 1; row <= m_lastRow; ++row) {
        if (row == m_hover || rowTicked(row)) {
            const QRect band = popupRowRect(row, m_geometry.width, m_geometry.rowHeight);
            // Copies the row's band from the same place in the state picture, so hovered and
            // ticked rows show the over picture, or down while pressed.
            painter.drawImage(band.topLeft(), state, band);
        }
    }
    drawTexts(painter);
    paintExtras(painter);
    return canvas;
}

int PopupSurface::textLeft(const QString& text, const QFont& font) const {
    const int centred = (m_geometry.width - QFontMetrics(font).horizontalAdvance(text)) / 2;
    switch (textPlace()) {
    // Width 120 and a 40 px text give centred 40, so CentreLess8 gives 32.
    case TextPlace::CentreLess8: return centred - 8;
    case TextPlace::CentreLess16: return centred - 16;
    case TextPlace::Left2: return 2;
    case TextPlace::Left5: return 5;
    case TextPlace::Left15: return 15;
    default: return centred;
    }
}

void PopupSurface::drawTexts(QPainter& painter) const {
    if (textPlace() == TextPlace::Swatches || textPlace() == TextPlace::KeyInfo)
        return;
    const QFont font = textFont();
    const QFontMetrics metrics(font);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.setBackgroundMode(Qt::TransparentMode);
    const std::vector<std::string> texts = rowTexts();
    // Texts past visibleRows are not drawn, nor rows the list has no text for.
    const int rows = std::min(static_cast<int>(texts.size()), m_geometry.visibleRows);
    for (int row = 1; row <= rows; ++row) {
        const QString text = QString::fromStdString(texts[static_cast<size_t>(row - 1)]);
        // The baseline is the centred top plus ascent: rowHeight 24, text 15 tall, row 2 gives top
        // 28.
        const int top = popupTextTop(row, m_geometry.rowHeight, metrics.height());
        painter.drawText(QPoint(textLeft(text, font), top + metrics.ascent()), text);
    }
}

void PopupSurface::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), compose());
}

// The popups opened from this one are windows of their own; they go when this one goes.
void PopupSurface::hideEvent(QHideEvent* event) {
    for (PopupSurface* child : findChildren<PopupSurface*>(Qt::FindDirectChildrenOnly))
        child->hide();
    ui::SkinnedWindow::hideEvent(event);
}

void PopupSurface::mouseMoveEvent(QMouseEvent* event) {
    pointerMoved(event->position().toPoint());
}

void PopupSurface::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        pointerPressed();
}

void PopupSurface::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        pointerReleased();
}

void closePopupsTitled(const QString& title) {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->windowTitle() == title)
            widget->close();
    }
}

QImage loadPopupMask(const std::filesystem::path& file) { return SkinLoadPicture(file); }

} // namespace skin
