/*
 * Draws and drives the keyboard-picture page on the window's main layout. paint marks changed keys
 * and active switches as pressed and writes the captions. press sends clicks on key records and
 * switch buttons to the key model or to popup menus, and hover opens a popup naming the function
 * of the key under the pointer. Every menu goes through openMenu, which can attach a callback that
 * runs when the popup is destroyed; the Fn-key menu reads its choice that way, while Fn-function
 * and scroll choices come back as window messages to onMessage. load must run before paint,
 * because it fills the pictures and m_fnSel.
 */
#include "keyboard/gui/KbKeysPage.h"

#include "common/skin/CMenuDlg.h"
#include "common/skin/KeyboardMenuData.h"
#include "common/skin/PopupOutcome.h"
#include "common/skin/PopupOwner.h"
#include "common/skin/SkinLayout.h"
#include "keyboard/app/KbAppModel.h"
#include "platform/ui/InterfaceFonts.h"

#include <QPainter>
#include <QWidget>

namespace tessel {

namespace {

// Captions are drawn for main records 12 through 184, cut short when the loaded layout ends
// earlier.
constexpr int kFirstCaptionRecord = 12;
constexpr int kLastCaptionRecord = 184;
constexpr int kFnKeyButton = 21;
constexpr int kFnFunctionButton = 22;
constexpr int kAltF4Button = 23;
constexpr int kWinLockButton = 24;
constexpr int kAllKeysButton = 25;
constexpr int kIndicatorOffButton = 26;
constexpr int kIndicatorOnButton = 27;
constexpr int kSettableKeys = 124; // the keys the settings dialog serves
// The two scroll controls are key indices 124 and 125, just past the settable range, so the check
// key < kSettableKeys leaves them out.
constexpr int kScrollKey0 = 124;
constexpr int kScrollKey1 = 125;
constexpr int kFnKeys = 12;
constexpr int kFnKeyMenuKind = 1;
constexpr int kFnFunctionMenuKind = 2;
constexpr int kKeyInfoKind = 16;
constexpr int kScrollMenuKind = 17;
constexpr int kScrollMenuWidth = 85;
constexpr int kKeyPopupSize = 110;
const QColor kCaptionColour(0xC8, 0xC8, 0xC8);
const QColor kCaptionHoverColour(0xFF, 0x00, 0x00);

// Builds the QString from the string's byte length rather than stopping at a terminator.
QString fromUtf8(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<int>(text.size())); }

} // namespace

void KbKeysPage::load() {
    m_pictures = skin::SkinPictureSet::load(m_host.model().skinRoot(), "main");
    // A copy taken at load; onMessage hands it to chooseFnRow with each Fn-function choice.
    m_fnSel = m_host.model().fnSelList();
}

void KbKeysPage::paint(QPainter& painter, const KbHits& hits, bool) {
    const skin::SkinLayout& layout = m_host.mainLayout().layout;
    const kb::KbAppModel& model = m_host.model();
    // rectOf does no bounds check, so each use below is guarded by a layout size test or by the
    // clamped caption range.
    const auto rectOf = [&](int record) -> const skin::SkinRect& { return layout.rects[static_cast<size_t>(record)]; };
    // Keys that no longer do what the keyboard does out of the box look pressed.
    const auto& changed = model.keys().changedFlags();
    for (int key = 0; key < kb::kKeyCount; ++key) {
        const int record = kFirstKeyRecord + key;
        // Keys whose record lies beyond the loaded layout are skipped rather than drawn.
        if (changed[static_cast<size_t>(key)] && record < layout.size())
            skin::drawButton(painter, m_pictures.down, rectOf(record));
    }
    // The switches show their state: Alt+F4 pressed while its lock is off (Alt+F4 works),
    // the other two while their lock is on, and the indicator option that is in force.
    if (layout.size() > kIndicatorOnButton) {
        // The size test above guarantees that records up to 27 exist, so each rectOf in this block
        // is in range.
        const kb::KbSettings& settings = m_host.model().settings();
        if (settings.altF4Lock == 0)
            skin::drawButton(painter, m_pictures.down, rectOf(kAltF4Button));
        if (settings.winKeyLock != 0)
            skin::drawButton(painter, m_pictures.down, rectOf(kWinLockButton));
        if (settings.allKeysLock != 0)
            skin::drawButton(painter, m_pictures.down, rectOf(kAllKeysButton));
        // Exactly one indicator button is drawn pressed: modeIndicator 1 picks record 27, and any
        // other value picks 26.
        skin::drawButton(painter, m_pictures.down,
                         rectOf(settings.modeIndicator == 1 ? kIndicatorOnButton : kIndicatorOffButton));
    }
    // A layout of 100 records gives last = 99, so the loop stops at the final record; a full
    // layout stops at 184.
    const int last = std::min(kLastCaptionRecord, layout.size() - 1);
    for (int record = kFirstCaptionRecord; record <= last; ++record) {
        QString caption = fromUtf8(layout.captions[static_cast<size_t>(record)]);
        // Records 21 and 22 show the model's current Fn choices instead of their layout caption.
        if (record == kFnKeyButton)
            caption = fromUtf8(model.keys().fnKeyCaption());
        else if (record == kFnFunctionButton)
            caption = fromUtf8(model.keys().fnFunctionCaption());
        // The record under the pointer is drawn in red and every other caption in light grey.
        skin::drawCaption(painter, rectOf(record), caption, m_host.fonts().main(),
                          record == hits.main ? kCaptionHoverColour : kCaptionColour);
    }
}

void KbKeysPage::press(const KbHits& hits, QPoint) {
    kb::KbAppModel& model = m_host.model();
    const int index = hits.main;
    // keysMode 1 gates the key clicks and the Fn-function menu, but not the Fn-key menu or the
    // lock switches.
    const bool ownKeyMap = model.settings().keysMode == 1;
    if (index >= kFirstKeyRecord && index < kFirstKeyRecord + kb::kKeyCount) {
        // The keys take clicks while the program's own key map is in force.
        const int key = index - kFirstKeyRecord;
        if (!ownKeyMap)
            return;
        // Index 40 gives key 10 and opens its settings dialog; index 154 gives key 124 and opens
        // the scroll menu.
        if (key < kSettableKeys)
            m_host.openKeySettings(key);
        else if (key == kScrollKey0 || key == kScrollKey1)
            openScrollMenu(key);
        return; // the other key indices have no function on this keyboard
    }
    switch (index) {
    case kFnKeyButton:
        openFnKeyMenu();
        break;
    case kFnFunctionButton:
        if (ownKeyMap)
            openFnFunctionMenu();
        break;
    case kAltF4Button:
    case kWinLockButton:
    case kAllKeysButton:
    case kIndicatorOffButton:
    case kIndicatorOnButton:
        // The lock and indicator buttons pass their own record number to the model, then the
        // window repaints to show the new switch state.
        model.keys().pressLockButton(index);
        m_host.redraw();
        break;
    default:
        break;
    }
}

void KbKeysPage::openMenu(int kind, QPoint windowPoint, int width, int height,
                          std::function<void()> afterClose) {
    // The popup is placed in screen coordinates, so the window-relative corner is mapped first.
    const QPoint corner = m_host.window().mapToGlobal(windowPoint);
    skin::CMenuDlg* popup = m_host.popups().OpenPopup(kind, corner.x(), corner.y(), width, height);
    // With the window as context, the callback runs when the popup object is destroyed; the
    // connection is dropped if the window goes first.
    if (popup != nullptr && afterClose)
        QObject::connect(popup, &QObject::destroyed, &m_host.window(), std::move(afterClose));
}

void KbKeysPage::openFnKeyMenu() {
    skin::KeyboardMenuData& menu = m_host.menuData();
    menu.rows.clear();
    for (int n = 1; n <= kFnKeys; ++n)
        menu.rows.push_back("Fn+F" + std::to_string(n));
    // The model's Fn key is 1-based and the menu row is 0-based: Fn key 3 preselects row 2.
    const int before = m_host.model().keys().selectedFnKey() - 1;
    menu.selection = before;
    const skin::SkinRect& rect = m_host.mainLayout().layout.rects[kFnKeyButton];
    // The menu stores its choice and repaints the window; the choice is taken when it closes.
    openMenu(kFnKeyMenuKind, QPoint(rect.x, rect.y + rect.height), rect.width, kMenuHeight, [this, before] {
        const int chosen = m_host.menuData().selection;
        // Only a changed row is written back, converted to 1-based again: row 5 selects Fn key 6.
        if (chosen != before) {
            m_host.model().keys().selectFnKey(chosen + 1);
            m_host.redraw();
        }
    });
}

void KbKeysPage::openFnFunctionMenu() {
    const skin::SkinRect& rect = m_host.mainLayout().layout.rects[kFnFunctionButton];
    // There is no close callback here; the choice comes back as FnFunctionChosen in onMessage.
    openMenu(kFnFunctionMenuKind, QPoint(rect.x, rect.y + rect.height), rect.width, kMenuHeight);
}

void KbKeysPage::openScrollMenu(int keyIndex) {
    const skin::SkinRect& rect = m_host.mainLayout().layout.rects[static_cast<size_t>(kFirstKeyRecord + keyIndex)];
    // Kept so that ScrollChosen, which arrives later, knows which of the two controls to set.
    m_scrollKey = keyIndex;
    openMenu(kScrollMenuKind, QPoint(rect.x, rect.y + rect.height), kScrollMenuWidth, kMenuHeight);
}

bool KbKeysPage::onMessage(const ui::WindowMessage& message) {
    kb::KbAppModel& model = m_host.model();
    switch (message.message) {
    case skin::popupmsg::FnFunctionChosen: {
        // The menu stores the FnSel entry; rows up to 12 are entries 0-11, later rows their
        // own number (entry 12 is never offered).
        const int entry = m_host.menuData().stored;
        // Stored 0 becomes row 1 and stored 11 becomes row 12, while stored 13 stays row 13.
        const int row = entry <= 11 ? entry + 1 : entry;
        model.keys().chooseFnRow(row, m_fnSel);
        m_host.redraw();
        return true;
    }
    case skin::popupmsg::ScrollChosen:
        // wParam carries the chosen entry, and it is ignored unless a scroll menu set m_scrollKey;
        // the window repaints either way.
        if (m_scrollKey == kScrollKey0 || m_scrollKey == kScrollKey1)
            model.keys().setScrollEntry(m_scrollKey, static_cast<int>(message.wParam));
        m_host.redraw();
        return true;
    default:
        return false;
    }
}

std::string KbKeysPage::popupText(int keyIndex) const {
    const kb::KbAppModel& model = m_host.model();
    if (keyIndex == kScrollKey0 || keyIndex == kScrollKey1)
        return model.names().scrollName(model.settings().scroll[static_cast<size_t>(keyIndex - kScrollKey0)]);
    // Negative indices and indices 126 and up give an empty popup text.
    if (keyIndex < 0 || keyIndex >= kSettableKeys)
        return {};
    return model.functionName(model.keys().displayedMap()[static_cast<size_t>(keyIndex)]);
}

void KbKeysPage::hover(const KbHits& hits) {
    const int index = hits.main;
    const bool onKey = index >= kFirstKeyRecord && index < kFirstKeyRecord + kb::kKeyCount;
    if (!onKey) {
        // Coming back to the same key opens its popup again.
        m_popupKey = skin::kNoButton;
        return;
    }
    const int key = index - kFirstKeyRecord;
    // The popup opens once per visit to a key; moving within the same key does not reopen it.
    if (key != m_popupKey)
        openKeyPopup(key);
}

void KbKeysPage::openKeyPopup(int keyIndex) {
    m_popupKey = keyIndex;
    const skin::SkinRect& rect = m_host.mainLayout().layout.rects[static_cast<size_t>(kFirstKeyRecord + keyIndex)];
    m_host.menuData().keyInfo = popupText(keyIndex);
    // A square 110-pixel popup whose bottom sits one pixel above the key: a key at x 200, width
    // 40, y 300 gives a corner of (170, 189).
    const QPoint topLeft(rect.x + rect.width / 2 - 50, rect.y - (kKeyPopupSize + 1));
    openMenu(kKeyInfoKind, topLeft, kKeyPopupSize, kKeyPopupSize);
}

} // namespace tessel
