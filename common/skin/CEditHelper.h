#pragma once

#include "common/skin/PopupContext.h"

#include <QLineEdit>

namespace skin {

// The in-place editor of a skinned list box. It tells its list box how the edit ended with
// message 34881: wParam 1 to keep the text (Enter, or the editor losing the focus), 0 to throw
// it away (Escape). On losing the focus the keyboard program passes the editor itself as
// lParam, the mouse program 0.
class CEditHelper : public QLineEdit {
    Q_OBJECT
public:
    static constexpr uint32_t kEditEnded = 34881; // 0x8841

    // target: the list box that receives the messages.
    CEditHelper(PopupProgram program, QObject* target, QWidget* parent);

    // After this the editor sends nothing more (used while it is being taken down).
    void detach() { m_target = nullptr; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void send(uintptr_t wParam, intptr_t lParam);

    PopupProgram m_program;
    QObject* m_target;
};

} // namespace skin
