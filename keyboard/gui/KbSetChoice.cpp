/*
 * Models the key settings dialog for one key without any widgets. On construction it opens on the
 * tab that matches the key's current code, compared with the factory map. It then keeps a pending
 * choice per tab: a key name, a list item with its code, or a macro group and macro. The window
 * feeds it tab presses, menu entries and captured codes, and asks it what records 13 to 15 should
 * show. confirm writes the current tab's choice through the key assignment, which is the only
 * place the key is changed.
 */
#include "keyboard/gui/KbSetChoice.h"

namespace tessel {
namespace {

// The code of a disabled key; its code name is what record 13 shows in the Disable tab.
constexpr int kNoFunction = 255;
// Number of entries the Fn-type list is padded to.
constexpr int kFnTypeCount = 26;

// Codes that open the dialog on a tab of their own (the rest go to the key tab).
KbSetTab tabOfCode(int code) {
    // Macro slot codes are tested first, so they go to the Macro tab even if they also fall in one
    // of the ranges below. For example, 181 goes to ListA, 215 to FnTypes and 100 to Key.
    if (kb::isMacroSlotCode(code))
        return KbSetTab::Macro;
    if (code == 176 || code == 177)
        return KbSetTab::ListB;
    if ((code >= 180 && code <= 183) || code == 241 || code == 243 || code == 245)
        return KbSetTab::ListA;
    if (code >= 201 && code <= 223)
        return KbSetTab::FnTypes;
    if (code >= 232 && code <= 237)
        return KbSetTab::ListC;
    if (code == kNoFunction)
        return KbSetTab::Disable;
    return KbSetTab::Key;
}

} // namespace

// A group outside the list counts as having no macros, so chooseMacro ignores every index for it
// and recordText shows no macro name.
int KbSetMacros::macroCount(int group) const {
    if (group < 0 || group >= static_cast<int>(macroNames.size()))
        return 0;
    return static_cast<int>(macroNames[static_cast<size_t>(group)].size());
}

KbSetChoice::KbSetChoice(kb::KbKeyAssignment& keys, const kb::KbSettings& settings,
                         std::vector<std::string> fnSelList, KbSetMacros macros, int keyIndex)
    : m_keys(keys), m_settings(settings), m_fnSel(std::move(fnSelList)),
      m_macros(std::move(macros)), m_key(keyIndex) {
    // The Fn-type list always has its 26 entries; missing ones come from the general names.
    for (int entry = static_cast<int>(m_fnSel.size()); entry < kFnTypeCount; ++entry)
        m_fnSel.push_back(names().uniqueName(entry));
    // The tab and the pending choice are set from the key's current code.
    openOnCurrentCode();
}

void KbSetChoice::openOnCurrentCode() {
    // The pending key name always starts as the factory name, so the Key tab shows something even
    // when the dialog opens on another tab.
    const int factory = m_keys.factoryMap()[static_cast<size_t>(m_key)];
    const int code = m_settings.keyMap[static_cast<size_t>(m_key)];
    m_pendingKeyName = names().codeName(factory, &m_settings.macroSlots);
    // A code equal to the factory code opens the Default tab, even if that code would belong to
    // another tab.
    if (code == factory) {
        m_tab = KbSetTab::Default;
        return;
    }
    m_tab = tabOfCode(code);
    switch (m_tab) {
    case KbSetTab::Key:
        m_pendingKeyName = names().codeName(code);
        break;
    case KbSetTab::Macro: {
        const kb::MacroSlot& slot = m_settings.macroSlots[static_cast<size_t>(kb::macroSlotOfCode(code))];
        // An unbound slot leaves group and macro at 0.
        if (slot.bound()) {
            m_group = slot.group;
            m_macro = slot.macro;
        }
        break;
    }
    case KbSetTab::ListA:
    case KbSetTab::ListB:
    case KbSetTab::ListC:
        m_pendingItem = names().codeName(code);
        m_pendingCode = code;
        break;
    case KbSetTab::FnTypes:
        m_pendingItem = fnTypeName(code);
        m_pendingCode = code;
        break;
    default:
        break;
    }
}

// Codes 219 to 222 have fixed texts, the other listed codes take general unique names by index,
// and every other code uses its code name.
std::string KbSetChoice::fnTypeName(int code) const {
    switch (code) {
    case 219: return "Enregistrement";
    case 220: return "倒回";
    case 221: return "弹出";
    case 222: return "最小化";
    case 223: return names().uniqueName(18);
    case 232: return names().uniqueName(21);
    case 233: return names().uniqueName(20);
    case 234: return names().uniqueName(24);
    case 235: return names().uniqueName(25);
    case 236: return names().uniqueName(22);
    case 237: return names().uniqueName(23);
    case 240: return names().uniqueName(26);
    case 243: return names().uniqueName(19);
    default: return names().codeName(code);
    }
}

// Record 13 is the key name, 14 the list item or macro group, and 15 the macro. For example, the
// Macro tab takes clicks on records up to 15, while the list tabs stop at 14.
int KbSetChoice::lastHitRecord() const {
    switch (m_tab) {
    case KbSetTab::Key: return 13;
    case KbSetTab::Macro: return 15;
    case KbSetTab::Default:
    case KbSetTab::Disable: return 12; // the key name only takes clicks in the key tab
    default: return 14;
    }
}

// Buttons map in order from 5 (Default) to 12 (Disable). For example, button 8 gives index 3,
// which is ListA.
void KbSetChoice::pressTab(int button) {
    static constexpr KbSetTab kTabOfButton[] = {KbSetTab::Default, KbSetTab::Key,    KbSetTab::Macro,
                                                KbSetTab::ListA,   KbSetTab::FnTypes, KbSetTab::ListB,
                                                KbSetTab::ListC,   KbSetTab::Disable};
    // The power list cannot be chosen by its button; only a key that already holds a power
    // function shows that tab.
    if (button < 5 || button > 12 || button == 10)
        return;
    m_tab = kTabOfButton[button - 5];
    // ListA starts on its sixth entry, and FnTypes and ListC on their first. Key and Macro keep
    // the choice they already held.
    if (m_tab == KbSetTab::ListA)
        setPendingFromList(5);
    else if (m_tab == KbSetTab::FnTypes || m_tab == KbSetTab::ListC)
        setPendingFromList(0);
}

// Builds a new list on each call; only FnTypes uses the list given to the constructor, padded to
// 26 entries.
std::vector<std::string> KbSetChoice::listOfTab() const {
    switch (m_tab) {
    case KbSetTab::ListA:
        return {"¥", "€", "000", "00", names().uniqueName(18), "Fn"};
    case KbSetTab::FnTypes:
        return m_fnSel;
    case KbSetTab::ListB:
        return {"关机", "休眠"};
    case KbSetTab::ListC:
        return {names().uniqueName(23), names().uniqueName(24), names().uniqueName(21),
                names().uniqueName(22), names().uniqueName(25), names().uniqueName(20),
                names().uniqueName(19)};
    default:
        return {};
    }
}

// Default, Key and Disable have no function menu, so they return -1.
int KbSetChoice::menuKindOfTab() const {
    switch (m_tab) {
    case KbSetTab::Macro: return kMacroGroupMenuKind;
    case KbSetTab::ListA: return 5;
    case KbSetTab::FnTypes: return 6;
    case KbSetTab::ListB: return 7;
    case KbSetTab::ListC: return 8;
    default: return -1;
    }
}

// An entry outside the list leaves the pending item and code unchanged. Fn-type names are turned
// back into codes through their own lookup.
void KbSetChoice::setPendingFromList(int entry) {
    const std::vector<std::string> list = listOfTab();
    if (entry < 0 || entry >= static_cast<int>(list.size()))
        return;
    m_pendingItem = list[static_cast<size_t>(entry)];
    m_pendingCode = m_tab == KbSetTab::FnTypes ? names().fnCodeFromName(m_pendingItem)
                                               : names().codeFromName(m_pendingItem);
}

void KbSetChoice::chooseListEntry(int entry) { setPendingFromList(entry); }

// Selecting a new group resets the macro to the first one, because the old index may not exist in
// that group.
void KbSetChoice::chooseGroup(int group) {
    if (group < 0 || group >= static_cast<int>(m_macros.groupNames.size()))
        return;
    m_group = group;
    m_macro = 0;
}

// An index outside the current group is ignored.
void KbSetChoice::chooseMacro(int macro) {
    if (macro >= 0 && macro < m_macros.macroCount(m_group))
        m_macro = macro;
}

void KbSetChoice::takeCapturedCode(int code) {
    const std::string name = names().codeName(code);
    // A key without a name on this keyboard leaves the pending name as it was.
    if (!name.empty())
        m_pendingKeyName = name;
}

// Only the Macro tab can return a warning. It passes the group and macro counts so the assignment
// can check the choice. The list tabs write their pending code.
kb::KbWarning KbSetChoice::confirm() {
    switch (m_tab) {
    case KbSetTab::Default:
        m_keys.restoreDefault(m_key);
        return {};
    case KbSetTab::Key:
        m_keys.assignByName(m_key, m_pendingKeyName);
        return {};
    case KbSetTab::Macro:
        return m_keys.assignMacro(m_key, m_group, m_macro,
                                  static_cast<int>(m_macros.groupNames.size()),
                                  m_macros.macroCount(m_group));
    case KbSetTab::Disable:
        m_keys.disable(m_key);
        return {};
    default:
        m_keys.assignCode(m_key, m_pendingCode);
        return {};
    }
}

std::string KbSetChoice::recordText(int record) const {
    // Record 13 shows a name only in Default, Key and Disable; in Default it is the factory name
    // including macro slots.
    if (record == 13) {
        switch (m_tab) {
        case KbSetTab::Default:
            return names().codeName(m_keys.factoryMap()[static_cast<size_t>(m_key)], &m_settings.macroSlots);
        case KbSetTab::Key:
            return m_pendingKeyName;
        case KbSetTab::Disable:
            return names().codeName(kNoFunction);
        default:
            return {};
        }
    }
    // In the Macro tab, a group that is out of range or has an empty name blanks both records 14
    // and 15.
    if (m_tab == KbSetTab::Macro) {
        const bool named = m_group < static_cast<int>(m_macros.groupNames.size()) &&
                           !m_macros.groupNames[static_cast<size_t>(m_group)].empty();
        if (!named)
            return {};
        if (record == 14)
            return m_macros.groupNames[static_cast<size_t>(m_group)];
        if (record == 15 && m_macro < m_macros.macroCount(m_group))
            return m_macros.macroNames[static_cast<size_t>(m_group)][static_cast<size_t>(m_macro)];
        return {};
    }
    // Record 14 shows the pending list item in every tab from ListA to ListC.
    if (record == 14 && m_tab != KbSetTab::Default && m_tab != KbSetTab::Key &&
        m_tab != KbSetTab::Disable)
        return m_pendingItem;
    return {};
}

} // namespace tessel
