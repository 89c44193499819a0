#pragma once

#include "common/keys/MacVkAndText.h"
#include "common/macropage/MacroPageModel.h"
#include "common/skin/CListBoxXI.h"
#include "common/skin/SkinRect.h"
#include "platform/ui/MessageBus.h"

#include <QLineEdit>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <filesystem>
#include <functional>

namespace macropage {

// The widgets of a macro page on its window: the group-and-macro list, the event list and the
// repeat field, placed on the rectangles of the program's layout. They show what the model
// says and hand it the user's clicks and typing; the window keeps its painted buttons and
// routes their presses to the model through the page.
class MacroPageView : public QObject, public ui::MessageReceiver {
    Q_OBJECT
  public:
    struct Hooks {
        std::function<macros::EventNaming()> naming;
        // Shows a refusal or a failed save the program's way.
        std::function<void(const macros::MacroNotice&)> notify;
        // A right click on the group-and-macro list asks for a menu at a global position.
        std::function<void(ListMenu, int line, QPoint global)> openListMenu;
        // The key tables that turn the grab's X keys into virtual-key codes.
        std::function<const keys::MacVkAndText*()> keyTables;
        // The recording started (true) or ended (false): the window refuses its other controls.
        std::function<void(bool)> recordingChanged;
        // The language's default names of a new group and a new macro.
        std::function<std::string(bool group)> defaultName;
        // The file of an import (save false) or an export (save true); empty when cancelled.
        // By default Qt's own file dialog.
        std::function<std::filesystem::path(bool save)> chooseFile;
        // The entries of the group menu or the macro menu in the interface language, in the
        // order of their numbers.
        std::function<std::vector<std::string>(ListMenu)> menuTexts;
    };

    // The right-click menu of the group-and-macro list (group menu or macro menu) on a line.
    // The menu opens without blocking; its choice runs the command.
    void openListMenu(ListMenu menu, int line, QPoint global);
    QMenu* listMenu() const { return m_menu; }
    void setFileChooser(std::function<std::filesystem::path(bool save)> choose) {
        m_hooks.chooseFile = std::move(choose);
    }
    // A chosen entry of the list menu.
    void runListCommand(ListMenu menu, int entry, int line);
    // The in-place editing of a list line ended (message 0x2B11 of the list box).
    bool onMessage(const ui::WindowMessage& message) override;

    // The record button: starts a recording of the macro on show under a keyboard grab, or
    // ends it. A grab that cannot be had (another program holds the keyboard) is told and the
    // recording does not start.
    void toggleRecording();
    bool grabbing() const { return m_grabbing; }
    static const char* const kGrabRefused;

    MacroPageView(skin::PopupProgram program, QWidget& window, Hooks hooks);
    ~MacroPageView() override;

    // The model of the current language (the window rebuilds it after a switch).
    void setState(MacroPageState* state);
    MacroPageState* state() const { return m_state; }
    void place(const skin::SkinRect& macroList, const skin::SkinRect& eventList,
               const skin::SkinRect& repeatField);
    void setVisible(bool visible);
    bool visible() const { return m_visible; }

    // Shows a notice the program's way.
    void notify(const macros::MacroNotice& notice) {
        if (notice && m_hooks.notify)
            m_hooks.notify(notice);
    }

    // Fills the lists and the field again from the model.
    void refresh();
    void refreshEvents();

    skin::CListBoxXI& macroList() { return *m_macroList; }
    skin::CListBoxXI& eventList() { return *m_eventList; }
    QLineEdit& repeatField() { return *m_repeat; }

    // Icons of the two lists, drawn by the program (group closed and open, macro; event kinds).
    static QList<QIcon> listIcons();
    static QList<QIcon> eventIcons();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

  private:
    void clicked(int row);
    bool startKeyGrab();
    void stopKeyGrab();
    void edited(const QString& text);

    Hooks m_hooks;
    skin::PopupProgram m_program;
    MacroPageState* m_state = nullptr;
    QPointer<skin::CListBoxXI> m_macroList;
    QPointer<skin::CListBoxXI> m_eventList;
    QPointer<QLineEdit> m_repeat;
    bool m_visible = false;
    bool m_filling = false;
    bool m_grabbing = false;
    QPointer<QMenu> m_menu;
    int m_renameLine = -1;
};

} // namespace macropage
