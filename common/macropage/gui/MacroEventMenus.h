#pragma once

#include "common/macropage/MacroEventMenu.h"
#include "common/skin/KeyboardMenuData.h"
#include "common/skin/MouseMenuData.h"
#include "common/skin/PopupContext.h"
#include "platform/ui/MessageBus.h"

#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QRect>

#include <functional>
#include <memory>

namespace skin {
class PopupOwner;
class CMenuDlg;
}

namespace macropage {

class MacroPageView;

// The event menus of a macro page and the in-place editing of its event lines. The event-menu
// button opens the program's skinned event menu with its cascades; the mouse page also offers
// a menu on a right click on an event line. A chosen entry changes the macro on show through
// the page's model, which is then shown again; entries that edit a value start the event
// list's in-place edit, whose end hands the new text to the model (a line that takes nothing
// shows its old text again).
class MacroEventMenus : public QObject, public ui::MessageReceiver {
    Q_OBJECT
public:
    struct Hooks {
        // The popups' pictures, fonts and windows in the current language (the program,
        // message target and menu data are filled here).
        std::function<skin::PopupContext()> popupContext;
        // The language's UniqueName labels the menus show.
        std::function<const keys::TextTables*()> texts;
        // The first-level rows of the mouse's event menu and of its event-line menu.
        std::function<std::vector<std::string>()> eventMenuRows;
        std::function<std::vector<std::string>()> eventLineRows;
        // Whether the keyboard's lighting mode lets LED events in.
        std::function<bool()> ledAllowed;
        // Opens the key capture on the selected event's key (mouse).
        std::function<void(uint8_t key)> captureKey;
    };

    // The popup kind of each program's event menu.
    static constexpr int kKeyboardEventMenuKind = 24;
    static constexpr int kMouseEventMenuKind = 14;

    MacroEventMenus(MacroPageView& view, EventMenuSet set, QWidget& window, Hooks hooks);
    ~MacroEventMenus() override;

    // The event-menu button at this rectangle of the window: the menu opens below it, or above
    // it where the window has no room below. Only with a macro on show.
    skin::CMenuDlg* openEventMenu(QRect button);
    skin::PopupOwner& popups() { return *m_popups; }
    // The mouse's menu of an event line at a global position (a right click on the line).
    void openEventLineMenu(int line, QPoint global);
    QMenu* eventLineMenu() const { return m_lineMenu; }

    // Runs a command on the selected event line and shows the macro again.
    void run(const EventCommand& command);
    // The key capture confirmed a key (message 0x7EB).
    void keyCaptured(uint8_t key);
    // Starts the in-place edit of an event line.
    void startEdit(int line);

    bool onMessage(const ui::WindowMessage& message) override;

protected:
    bool event(QEvent* event) override;

private:
    void rightClicked(QPoint at);
    void doubleClicked(int row);
    void edited(int row);

    MacroPageView& m_view;
    EventMenuSet m_set;
    QWidget& m_window;
    Hooks m_hooks;
    skin::KeyboardMenuData m_keyboardData;
    skin::MouseMenuData m_mouseData;
    std::unique_ptr<skin::PopupOwner> m_popups;
    QPointer<QMenu> m_lineMenu;
};

} // namespace macropage
