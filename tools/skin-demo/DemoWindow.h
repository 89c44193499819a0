#pragma once

#include "common/keys/TextTables.h"
#include "common/skin/PopupOwner.h"

#include <QWidget>

#include <memory>

class QLabel;

namespace demo {

struct DemoSetup {
    std::filesystem::path keyboardSkin;
    std::filesystem::path mouseSkin;
    keys::TextTables keyboardTexts;
    keys::TextTables mouseTexts;
};

// The owner window of the demo: one button per kind of each program; a button opens its popup
// below itself, and the messages the popups send are listed at the bottom.
class DemoWindow : public QWidget, public ui::MessageReceiver {
    Q_OBJECT
public:
    explicit DemoWindow(const DemoSetup& setup);

    skin::CMenuDlg* open(skin::PopupProgram program, int kind, QPoint at);
    skin::PopupOwner& owner(skin::PopupProgram program);
    bool onMessage(const ui::WindowMessage& message) override;

protected:
    bool event(QEvent* event) override;

private:
    void addButtons(skin::PopupProgram program, const std::vector<int>& kinds, int row);

    skin::KeyboardMenuData m_keyboardData;
    skin::MouseMenuData m_mouseData;
    std::unique_ptr<skin::PopupOwner> m_keyboardOwner;
    std::unique_ptr<skin::PopupOwner> m_mouseOwner;
    QLabel* m_log = nullptr;
};

} // namespace demo
