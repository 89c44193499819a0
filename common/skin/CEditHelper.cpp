#include "common/skin/CEditHelper.h"

#include "platform/ui/MessageBus.h"

#include <QKeyEvent>

namespace skin {

namespace {

bool isEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

} // namespace

CEditHelper::CEditHelper(PopupProgram program, QObject* target, QWidget* parent)
    : QLineEdit(parent), m_program(program), m_target(target) {
    setFrame(true);
    if (program == PopupProgram::Mouse)
        setTextMargins(2, 0, 3, 0); // the mouse's editor keeps its text off the frame
}

void CEditHelper::keyPressEvent(QKeyEvent* event) {
    // Enter and Escape end the edit when they are released; their presses must not reach
    // the list box or a dialog behind it.
    if (isEnter(event->key()) || event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void CEditHelper::keyReleaseEvent(QKeyEvent* event) {
    if (!event->isAutoRepeat() && isEnter(event->key())) {
        send(1, 0);
        return;
    }
    if (!event->isAutoRepeat() && event->key() == Qt::Key_Escape) {
        send(0, 0);
        return;
    }
    QLineEdit::keyReleaseEvent(event);
}

void CEditHelper::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    const intptr_t self = m_program == PopupProgram::Keyboard ? reinterpret_cast<intptr_t>(this) : 0;
    send(1, self);
}

void CEditHelper::send(uintptr_t wParam, intptr_t lParam) {
    if (m_target != nullptr)
        ui::MessageBus::send(m_target, ui::WindowMessage{kEditEnded, wParam, lParam, {}});
}

} // namespace skin
