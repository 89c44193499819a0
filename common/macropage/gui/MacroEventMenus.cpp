/*
 * Connects a macro page's event list to the model's event commands. The event menu opens as a
 * skinned popup below a button and moves above it when it would pass the window's bottom. With the
 * mouse set, a right click also opens a plain menu for that line. Popup choices and the list's
 * end-of-edit notice arrive as window messages through event() and onMessage. Each command is
 * handed to MacroPageState with the list's selected row, and the result may redraw the events,
 * select a line, show a notice, start an in-place edit or open the key capture.
 */
#include "common/macropage/gui/MacroEventMenus.h"

#include "common/macropage/gui/MacroPageView.h"
#include "common/skin/CMenuDlg.h"
#include "common/skin/COrnMenu.h"
#include "common/skin/PopupOutcome.h"
#include "common/skin/PopupOwner.h"

namespace macropage {

namespace {

QString fromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<int>(text.size()));
}

} // namespace

// Parented to the window, so the window's QObject tree deletes this object; the popup owner is
// created before any menu can open.
MacroEventMenus::MacroEventMenus(MacroPageView& view, EventMenuSet set, QWidget& window,
                                 Hooks hooks)
    : QObject(&window), m_view(view), m_set(set), m_window(window), m_hooks(std::move(hooks)) {
    m_popups = std::make_unique<skin::PopupOwner>(&window, skin::PopupContext{});
    skin::CListBoxXI& events = m_view.eventList();
    // The end of an event line's edit comes here, not to the window.
    events.setNotifyTarget(this);
    events.setContextMenuPolicy(Qt::CustomContextMenu);
    connect(&events, &QWidget::customContextMenuRequested, this, &MacroEventMenus::rightClicked);
    connect(&events, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { doubleClicked(m_view.eventList().row(item)); });
}

MacroEventMenus::~MacroEventMenus() = default;

// Returns null without a state, without a macro, or while recording. Otherwise the popup context
// is rebuilt from the hooks on every open, so the texts and rows follow the current language.
skin::CMenuDlg* MacroEventMenus::openEventMenu(QRect button) {
    MacroPageState* state = m_view.state();
    if (!state || !state->hasMacro() || state->recording())
        return nullptr;
    // The context follows the language: its pictures, fonts and labels.
    skin::PopupContext context = m_hooks.popupContext ? m_hooks.popupContext()
                                                      : skin::PopupContext{};
    const keys::TextTables* texts = m_hooks.texts ? m_hooks.texts() : nullptr;
    context.program =
        m_set == EventMenuSet::Keyboard ? skin::PopupProgram::Keyboard : skin::PopupProgram::Mouse;
    context.messageTarget = this;
    if (!context.mainWindow)
        context.mainWindow = &m_window;
    m_keyboardData.texts = texts;
    m_mouseData.texts = texts;
    m_mouseData.rows = m_hooks.eventMenuRows ? m_hooks.eventMenuRows() : std::vector<std::string>{};
    context.keyboard = &m_keyboardData;
    context.mouse = &m_mouseData;
    m_popups->context() = context;

    // The popup kind and the program in the context both follow the set given at construction,
    // never the state.
    const int kind =
        m_set == EventMenuSet::Keyboard ? kKeyboardEventMenuKind : kMouseEventMenuKind;
    const QPoint below = m_window.mapToGlobal(button.bottomLeft() + QPoint(0, 1));
    // A generous size: the popup's own outline decides what shows.
    constexpr int kWidth = 360;
    constexpr int kHeight = 360;
    skin::CMenuDlg* popup = m_popups->OpenPopup(kind, below.x(), below.y(), kWidth, kHeight);
    if (popup == nullptr)
        return nullptr;
    const int shown = popup->popupRegion().boundingRect().height();
    const QRect window(m_window.mapToGlobal(QPoint(0, 0)), m_window.size());
    // Example: below.y 500, shown 200, window bottom 650; 700 is past 650, so the popup moves to
    // end one pixel above the button's top edge.
    if (below.y() + shown > window.bottom()) {
        const QPoint above = m_window.mapToGlobal(button.topLeft() - QPoint(0, shown + 1));
        popup->move(above);
    }
    return popup;
}

// Both sets select the row under the pointer, but only the mouse set opens a menu here; a click on
// empty space changes nothing.
void MacroEventMenus::rightClicked(QPoint at) {
    MacroPageState* state = m_view.state();
    skin::CListBoxXI& events = m_view.eventList();
    const QModelIndex index = events.indexAt(at);
    if (!state || !index.isValid())
        return;
    // The line under the pointer becomes the selected event line.
    events.setCurrentRow(index.row());
    if (m_set == EventMenuSet::Mouse)
        openEventLineMenu(index.row(), events.viewport()->mapToGlobal(at));
}

void MacroEventMenus::openEventLineMenu(int line, QPoint global) {
    MacroPageState* state = m_view.state();
    // Refused while recording and for a line the list no longer holds.
    if (!state || state->recording() || line < 0 || line >= m_view.eventList().count())
        return;
    delete m_lineMenu;
    auto* menu = new QMenu(&m_view.eventList());
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const std::vector<std::string> rows =
        m_hooks.eventLineRows ? m_hooks.eventLineRows() : std::vector<std::string>{};
    for (size_t i = 0; i < rows.size(); ++i) {
        QAction* action = menu->addAction(fromUtf8(rows[i]));
        // Menu rows are numbered from 1, so row i becomes entry i + 1 for eventLineCommand.
        const int entry = static_cast<int>(i) + 1;
        connect(action, &QAction::triggered, this, [this, entry, line] {
            // The command runs once the menu has closed: it may start an edit in the list or
            // open the key capture.
            QMetaObject::invokeMethod(
                this,
                [this, entry, line] {
                    // The line is selected again because run reads the list's current row, which
                    // may have moved while the menu was open.
                    m_view.eventList().setCurrentRow(line);
                    run(eventLineCommand(entry));
                },
                Qt::QueuedConnection);
        });
    }
    skin::COrnMenu look(skin::PopupProgram::Mouse);
    look.attach(menu);
    m_lineMenu = menu;
    menu->popup(global);
}

// The steps run in a fixed order: redraw, select, notify, then edit and capture. The edit and the
// capture therefore work on the redrawn list.
void MacroEventMenus::run(const EventCommand& command) {
    MacroPageState* state = m_view.state();
    if (!state || command.action == EventAction::None)
        return;
    skin::CListBoxXI& events = m_view.eventList();
    const bool ledAllowed = m_hooks.ledAllowed ? m_hooks.ledAllowed() : true;
    const EventResult result = state->eventCommand(command, events.currentRow(), ledAllowed);
    if (result.changed) {
        // The macro is shown again with the line the change leaves selected.
        m_view.refreshEvents();
        // The line the result asks for is checked against the redrawn list's count, so an
        // out-of-range line leaves the selection as the redraw set it.
        if (result.selectLine >= 0 && result.selectLine < events.count())
            events.setCurrentRow(result.selectLine);
    }
    m_view.notify(result.notice);
    if (result.editLine >= 0)
        startEdit(result.editLine);
    // A negative captureKey means no capture; without a captureKey hook the request is dropped.
    if (result.captureKey >= 0 && m_hooks.captureKey)
        m_hooks.captureKey(static_cast<uint8_t>(result.captureKey));
}

void MacroEventMenus::keyCaptured(uint8_t key) {
    MacroPageState* state = m_view.state();
    if (!state)
        return;
    skin::CListBoxXI& events = m_view.eventList();
    // The row is read before keyCaptured, so the same line can be selected again after the redraw
    // when it still exists.
    const int selected = events.currentRow();
    if (state->keyCaptured(key)) {
        m_view.refreshEvents();
        if (selected >= 0 && selected < events.count())
            events.setCurrentRow(selected);
    }
}

void MacroEventMenus::startEdit(int line) {
    skin::CListBoxXI& events = m_view.eventList();
    // An out-of-range line, such as -1 for no edit, does nothing.
    if (line < 0 || line >= events.count())
        return;
    events.setCurrentRow(line);
    // The list lays itself out and scrolls to the line first: a scroll ends an edit.
    events.doItemsLayout();
    events.scrollToItem(events.item(line));
    events.setFocus();
    events.typeCharacter(1);
}

void MacroEventMenus::doubleClicked(int row) {
    MacroPageState* state = m_view.state();
    if (!state)
        return;
    // The model decides whether the double-clicked row can be edited and which line to edit; -1
    // means none.
    const int line = state->doubleClickEdit(row);
    if (line >= 0)
        startEdit(line);
}

void MacroEventMenus::edited(int row) {
    MacroPageState* state = m_view.state();
    QListWidgetItem* item = m_view.eventList().item(row);
    if (!state || item == nullptr)
        return;
    // The text the user left in the item is passed to the model as the edited value.
    const macros::MacroNotice notice = state->eventEdited(row, item->text().toStdString());
    // The macro is shown again either way: a line that takes nothing shows its old text, a
    // clamped value the value kept.
    QMetaObject::invokeMethod(
        this,
        [this, row] {
            m_view.refreshEvents();
            // The row is checked when the queued call runs, because the redraw may have left fewer
            // lines.
            if (row < m_view.eventList().count())
                m_view.eventList().setCurrentRow(row);
        },
        Qt::QueuedConnection);
    m_view.notify(notice);
}

bool MacroEventMenus::onMessage(const ui::WindowMessage& message) {
    switch (message.message) {
    case skin::popupmsg::MacroMenuChoice:
        // For a popup choice, lParam is the entry number, which eventMenuCommand turns into a
        // command for this set.
        run(eventMenuCommand(m_set, static_cast<int>(message.lParam)));
        return true;
    case skin::CListBoxXI::kRenamed:
        // For an edit's end, wParam is the row that was edited.
        edited(static_cast<int>(message.wParam));
        return true;
    default:
        return false;
    }
}

// Window messages are tried first; every other event goes to QObject.
bool MacroEventMenus::event(QEvent* event) {
    if (ui::dispatchWindowMessage(event, *this))
        return true;
    return QObject::event(event);
}

} // namespace macropage
