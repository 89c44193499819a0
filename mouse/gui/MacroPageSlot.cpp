/*
 * Runs the mouse window's macro page. load reads the page's control table and pictures, then
 * builds the macro library and page model on the session's macro folder. On the first load only,
 * it also creates the shared macro view and event menus, wired to the host through hooks. Whenever
 * the folder is reopened, the view is detached (setState(nullptr)), the model is replaced and the
 * new model is attached. enter, leave and saveBeforeApply write the macro on show through
 * leaveMacro. press routes the table's controls to recording, the event menu and the playback
 * mode.
 */
#include "mouse/gui/MacroPageSlot.h"

#include "common/keys/LanguageFolder.h"
#include "common/keys/TextTables.h"
#include "common/macropage/gui/MacroPageView.h"
#include "common/skin/SkinRecordFile.h"
#include "mouse/app/MouseSession.h"
#include "mouse/gui/MouseMenuTexts.h"
#include "mouse/gui/MouseMessageBox.h"

#include <QPainter>

namespace caliper {

MacroPageSlot::MacroPageSlot(PageHost& host) : MousePage(host) {}

MacroPageSlot::~MacroPageSlot() = default;

void MacroPageSlot::load(skin::SkinReportSink* sink) {
    // Clearing the table first keeps a second load, after a language switch, from appending this
    // language's records after the old ones.
    m_table = {};
    const skin::SkinRecordFile file(m_host.textFolder() /
                                        keys::mouseFileName("skin_mac.ini", m_host.english()),
                                    skin::SkinReadVariant::MouseMain, sink);
    // Records 0-22 come from BUTTONPOS, and setTested makes every one of them a hit-tested
    // control.
    skin::appendLayoutRecords(m_table, file, "BUTTONPOS", 0, kRecords - 1);
    setTested(0, kRecords - 1);
    m_pictures = skin::SkinPictureSet::load(m_host.skinFolder(), "mac");

    // The macro folder, its groups and the key names follow the language; what the page held
    // of the old language's macro is kept first.
    if (m_model)
        m_model->leaveMacro();
    // The view lets go of the model before openLibrary destroys it, so it never holds a pointer to
    // a deleted model.
    if (m_view)
        m_view->setState(nullptr);
    openLibrary();

    // Later loads skip this block and only re-place and re-attach the existing view. The event
    // menus read m_model->rules(), which openLibrary has just made valid.
    if (!m_view) {
        macropage::MacroPageView::Hooks hooks;
        // Each hook captures this and asks the host on every call, so a later language or key
        // table is picked up without rebuilding the view.
        hooks.naming = [this] {
            const keys::TextTables& texts = m_host.texts();
            return macros::EventNaming{&m_host.session().keyTable(),
                                       texts.text(keys::TextList::UniqueName, 37),
                                       texts.text(keys::TextList::UniqueName, 38),
                                       texts.text(keys::TextList::UniqueName, 39)};
        };
        hooks.menuTexts = [this](macropage::ListMenu menu) {
            return macroListMenuRows(menu == macropage::ListMenu::Group, m_host.english());
        };
        hooks.notify = [this](const macros::MacroNotice& notice) {
            const keys::TextTables& texts = m_host.texts();
            const std::string text = notice.render([&texts](macros::TextList, int entry) {
                return texts.text(keys::TextList::TipName, entry);
            });
            MouseMessageBox::show(m_host.window(), QString(), fromUtf8(text));
        };
        hooks.defaultName = [this](bool group) {
            return m_host.texts().text(keys::TextList::UniqueName, group ? 23 : 24);
        };
        hooks.keyTables = [this] { return &m_host.session().keyTable(); };
        // The recorder's state is mirrored into m_recording, and the whole window is repainted (an
        // empty region means all of it).
        hooks.recordingChanged = [this](bool on) {
            m_recording = on;
            m_host.repaint(QRegion());
        };
        m_view = std::make_unique<macropage::MacroPageView>(skin::PopupProgram::Mouse,
                                                            *m_host.window(), std::move(hooks));
        m_events = std::make_unique<macropage::MacroEventMenus>(
            *m_view, m_model->rules().eventMenus, *m_host.window(), eventMenuHooks());
    }
    // The view's areas are read from MACRODISPLAY records 1 and 2 and EDIT record 1 on each load,
    // because each language has its own layout file.
    m_view->place(skin::rectFromFields(file.read("MACRODISPLAY", 1)),
                  skin::rectFromFields(file.read("MACRODISPLAY", 2)),
                  skin::rectFromFields(file.read("EDIT", 1)));
    m_view->setState(m_model.get());
    // After a reload the view is shown only if this is the page on show.
    m_view->setVisible(m_host.pageShown(this));
}

macropage::MacroEventMenus::Hooks MacroPageSlot::eventMenuHooks() {
    macropage::MacroEventMenus::Hooks hooks;
    hooks.popupContext = [this] {
        skin::PopupContext context;
        context.skinFolder = m_host.skinFolder();
        context.mainFont = m_host.font();
        return context;
    };
    hooks.texts = [this] { return &m_host.texts(); };
    hooks.eventMenuRows = [this] { return macroEventMenuRows(m_host.english()); };
    hooks.eventLineRows = [this] { return macroEventLineRows(m_host.english()); };
    hooks.captureKey = [this](uint8_t key) { m_host.captureKey(key); };
    return hooks;
}

void MacroPageSlot::openLibrary() {
    // The old model was built on *m_library, so it is dropped before the library it refers to is
    // replaced.
    m_model.reset();
    mouse::MouseSession& session = m_host.session();
    const std::filesystem::path folder = session.macroFolder();
    // The reset folder sits beside the macro folder, e.g. a folder .../macro gives .../macroReset.
    m_library = std::make_unique<macros::MouseMacroLibrary>(
        folder, folder.parent_path() / "macroReset", session.keyTable());
    m_library->loadGroupList();
    m_library->loadMacroNames();
    // Groups and macro names are loaded before the model is built on the library; the model then
    // gets its recorder, resets its list and opens on the first group.
    m_model = std::make_unique<macropage::MouseMacroPageModel>(*m_library,
                                                               macropage::MacroPageRules::mouse());
    m_model->setRecorder(session.keyTable());
    m_model->resetList();
    m_model->selectFirstGroup();
}

void MacroPageSlot::keepShownMacro() {
    if (m_model)
        m_model->leaveMacro();
}

// Unlike load, no leaveMacro is called here, so the old macro is not written over what the other
// program left in the folder.
void MacroPageSlot::reloadFolder() {
    if (m_view)
        m_view->setState(nullptr);
    openLibrary();
    if (m_view)
        m_view->setState(m_model.get());
    m_host.repaint(QRegion());
}

void MacroPageSlot::enter() {
    // The page opens on the first macro group.
    if (m_model) {
        m_model->selectFirstGroup();
        // The view is refreshed so the newly selected first group is what appears.
        m_view->refresh();
    }
    if (m_view)
        m_view->setVisible(true);
}

void MacroPageSlot::leave() {
    // Leaving the page keeps the macro on show, its repeat count taken from the field.
    if (m_model) {
        // The returned notice converts to true when something was saved; only then are the event
        // lines redrawn.
        const macros::MacroNotice saved = m_model->leaveMacro();
        if (saved && m_view)
            m_view->refreshEvents();
    }
    if (m_view)
        m_view->setVisible(false);
}

void MacroPageSlot::saveBeforeApply() {
    // Saving is skipped with no model or macro, during a recording, or when another page is shown.
    if (!m_model || !m_model->hasMacro() || m_model->recording() || !m_host.pageShown(this))
        return;
    const macros::MacroNotice saved = m_model->leaveMacro();
    if (saved && m_view)
        m_view->notify(saved);
}

// Every branch returns false, so no press on this page starts a drag.
bool MacroPageSlot::press(int index, QPoint) {
    if (!m_model || !m_model->hasMacro())
        return false;
    if (index == kRecordControl) {
        m_view->toggleRecording();
        return false;
    }
    // The size check guards the table lookup, in case the layout file held fewer records.
    if (index == kEventMenuControl && index < m_table.size()) {
        m_events->openEventMenu(m_table.rects[static_cast<size_t>(index)].toQRect());
        return false;
    }
    if (index == kCountModeControl || index == kHeldModeControl) {
        // The count control (4) selects mode 1 and the held control (5) mode 2.
        m_model->pressMode(index == kCountModeControl ? 1 : 2);
        m_view->refreshEvents();
        m_host.repaint(QRegion());
    }
    return false;
}

bool MacroPageSlot::onMessage(const ui::WindowMessage& message) {
    // Only the key capture confirm is handled; any other message returns false for the window to
    // handle.
    if (message.message != 0x7EB)
        return false;
    // The key code is the low byte of wParam, e.g. 0x1234 gives 0x34.
    m_capturedKey = static_cast<int>(message.wParam & 0xFF);
    if (m_events)
        m_events->keyCaptured(static_cast<uint8_t>(m_capturedKey));
    return true;
}

void MacroPageSlot::paint(QPainter& painter) const {
    // The toggle of the macro's playback mode is drawn pressed.
    if (m_model && m_model->hasMacro()) {
        const int mode = m_model->mode();
        // Mode 1 maps to control 4 and mode 2 to control 5; any other mode gives -1, and nothing
        // is drawn pressed.
        const int control = mode == 1 ? kCountModeControl : mode == 2 ? kHeldModeControl : -1;
        if (control >= 0 && control < m_table.size())
            skin::drawButton(painter, m_pictures.down, m_table.rects[static_cast<size_t>(control)]);
    }
    // Layers go bottom to top: the pressed toggle, then the hover picture, then the captions of
    // all records.
    drawHovered(painter, m_pictures.over);
    drawCaptions(painter, 0, m_table.size() - 1);
}

} // namespace caliper
