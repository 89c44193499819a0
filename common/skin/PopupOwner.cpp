#include "common/skin/PopupOwner.h"

#include <QApplication>
#include <QMouseEvent>

namespace skin {

PopupOwner::PopupOwner(QWidget* ownerWindow, PopupContext context)
    : QObject(ownerWindow), m_ownerWindow(ownerWindow), m_context(std::move(context)) {
    if (m_context.messageTarget == nullptr)
        m_context.messageTarget = ownerWindow;
    if (m_context.mainWindow == nullptr)
        m_context.mainWindow = ownerWindow;
    // Presses reach the widget under the pointer, which may be any child of the owner window;
    // watching the application sees them all.
    qApp->installEventFilter(this);
}

PopupOwner::~PopupOwner() {
    qApp->removeEventFilter(this);
    closePopup();
}

CMenuDlg* PopupOwner::OpenPopup(int kind, int x, int y, int width, int height) {
    closePopup();
    m_popup = new CMenuDlg(m_context, kind, m_ownerWindow);
    m_popup->setGeometry(x, y, width, height);
    m_popup->show();
    return m_popup;
}

void PopupOwner::closePopup() {
    if (m_popup) {
        // Ends the popup and, being its children, its cascades at once.
        CMenuDlg* popup = m_popup;
        m_popup = nullptr;
        popup->hide();
        popup->deleteLater();
    }
}

bool PopupOwner::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress && m_popup && watched->isWidgetType()) {
        QWidget* widget = static_cast<QWidget*>(watched);
        if (widget->window() == m_ownerWindow)
            closePopup();
    }
    return false;
}

} // namespace skin
