#pragma once

#include "platform/ui/MessageBus.h"

#include <QRegion>
#include <QWidget>

namespace ui {

// The base of every skinned window: a frameless top-level window of fixed size, cut to the
// outline its mask gives, that receives window messages from the bus and can be dragged by
// any place the subclass says is not a button. Subclasses paint themselves and decide what
// closing means (the main window hides instead of ending).
class SkinnedWindow : public QWidget, public MessageReceiver {
    Q_OBJECT
public:
    explicit SkinnedWindow(QWidget* parent = nullptr, Qt::WindowFlags extraFlags = {});

    // Sizes the window to size and cuts it to outline (an empty outline keeps the rectangle).
    void setOutline(const QSize& size, const QRegion& outline);
    const QRegion& outline() const { return m_outline; }

    // Moves the window with the pointer, as a click on a title bar would.
    void startDrag(const QPoint& globalPosition);

    // Shows the window in front and restores it from the minimised state.
    void showAndRestore();

    bool onMessage(const WindowMessage& message) override;

protected:
    bool event(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QRegion m_outline;
    bool m_manualDrag = false;
    QPoint m_dragOffset;
};

} // namespace ui
