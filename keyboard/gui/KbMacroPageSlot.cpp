/*
 * Hosts the shared macro page on the keyboard window. It owns the key tables, the macro library on
 * the language's macro folder, the page model, the view, the event menus and the LED detail list,
 * and it draws and handles the page's own painted buttons. load can run again; each time, it saves
 * the current macro, detaches the view and LED list, rebuilds the library and model through
 * openLibrary, and creates the view, event menus and LED list on the first load only before
 * placing and reattaching them. reloadFolder does the same detach, rebuild and reattach without
 * saving. The hooks read names, tips, fonts and settings from the host model each time they run.
 */
#include "keyboard/gui/KbMacroPageSlot.h"

#include "common/macropage/gui/MacroEventMenus.h"
#include "common/macropage/gui/MacroPageView.h"
#include "common/macros/KbMacroEvents.h"
#include "keyboard/app/KbAppModel.h"
#include "platform/ui/InterfaceFonts.h"
#include "keyboard/gui/LedDetailView.h"

#include <QPainter>

namespace tessel {

namespace {

// An entry outside the list gives an empty string, so a short name list yields empty texts rather
// than a crash.
std::string uniqueName(const std::vector<std::string>& names, int entry) {
    return entry >= 0 && entry < static_cast<int>(names.size()) ? names[static_cast<size_t>(entry)]
                                                                : std::string();
}

// Maps the three mode buttons to modes 2, 1 and 0; any other record gives -1, which paint and
// press treat as no mode button.
int modeOfButton(int record) {
    switch (record) {
    case skin::kbmacro::ModeTwo:
        return 2;
    case skin::kbmacro::ModeOne:
        return 1;
    case skin::kbmacro::ModeZero:
        return 0;
    default:
        return -1;
    }
}

} // namespace

KbMacroPageSlot::KbMacroPageSlot(KbPageHost& host) : KbPage(host) {}

KbMacroPageSlot::~KbMacroPageSlot() = default;

void KbMacroPageSlot::load() {
    const kb::KbAppModel& model = m_host.model();
    m_layout = skin::loadKeyboardMacroLayout(model.languageFolder(), nullptr);
    m_pictures = skin::SkinPictureSet::load(model.skinRoot(), "advanced");

    // The macro folder, its groups and the key names follow the language.
    if (m_model)
        m_model->saveCurrent();
    // The view and LED list are detached before openLibrary destroys the model they point to.
    if (m_view)
        m_view->setState(nullptr);
    if (m_ledDetail)
        m_ledDetail->setModel(nullptr);
    openLibrary();

    // The view and event menus are built on the first load only, and later loads reuse them.
    if (!m_view) {
        macropage::MacroPageView::Hooks hooks;
        hooks.naming = [this] {
            const std::vector<std::string> names = m_host.model().uniqueNames();
            // The naming uses the key tables and name entries 74 to 76 as they are when the hook
            // runs.
            return macros::EventNaming{m_keys.get(), uniqueName(names, 74), uniqueName(names, 75),
                                       uniqueName(names, 76)};
        };
        hooks.menuTexts = [this](macropage::ListMenu menu) {
            const std::vector<std::string> names = m_host.model().uniqueNames();
            // The group menu takes seven name entries and the other list menu takes two.
            const std::vector<int> entries = menu == macropage::ListMenu::Group
                                                 ? std::vector<int>{91, 92, 93, 94, 95, 96, 97}
                                                 : std::vector<int>{85, 70};
            std::vector<std::string> texts;
            for (int entry : entries)
                texts.push_back(uniqueName(names, entry));
            return texts;
        };
        hooks.notify = [this](const macros::MacroNotice& notice) {
            const std::vector<std::string> texts = m_host.model().tipTexts();
            // The notice text is built from the tip texts, and an out-of-range entry renders as
            // empty.
            m_host.showWarning(notice.render([&texts](macros::TextList, int entry) {
                return entry >= 0 && entry < static_cast<int>(texts.size())
                           ? texts[static_cast<size_t>(entry)]
                           : std::string();
            }));
        };
        hooks.defaultName = [this](bool group) {
            const std::vector<std::string> names = m_host.model().uniqueNames();
            // The default group name is entry 62 and the default macro name is entry 63.
            const size_t entry = group ? 62 : 63;
            return entry < names.size() ? names[entry] : std::string();
        };
        // m_keys is read on each call, so the hook follows the tables that openLibrary rebuilds.
        hooks.keyTables = [this] { return static_cast<const keys::MacVkAndText*>(m_keys.get()); };
        hooks.recordingChanged = [this](bool on) {
            m_host.setRecording(on);
            m_host.redraw();
        };
        m_view = std::make_unique<macropage::MacroPageView>(skin::PopupProgram::Keyboard,
                                                            m_host.window(), std::move(hooks));
        // The event menus take their rules from m_model, which openLibrary has just created.
        m_events = std::make_unique<macropage::MacroEventMenus>(
            *m_view, m_model->rules().eventMenus, m_host.window(), eventMenuHooks());
    }
    // The LED detail list is given the view, so it is created after it.
    if (!m_ledDetail)
        m_ledDetail = std::make_unique<LedDetailView>(m_host, *m_view);
    m_view->place(m_layout.macroList(), m_layout.eventList(), m_layout.repeatRect);
    // The LED list is placed only when the layout has that record.
    if (skin::kbmacro::LedList < m_layout.layout.size())
        m_ledDetail->place(m_layout.layout.rects[static_cast<size_t>(skin::kbmacro::LedList)]);
    m_view->setState(m_model.get());
    m_ledDetail->setModel(m_model.get());
}

macropage::MacroEventMenus::Hooks KbMacroPageSlot::eventMenuHooks() {
    macropage::MacroEventMenus::Hooks hooks;
    hooks.popupContext = [this] {
        skin::PopupContext context;
        context.skinFolder = m_host.model().skinRoot();
        context.mainFont = m_host.fonts().main();
        context.smallFont = m_host.fonts().small();
        return context;
    };
    hooks.texts = [this] { return &m_host.model().texts(); };
    // Whether LED events are offered depends on the lighting mode at the moment of asking.
    hooks.ledAllowed = [this] { return macros::ledEventsAllowed(m_host.model().settings().ledMode); };
    return hooks;
}

void KbMacroPageSlot::openLibrary() {
    const kb::KbAppModel& model = m_host.model();
    // Dependants are released first: the model is built on the library and the library on the key
    // tables.
    m_model.reset();
    m_library.reset();
    m_keys =
        std::make_unique<keys::MacVkAndText>(keys::CallerKind::Keyboard, model.languageIndex());
    m_library = std::make_unique<macros::KbMacroLibrary>(model.macroFolder(),
                                                         model.paths().factoryMacroFolder, *m_keys);
    // The group list and macro names are loaded before the model is built on the library.
    m_library->loadGroupList();
    m_library->loadMacroNames();
    m_model = std::make_unique<macropage::KbMacroPageModel>(*m_library,
                                                            macropage::MacroPageRules::keyboard());
    m_model->setRecorder(*m_keys);
    m_model->resetList();
    // A fresh model starts with its list reset and the first group selected.
    m_model->selectFirstGroup();
}

void KbMacroPageSlot::reloadFolder() {
    if (m_view)
        m_view->setState(nullptr);
    if (m_ledDetail)
        m_ledDetail->setModel(nullptr);
    openLibrary();
    if (m_view)
        m_view->setState(m_model.get());
    if (m_ledDetail)
        m_ledDetail->setModel(m_model.get());
}

void KbMacroPageSlot::shown(bool visible) {
    if (m_view)
        m_view->setVisible(visible);
    // The lighting mode may have changed on the lighting page meanwhile.
    if (m_ledDetail)
        m_ledDetail->setPageVisible(visible);
}

bool KbMacroPageSlot::onMessage(const ui::WindowMessage& message) {
    // Only the LED detail list handles messages, and none are handled before it exists.
    return m_ledDetail && m_ledDetail->menuChosen(message);
}

void KbMacroPageSlot::saveSelectedMacro() {
    if (m_model)
        m_model->saveCurrent();
}

int KbMacroPageSlot::hitTest(QPoint point) const {
    // The hit test covers records up to kRecords - 1.
    return skin::SkinHitTest(point, m_layout.layout.rects, skin::KeyboardMacroLayout::kRecords - 1);
}

void KbMacroPageSlot::paint(QPainter& painter, const KbHits& hits, bool leftDown) {
    // The button of the macro's playback mode stays pressed.
    if (m_model && m_model->hasMacro()) {
        // Only the button whose mode matches the model's mode is drawn pressed.
        for (int record : {skin::kbmacro::ModeTwo, skin::kbmacro::ModeOne, skin::kbmacro::ModeZero})
            if (modeOfButton(record) == m_model->mode() && record < m_layout.layout.size())
                skin::drawButton(painter, m_pictures.down,
                                 m_layout.layout.rects[static_cast<size_t>(record)]);
    }
    // The record under the pointer is drawn pressed while the left button is held, and highlighted
    // otherwise.
    if (hits.macro != skin::kNoButton && hits.macro < m_layout.layout.size())
        skin::drawButton(painter, leftDown ? m_pictures.down : m_pictures.over,
                         m_layout.layout.rects[static_cast<size_t>(hits.macro)]);
}

void KbMacroPageSlot::press(const KbHits& hits, QPoint) {
    // Without a model, every click is ignored.
    if (!m_model)
        return;
    if (hits.macro == skin::kbmacro::RecordButton) {
        m_view->toggleRecording();
        return;
    }
    if (hits.macro == skin::kbmacro::EventMenu) {
        if (skin::kbmacro::EventMenu < m_layout.layout.size())
            m_events->openEventMenu(
                m_layout.layout.rects[static_cast<size_t>(skin::kbmacro::EventMenu)].toQRect());
        return;
    }
    if (hits.macro == skin::kbmacro::NewMacro || hits.macro == skin::kbmacro::DeleteMacro) {
        const int selected = m_model->selectedLine();
        const auto& lines = m_model->lines();
        if (selected < 0 || selected >= static_cast<int>(lines.size()))
            return;
        macropage::CommandResult result;
        if (hits.macro == skin::kbmacro::NewMacro) {
            // Into the group of the selected line, under the language's default name.
            int groupLine = selected;
            while (groupLine > 0 && !lines[static_cast<size_t>(groupLine)].isGroup)
                --groupLine;
            const std::vector<std::string> names = m_host.model().uniqueNames();
            // Falls back to "New macro" when the name list has fewer than 64 entries.
            const std::string name = names.size() > 63 ? names[63] : std::string("New macro");
            result = m_model->groupCommand(macropage::groupmenu::NewMacro, groupLine, name);
        } else if (!lines[static_cast<size_t>(selected)].isGroup) {
            result = m_model->macroCommand(macropage::macromenu::Delete, selected);
        }
        m_view->refresh();
        if (result.notice)
            m_view->notify(result.notice);
        m_host.redraw();
        return;
    }
    const int mode = modeOfButton(hits.macro);
    // The mode buttons act only while a macro is shown.
    if (mode >= 0 && m_model->hasMacro()) {
        m_model->pressMode(mode);
        m_view->refreshEvents();
        m_host.redraw();
    }
}

} // namespace tessel
