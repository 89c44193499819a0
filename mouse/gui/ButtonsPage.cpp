/*
 * Draws the main page's button labels and markers and opens the function menu for a pressed label.
 * Labels come from the profile's button codes: a code below 256 names a function from the main
 * layout, a larger one a macro whose name refreshButtonTexts() caches. openMenu() may first ask
 * about the primary button, then fills m_menuData and shows the popup, which is created once and
 * reused; the menu's assign callback stores the choice through the session's assigner and
 * refreshes the texts.
 */
#include "mouse/gui/ButtonsPage.h"

#include "common/keys/TextTables.h"
#include "common/skin/MouseWarning.h"
#include "common/skin/PopupOwner.h"
#include "mouse/app/MouseSession.h"
#include "mouse/gui/MouseMenuTexts.h"

#include <QPainter>
#include <QWidget>

namespace caliper {

namespace {

// Labels are cut to this many characters.
constexpr int kLabelChars = 16;
// Pixels a label's text sits to the right of its rectangle.
constexpr int kLabelShift = 15;
constexpr int kMenuSize = 300;
constexpr int kMenuKind = 0;

} // namespace

ButtonsPage::ButtonsPage(PageHost& host) : MousePage(host) {}

ButtonsPage::~ButtonsPage() = default;

void ButtonsPage::load(skin::SkinReportSink*) {
    // Without a main layout the page has an empty table.
    m_table = m_main ? m_main->layout : skin::SkinLayout{};
    setTested(MouseMainLayout::kFirstLabel, MouseMainLayout::kRecords - 1);
    m_pictures = skin::SkinPictureSet::load(m_host.skinFolder(), "main");
    refreshButtonTexts();
    // Dropping the popup owner makes the next openMenu() build it again with the reloaded context.
    m_popups.reset();
}

// A button with a macro shows the macro's name; every other button's text is cleared, so
// its label comes from the function names. Macro codes count their groups from 1 (256 is
// the first macro of the first group), the macro library from 0.
void ButtonsPage::refreshButtonTexts() {
    mouse::MouseSession& session = m_host.session();
    const mouse::MouseProfile profile = session.store().profile();
    for (size_t i = 0; i < m_buttonTexts.size(); ++i) {
        const int code = profile.buttonCodes[i];
        m_buttonTexts[i].clear();
        // Codes below 256 keep an empty text.
        if (code < 256)
            continue;
        // Code 256 is group 0, macro 0; code 513 is group 1, macro 1. An index past the group's
        // names leaves the text empty.
        const auto& names = session.macroLibrary().macroNames(code / 256 - 1);
        if (static_cast<size_t>(code % 256) < names.size())
            m_buttonTexts[i] = names[static_cast<size_t>(code % 256)];
    }
}

QString ButtonsPage::buttonLabel(int button) const {
    if (button < 0 || button >= mouse::MouseProfile::kMaxButtons || !m_main)
        return {};
    const int code = m_host.session().store().profile().buttonCodes[static_cast<size_t>(button)];
    // A code that is neither a macro nor a known function falls back to the cached text, which
    // stays empty for codes below 256.
    const std::string& text = code >= 256 ? m_buttonTexts[static_cast<size_t>(button)]
                              : code >= 0 && static_cast<size_t>(code) < m_main->functionNames.size()
                                  ? m_main->functionNames[static_cast<size_t>(code)]
                                  : m_buttonTexts[static_cast<size_t>(button)];
    return fromUtf8(text).left(kLabelChars);
}

bool ButtonsPage::press(int index, QPoint) {
    // Only labels react, and only for buttons this mouse has; markers and other records return
    // early. The result is false in every case, since no press here starts a drag.
    const int button = index - MouseMainLayout::kFirstLabel;
    if (button < 0 || index >= MouseMainLayout::kFirstMarker ||
        button >= m_host.session().product().buttonCount)
        return false;
    openMenu(button);
    return false;
}

// The question about the primary button comes before the menu: a cancel leaves the button
// alone and opens nothing.
void ButtonsPage::openMenu(int button) {
    mouse::MouseSession& session = m_host.session();
    QWidget* window = m_host.window();
    const QRect rect = controlRect(MouseMainLayout::kFirstLabel + button);
    // A return of 2 from the warning is the cancel that opens nothing.
    if (session.assigner().needsConfirmation(button)) {
        const QPoint below = window->mapToGlobal(QPoint(rect.left(), rect.bottom() + 1));
        if (skin::showMouseWarning(m_host.skinFolder(), m_host.textFolder(), m_host.english(),
                                   m_host.font(), below, window) == 2)
            return;
    }
    fillMenuData(button);
    // Created on first use, with the context pointing at m_menuData, which is refilled in place
    // for each opening.
    if (!m_popups) {
        skin::PopupContext context;
        context.program = skin::PopupProgram::Mouse;
        context.skinFolder = m_host.skinFolder();
        context.mainFont = m_host.font();
        context.messageTarget = window;
        context.mainWindow = window;
        context.mouse = &m_menuData;
        m_popups = std::make_unique<skin::PopupOwner>(window, context);
    }
    // The font is set again on every opening, so the popup uses the host's current font.
    m_popups->context().mainFont = m_host.font();
    const QPoint origin = window->geometry().topLeft();
    // The menu opens 3 pixels right of the label's left edge and just below it, in screen
    // coordinates taken from the window's position.
    m_popups->OpenPopup(kMenuKind, rect.left() + origin.x() + 3, rect.top() + rect.height() + origin.y(),
                        kMenuSize, kMenuSize);
    m_lastActed = MouseMainLayout::kFirstLabel + button;
}

void ButtonsPage::fillMenuData(int button) {
    mouse::MouseSession& session = m_host.session();
    const mouse::MouseProfile profile = session.store().profile();
    m_menuData.texts = &m_host.texts();
    m_menuData.functionNames = m_main ? m_main->functionNames : std::vector<std::string>{};
    m_menuData.rows = functionMenuRows(m_menuData.functionNames, m_host.english());
    m_menuData.groups.clear();
    const auto& library = session.macroLibrary();
    for (int group = 0; group < library.groupCount(); ++group)
        m_menuData.groups.push_back({library.groupNames()[static_cast<size_t>(group)], library.macroNames(group)});
    const int count = session.product().buttonCount;
    // Only the first buttonCount codes and names go to the menu.
    m_menuData.codes.assign(profile.buttonCodes.begin(), profile.buttonCodes.begin() + count);
    m_menuData.buttonNames.assign(m_buttonTexts.begin(), m_buttonTexts.begin() + count);
    m_menuData.current = button;
    // The question has been asked before the menu opened; the assigner keeps the primary
    // button after the choice.
    m_menuData.assign = [this](int chosenButton, int code) {
        // The confirmation callback answers yes, since the question was already asked in
        // openMenu().
        m_host.session().assigner().assign(chosenButton, code, [] { return true; });
        refreshButtonTexts();
        // A choice ends the last-acted state.
        m_lastActed = kNone;
        m_host.repaint({});
    };
    m_menuData.resetOwnerHover = [this] { resetHover(); };
}

void ButtonsPage::closeMenu() {
    if (m_popups)
        m_popups->closePopup();
}

skin::CMenuDlg* ButtonsPage::menu() const { return m_popups ? m_popups->popup() : nullptr; }

// Hovering a button's label also lights its marker, and the other way round.
bool ButtonsPage::highlighted(int index) const {
    if (m_hovered == kNone)
        return false;
    if (index == m_hovered)
        return true;
    // Labels and markers come in equal numbers, so label i pairs with marker i: with the layout's
    // first label 25 and first marker 35, hovering 37 lights 27 and hovering 27 lights 37.
    const int count = MouseMainLayout::kFirstMarker - MouseMainLayout::kFirstLabel;
    if (index >= MouseMainLayout::kFirstLabel && index < MouseMainLayout::kFirstMarker)
        return m_hovered == index + count;
    if (index >= MouseMainLayout::kFirstMarker && index < MouseMainLayout::kFirstMarker + count)
        return m_hovered == index - count;
    return false;
}

void ButtonsPage::paint(QPainter& painter) const {
    const int buttons = m_host.session().product().buttonCount;
    // Stops at the table's end if the skin gave fewer records.
    const int last = std::min(MouseMainLayout::kRecords - 1, m_table.size() - 1);
    // Hover backgrounds are drawn in a first pass, so the texts of the second pass lie on top.
    for (int index = MouseMainLayout::kFirstLabel; index <= last; ++index)
        if (highlighted(index))
            skin::drawButton(painter, m_pictures.over, m_table.rects[static_cast<size_t>(index)]);
    for (int index = MouseMainLayout::kFirstLabel; index <= last; ++index) {
        const bool label = index < MouseMainLayout::kFirstMarker;
        const int button = index - (label ? MouseMainLayout::kFirstLabel : MouseMainLayout::kFirstMarker);
        if (button >= buttons)
            continue; // a button this mouse does not have
        const QColor colour = highlighted(index) ? pageHighlightColour() : pageTextColour();
        skin::SkinRect rect = m_table.rects[static_cast<size_t>(index)];
        if (label) {
            // Labels are shifted right and show the function or macro name; markers keep their
            // rectangle and show the skin's caption.
            rect.x += kLabelShift;
            skin::drawCaption(painter, rect, buttonLabel(button), m_host.font(), colour);
        } else {
            skin::drawCaption(painter, rect, fromUtf8(m_table.captions[static_cast<size_t>(index)]),
                              m_host.font(), colour);
        }
    }
}

} // namespace caliper
