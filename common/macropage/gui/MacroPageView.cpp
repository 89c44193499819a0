/*
 * Builds and drives the macro page's widgets: two skinned list boxes and a repeat field, filled
 * from the MacroPageState model and hidden until setVisible. Clicks, repeat typing, the list's
 * context menu and in-place renames are handed to the model, and refresh or refreshEvents then
 * rebuild the widgets from it, with m_filling marking each rebuild so handlers ignore the changes
 * it makes. Recording holds a keyboard grab on the window plus an application-wide event filter,
 * which turns each key press and release into a virtual-key code for the model until the recording
 * ends. List-menu commands run queued after the menu closes, and a command that asks for a rename
 * starts the list's in-place edit, whose end comes back as a window message to onMessage.
 */
#include "common/macropage/gui/MacroPageView.h"

#include "common/keys/X11KeyMap.h"
#include "common/skin/COrnMenu.h"

#include <QApplication>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QWindow>

namespace macropage {

namespace {

// Passes the byte count explicitly, so the conversion does not stop at an embedded zero byte.
QString fromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<int>(text.size()));
}

QRect toQRect(const skin::SkinRect& rect) {
    return QRect(rect.x, rect.y, rect.width, rect.height);
}

// Edge length in pixels of every icon drawn here, and the size handed to both list boxes' image
// lists.
constexpr int kIcon = 14;

// The callback paints on a transparent square of kIcon pixels with antialiasing on; whatever it
// leaves unpainted stays transparent.
QIcon drawIcon(const std::function<void(QPainter&)>& draw) {
    QPixmap pixmap(kIcon, kIcon);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
    return QIcon(pixmap);
}

const QColor kAccent(0x2D, 0xC8, 0xB4);
const QColor kPale(0xC8, 0xC8, 0xC8);

// A filled triangle on the 14-pixel grid: base at y 5 and tip at y 12 for down, base at y 9 and
// tip at y 2 for up.
QIcon arrowIcon(bool down, QColor colour) {
    return drawIcon([down, colour](QPainter& p) {
        QPainterPath path;
        if (down) {
            path.moveTo(2, 5);
            path.lineTo(12, 5);
            path.lineTo(7, 12);
        } else {
            path.moveTo(2, 9);
            path.lineTo(12, 9);
            path.lineTo(7, 2);
        }
        path.closeSubpath();
        p.fillPath(path, colour);
    });
}

} // namespace

// Returned in the order closed group, open group, macro.
QList<QIcon> MacroPageView::listIcons() {
    const QIcon closed = drawIcon([](QPainter& p) {
        p.setPen(kPale);
        p.setBrush(Qt::NoBrush);
        p.drawRect(1, 3, 11, 9);
        p.drawLine(1, 3, 5, 3);
        p.drawLine(6, 7, 6, 9);
        p.drawLine(5, 8, 7, 8);
    });
    const QIcon open = drawIcon([](QPainter& p) {
        p.setPen(kAccent);
        p.setBrush(QColor(0x2D, 0xC8, 0xB4, 60));
        p.drawRect(1, 3, 11, 9);
        p.drawLine(5, 8, 8, 8);
    });
    const QIcon macro = drawIcon([](QPainter& p) {
        p.setPen(kPale);
        p.drawRoundedRect(QRectF(1.5, 2.5, 11, 9), 2, 2);
        p.fillRect(QRectF(4, 5, 2, 2), kPale);
        p.fillRect(QRectF(8, 5, 2, 2), kPale);
        p.fillRect(QRectF(4, 8, 6, 1.5), kPale);
    });
    return {closed, open, macro};
}

// The six entries sit at the positions of the icon numbers in EventText.h: none 0 (left empty),
// down 1, up 2, movement 3, LED 4, sensitivity 5, so a ListLine's icon number picks its picture by
// position.
QList<QIcon> MacroPageView::eventIcons() {
    const QIcon none = drawIcon([](QPainter&) {});
    const QIcon movement = drawIcon([](QPainter& p) {
        p.setPen(QPen(kPale, 1.5));
        p.drawLine(2, 7, 12, 7);
        p.drawLine(7, 2, 7, 12);
    });
    const QIcon led = drawIcon([](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xFF, 0xC8, 0x3C));
        p.drawEllipse(QRectF(3, 3, 8, 8));
    });
    const QIcon sensitivity = drawIcon([](QPainter& p) {
        p.setPen(QPen(kAccent, 1.5));
        // Arc angles are in sixteenths of a degree: this draws 120 degrees starting at 30 degrees.
        p.drawArc(QRectF(2, 2, 10, 10), 30 * 16, 120 * 16);
        p.drawLine(7, 7, 10, 4);
    });
    return {none, arrowIcon(true, kAccent), arrowIcon(false, kPale), movement, led, sensitivity};
}

// The view and its three widgets are all children of the window, so they go with it; the widgets
// stay hidden until setVisible.
MacroPageView::MacroPageView(skin::PopupProgram program, QWidget& window, Hooks hooks)
    : QObject(&window), m_hooks(std::move(hooks)), m_program(program) {
    m_macroList = new skin::CListBoxXI(program, &window);
    m_macroList->setIndent(skin::ListIndent::ListA);
    m_macroList->SetImageList(listIcons(), QSize(kIcon, kIcon));
    // Right clicks raise customContextMenuRequested instead of a built-in menu, handled by the
    // lambda below.
    m_macroList->setContextMenuPolicy(Qt::CustomContextMenu);
    m_macroList->setNotifyTarget(this);
    m_eventList = new skin::CListBoxXI(program, &window);
    m_eventList->setIndent(skin::ListIndent::ListB);
    m_eventList->SetImageList(eventIcons(), QSize(kIcon, kIcon));
    m_repeat = new QLineEdit(&window);
    m_repeat->setObjectName(QStringLiteral("macroRepeat"));
    // At most six characters; the model checks and corrects the value itself in edited.
    m_repeat->setMaxLength(6);
    m_repeat->setStyleSheet(
        QStringLiteral("QLineEdit { background: #1E1E1E; color: white; border: 1px solid #555; }"
                       "QLineEdit:disabled { color: #888; }"));
    for (QWidget* widget :
         {static_cast<QWidget*>(m_macroList.data()), static_cast<QWidget*>(m_eventList.data()),
          static_cast<QWidget*>(m_repeat.data())})
        widget->hide();

    // The click is taken after the list's own handling of it has ended: the list may be
    // rebuilt, which removes the item that was clicked.
    connect(
        m_macroList, &QListWidget::itemClicked, this,
        [this](QListWidgetItem* item) { clicked(m_macroList->row(item)); }, Qt::QueuedConnection);
    // A click on empty space passes kNoLine; the model decides whether the line gets a group menu,
    // a macro menu or none, and a window hook may open its own menu in place of openListMenu.
    connect(m_macroList, &QWidget::customContextMenuRequested, this, [this](QPoint at) {
        if (!m_state)
            return;
        const QModelIndex index = m_macroList->indexAt(at);
        const int line =
            index.isValid() ? index.row() : MacroPageModel<macros::KbGroupFormat>::kNoLine;
        const ListMenu menu = m_state->menuFor(line);
        if (menu == ListMenu::None)
            return;
        const QPoint global = m_macroList->viewport()->mapToGlobal(at);
        if (m_hooks.openListMenu)
            m_hooks.openListMenu(menu, line, global);
        else
            openListMenu(menu, line, global);
    });
    // textEdited is raised only by user typing, not by setText, so refreshEvents writing the field
    // does not come back here.
    connect(m_repeat, &QLineEdit::textEdited, this, &MacroPageView::edited);
}

const char* const MacroPageView::kGrabRefused =
    "Another program holds the keyboard, so no macro can be recorded now. Close it and try again.";

// The grab and its application-wide filter are released before the widgets go; a widget the window
// already destroyed reads as null through its QPointer, and deleting null does nothing.
MacroPageView::~MacroPageView() {
    stopKeyGrab();
    delete m_macroList;
    delete m_eventList;
    delete m_repeat;
}

// May be null: the lists are then empty and the repeat field is disabled and reads 1.
void MacroPageView::setState(MacroPageState* state) {
    m_state = state;
    refresh();
}

void MacroPageView::place(const skin::SkinRect& macroList, const skin::SkinRect& eventList,
                          const skin::SkinRect& repeatField) {
    m_macroList->setGeometry(toQRect(macroList));
    m_eventList->setGeometry(toQRect(eventList));
    m_repeat->setGeometry(toQRect(repeatField));
}

void MacroPageView::setVisible(bool visible) {
    m_visible = visible;
    m_macroList->setVisible(visible);
    m_eventList->setVisible(visible);
    m_repeat->setVisible(visible);
}

// The event list is rebuilt as well, since the selected macro may have changed.
void MacroPageView::refresh() {
    m_filling = true;
    m_macroList->setUpdatesEnabled(false);
    m_macroList->ResetItems();
    if (m_state) {
        for (const PageLine& line : m_state->lines())
            m_macroList->AddItem(fromUtf8(line.text), line.icon);
        if (m_state->selectedLine() >= 0)
            m_macroList->setCurrentRow(m_state->selectedLine());
    }
    m_macroList->setUpdatesEnabled(true);
    m_filling = false;
    refreshEvents();
}

void MacroPageView::refreshEvents() {
    m_filling = true;
    // The old event row is kept only if it still exists: row 7 survives when the new list has at
    // least 8 lines.
    const int selected = m_eventList->currentRow();
    // A macro holds up to 275 events and as many pauses: the list is filled with its drawing
    // switched off, so it shows at once and does not flicker.
    m_eventList->setUpdatesEnabled(false);
    m_eventList->ResetItems();
    if (m_state && m_state->hasMacro()) {
        // Without the hook the default EventNaming has no key tables, so key names come out empty.
        const macros::EventNaming naming =
            m_hooks.naming ? m_hooks.naming() : macros::EventNaming{};
        for (const macros::ListLine& line : m_state->eventLines(naming))
            m_eventList->AddItem(fromUtf8(line.text), line.icon);
        if (selected >= 0 && selected < m_eventList->count())
            m_eventList->setCurrentRow(selected);
    }
    m_eventList->setUpdatesEnabled(true);
    const RepeatField field = m_state ? m_state->repeatField() : RepeatField{false, "1"};
    m_repeat->setText(fromUtf8(field.text));
    m_repeat->setEnabled(field.enabled);
    m_filling = false;
}

// The model answers OutOfRange for rows it does not know, and then nothing is redrawn; a click may
// also end a recording inside the model, so the grab is released whenever the model has stopped
// recording.
void MacroPageView::clicked(int row) {
    if (!m_state || m_filling)
        return;
    const ListClick result = m_state->click(row);
    if (m_grabbing && !m_state->recording()) {
        // The click ended the recording.
        stopKeyGrab();
        if (m_hooks.recordingChanged)
            m_hooks.recordingChanged(false);
    }
    if (result == ListClick::OutOfRange)
        return;
    refresh();
}

void MacroPageView::toggleRecording() {
    if (!m_state)
        return;
    // Ending: the model may return a notice, for example a failed save, shown after the window
    // hears that recording stopped.
    if (m_state->recording()) {
        const macros::MacroNotice saved = m_state->toggleRecording();
        stopKeyGrab();
        refreshEvents();
        if (m_hooks.recordingChanged)
            m_hooks.recordingChanged(false);
        if (saved && m_hooks.notify)
            m_hooks.notify(saved);
        return;
    }
    if (!m_state->hasMacro())
        return;
    // The record is reset when the recording starts: the grab comes first, so a refused grab
    // leaves the macro as it was.
    if (!startKeyGrab()) {
        if (m_hooks.notify)
            m_hooks.notify(macros::MacroNotice::fixed(kGrabRefused));
        return;
    }
    // The model may still refuse to start and says why in its notice; the grab taken just before
    // is then given back.
    const macros::MacroNotice refused = m_state->toggleRecording();
    if (!m_state->recording()) {
        stopKeyGrab();
        if (refused && m_hooks.notify)
            m_hooks.notify(refused);
        return;
    }
    refreshEvents();
    if (m_hooks.recordingChanged)
        m_hooks.recordingChanged(true);
}

// Fails when the list's window has no native handle yet or the platform refuses the grab; only on
// success are the filter installed and m_grabbing set, so stopKeyGrab has nothing to undo after a
// failure.
bool MacroPageView::startKeyGrab() {
    QWidget* window = m_macroList ? m_macroList->window() : nullptr;
    QWindow* handle = window ? window->windowHandle() : nullptr;
    if (handle == nullptr || !handle->setKeyboardGrabEnabled(true))
        return false;
    qApp->installEventFilter(this);
    m_grabbing = true;
    return true;
}

// Does nothing unless a grab is held, so the destructor and every end of a recording may call it.
void MacroPageView::stopKeyGrab() {
    if (!m_grabbing)
        return;
    m_grabbing = false;
    qApp->removeEventFilter(this);
    QWidget* window = m_macroList ? m_macroList->window() : nullptr;
    if (QWindow* handle = window ? window->windowHandle() : nullptr)
        handle->setKeyboardGrabEnabled(false);
}

bool MacroPageView::eventFilter(QObject* watched, QEvent* event) {
    if (!m_grabbing || (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease))
        return QObject::eventFilter(watched, event);
    // Every key belongs to the recording while it runs; a key event reaches the application
    // once per window it passes, so only the one sent to a window is taken.
    if (!watched->isWindowType())
        return true;
    auto* key = static_cast<QKeyEvent*>(event);
    // Auto-repeats are swallowed so a held key records one press and one release.
    if (key->isAutoRepeat() || !m_state || !m_state->recording())
        return true;
    const keys::MacVkAndText* tables = m_hooks.keyTables ? m_hooks.keyTables() : nullptr;
    if (tables == nullptr)
        return true;
    // Native keycode and scan code go through the layout's tables; 0 means no virtual key, and the
    // event is swallowed unrecorded.
    const uint8_t vk = keys::vkFromXKey(key->nativeVirtualKey(), key->nativeScanCode(), *tables);
    if (vk == 0)
        return true;
    macros::MacroNotice notice;
    // True when an event was added; the list then selects its last line, the new event.
    if (m_state->recordKey(event->type() == QEvent::KeyPress, vk, &notice)) {
        refreshEvents();
        m_eventList->setCurrentRow(m_eventList->count() - 1);
    }
    if (notice && m_hooks.notify)
        m_hooks.notify(notice);
    return true;
}

// One list menu at a time: the previous popup is deleted first, and since m_menu is a QPointer, a
// popup that already closed and deleted itself reads as null.
void MacroPageView::openListMenu(ListMenu menu, int line, QPoint global) {
    if (!m_state || m_state->recording())
        return;
    delete m_menu;
    auto* popup = new QMenu(m_macroList);
    popup->setAttribute(Qt::WA_DeleteOnClose);
    QStringList texts =
        menu == ListMenu::Group
            ? QStringList{tr("New group"),        tr("New macro"), tr("Delete group"),
                          tr("Reset all groups"), tr("Rename"),    tr("Import group..."),
                          tr("Export group...")}
            : QStringList{tr("Rename"), tr("Delete macro")};
    // The program's texts in the interface language; an entry it has no text for keeps ours.
    if (m_hooks.menuTexts) {
        // A shorter list from the hook leaves the remaining entries in their built-in text.
        const std::vector<std::string> own = m_hooks.menuTexts(menu);
        for (qsizetype i = 0; i < texts.size() && i < static_cast<qsizetype>(own.size()); ++i)
            if (!own[static_cast<size_t>(i)].empty())
                texts[i] = fromUtf8(own[static_cast<size_t>(i)]);
    }
    for (int i = 0; i < texts.size(); ++i) {
        QAction* action = popup->addAction(texts[i]);
        // Entries are numbered from 1 in menu order, so the third group entry, Delete group, runs
        // as entry 3.
        const int entry = i + 1;
        connect(action, &QAction::triggered, this, [this, menu, entry, line] {
            // The command runs after the menu has closed: it may open a file dialog or start
            // an edit in the list.
            QMetaObject::invokeMethod(
                this, [this, menu, entry, line] { runListCommand(menu, entry, line); },
                Qt::QueuedConnection);
        });
    }
    // Gives the popup the program's skinned look before it is shown.
    skin::COrnMenu look(m_program);
    look.attach(popup);
    m_menu = popup;
    popup->popup(global);
}

void MacroPageView::runListCommand(ListMenu menu, int entry, int line) {
    if (!m_state)
        return;
    CommandResult result;
    if (menu == ListMenu::Group) {
        std::string name;
        std::filesystem::path file;
        // New entries take the language's default name, or a built-in English one without the
        // hook.
        if (entry == groupmenu::NewGroup || entry == groupmenu::NewMacro)
            name = m_hooks.defaultName
                       ? m_hooks.defaultName(entry == groupmenu::NewGroup)
                       : std::string(entry == groupmenu::NewGroup ? "New group" : "New macro");
        if (entry == groupmenu::Import || entry == groupmenu::Export) {
            const bool save = entry == groupmenu::Export;
            if (m_hooks.chooseFile) {
                file = m_hooks.chooseFile(save);
            } else {
                const QString filter = tr("Macro groups (*.dat)");
                const QString chosen =
                    save ? QFileDialog::getSaveFileName(m_macroList->window(), QString(), QString(),
                                                        filter)
                         : QFileDialog::getOpenFileName(m_macroList->window(), QString(), QString(),
                                                        filter);
                file = std::filesystem::path(chosen.toStdString());
            }
            // An empty path means the choice was cancelled; the command is dropped before the
            // model sees it.
            if (file.empty())
                return;
        }
        result = m_state->groupCommand(entry, line, name, file);
    } else if (menu == ListMenu::Macro) {
        result = m_state->macroCommand(entry, line);
    }
    // Rebuilt first so a renameLine from the result refers to the new list; a line past its end
    // starts no edit.
    refresh();
    notify(result.notice);
    if (result.renameLine >= 0 && result.renameLine < m_macroList->count()) {
        // The model line of this rename, used by onMessage in place of the row the list reports.
        m_renameLine = result.renameLine;
        m_macroList->setCurrentRow(result.renameLine);
        // The list lays itself out and scrolls to the line first: a scroll ends an edit.
        m_macroList->doItemsLayout();
        m_macroList->scrollToItem(m_macroList->item(result.renameLine));
        m_macroList->setFocus();
        m_macroList->typeCharacter(1);
    }
}

// Window messages addressed to this object are tried first; anything else goes to QObject.
bool MacroPageView::event(QEvent* event) {
    if (ui::dispatchWindowMessage(event, *this))
        return true;
    return QObject::event(event);
}

// Handles only the list's rename message, whose wParam is the row whose edit ended. A line
// remembered by runListCommand wins over that row and is cleared either way, so a later plain
// rename uses the row.
bool MacroPageView::onMessage(const ui::WindowMessage& message) {
    if (message.message != skin::CListBoxXI::kRenamed || !m_state)
        return false;
    const int row = static_cast<int>(message.wParam);
    QListWidgetItem* item = m_macroList->item(row);
    const int line = m_renameLine >= 0 ? m_renameLine : row;
    m_renameLine = -1;
    // A row with no item still consumes the message, but the model is not told.
    if (item == nullptr)
        return true;
    const macros::MacroNotice notice = m_state->renamed(line, item->text().toStdString());
    // The list is rebuilt from the model either way: a refused name shows the old one again.
    QMetaObject::invokeMethod(
        this, [this] { refresh(); }, Qt::QueuedConnection);
    notify(notice);
    return true;
}

// The model returns the text the field should show; writing it back only when it differs leaves
// the cursor where the user typed whenever the text is accepted.
void MacroPageView::edited(const QString& text) {
    if (!m_state || m_filling)
        return;
    macros::MacroNotice saved;
    const std::string shown = m_state->repeatEdited(text.toStdString(), &saved);
    const QString corrected = fromUtf8(shown);
    if (corrected != text)
        m_repeat->setText(corrected);
    if (saved && m_hooks.notify)
        m_hooks.notify(saved);
}

} // namespace macropage
