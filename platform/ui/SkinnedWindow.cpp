/*
 * A frameless, fixed-size top-level widget that can be cut to a mask, dragged by the pointer, and
 * given window messages through event(). A drag first asks the window system to move the window.
 * Where it cannot, startDrag records the pointer's offset, mouseMoveEvent follows the pointer
 * while the left button is held, and mouseReleaseEvent ends the drag.
 */
#include "platform/ui/SkinnedWindow.h"

#include <QMouseEvent>
#include <QWindow>

namespace ui {

SkinnedWindow::SkinnedWindow(QWidget* parent, Qt::WindowFlags extraFlags)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | extraFlags) {
    // Qt does not clear the background before painting, so a subclass must paint every pixel it
    // shows.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Move events arrive even with no button pressed, which is why mouseMoveEvent checks for the
    // left button.
    setMouseTracking(true);
}

void SkinnedWindow::setOutline(const QSize& size, const QRegion& outline) {
    setFixedSize(size);
    m_outline = outline;
    if (outline.isEmpty())
        clearMask();
    else
        setMask(outline);
}

void SkinnedWindow::startDrag(const QPoint& globalPosition) {
    // The window system moves the window itself where it can; otherwise we follow the
    // pointer until the button is released.
    if (windowHandle() != nullptr && windowHandle()->startSystemMove())
        return;
    m_manualDrag = true;
    // Pressing at (300,200) with the frame's top-left at (250,180) gives an offset of (50,20). The
    // pointer at (400,260) then puts the window at (350,240).
    m_dragOffset = globalPosition - frameGeometry().topLeft();
}

void SkinnedWindow::showAndRestore() {
    // Only the minimised bit is cleared, so other states such as maximised are kept.
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
}

// The base handles no message, yet event() still reports a WindowMessageEvent as consumed.
bool SkinnedWindow::onMessage(const WindowMessage&) { return false; }

bool SkinnedWindow::event(QEvent* event) {
    if (dispatchWindowMessage(event, *this))
        return true;
    return QWidget::event(event);
}

void SkinnedWindow::mouseMoveEvent(QMouseEvent* event) {
    if (m_manualDrag && (event->buttons() & Qt::LeftButton))
        move(event->globalPosition().toPoint() - m_dragOffset);
    QWidget::mouseMoveEvent(event);
}

void SkinnedWindow::mouseReleaseEvent(QMouseEvent* event) {
    m_manualDrag = false;
    QWidget::mouseReleaseEvent(event);
}

} // namespace ui
