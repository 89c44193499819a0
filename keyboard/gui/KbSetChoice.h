#pragma once

#include "keyboard/app/KbKeyAssignment.h"
#include "keyboard/app/KbKeyNames.h"
#include "keyboard/app/KbSettings.h"
#include "keyboard/app/KbWarning.h"

#include <string>
#include <vector>

namespace tessel {

// The tabs of the key settings dialog, in the order of their state numbers.
enum class KbSetTab { Default = 0, Key, Macro, ListA, FnTypes, ListB, ListC, Disable };

// The macro groups as the key settings dialog offers them: names and the macros of each.
struct KbSetMacros {
    std::vector<std::string> groupNames;
    std::vector<std::vector<std::string>> macroNames; // one list per group
    int macroCount(int group) const;
};

// What the key settings dialog decides, without a window: which tab shows, the pending
// choice of every tab and what confirming does to the key. The window feeds it the clicks,
// the menu choices and the captured keys, and paints what it reports.
class KbSetChoice {
public:
    KbSetChoice(kb::KbKeyAssignment& keys, const kb::KbSettings& settings,
                std::vector<std::string> fnSelList, KbSetMacros macros, int keyIndex);

    KbSetTab tab() const { return m_tab; }
    int keyIndex() const { return m_key; }
    const std::string& pendingKeyName() const { return m_pendingKeyName; }
    const std::string& pendingItem() const { return m_pendingItem; }
    int pendingCode() const { return m_pendingCode; }
    int group() const { return m_group; }
    int macro() const { return m_macro; }
    const KbSetMacros& macros() const { return m_macros; }

    // The last layout record that takes the pointer in the current tab.
    int lastHitRecord() const;
    // Tab buttons 5-12; button 10 leaves the tab as it is.
    void pressTab(int button);
    // The rows a function menu of the current tab lists (tabs 3 to 6), and a chosen entry of
    // that list (as the menu stores it).
    std::vector<std::string> listOfTab() const;
    void chooseListEntry(int entry);
    void chooseGroup(int group);
    void chooseMacro(int macro);
    // A key pressed while capturing: its device code names the pending key.
    void takeCapturedCode(int code);

    // Applies the pending choice of the current tab to the key. A refused macro (too many
    // macro keys) comes back as the warning to show; the key is then unchanged.
    kb::KbWarning confirm();

    // The run-time texts of records 13 to 15 in the current tab (empty where none shows).
    std::string recordText(int record) const;
    // The name under which the Fn-type tab shows a code.
    std::string fnTypeName(int code) const;

    static constexpr int kMacroGroupMenuKind = 3;
    static constexpr int kMacroMenuKind = 4;
    // The popup kind of the tab's function menu; -1 when the tab has none.
    int menuKindOfTab() const;

private:
    void openOnCurrentCode();
    void setPendingFromList(int entry);
    const kb::KbKeyNames& names() const { return m_keys.names(); }

    kb::KbKeyAssignment& m_keys;
    const kb::KbSettings& m_settings;
    std::vector<std::string> m_fnSel;
    KbSetMacros m_macros;
    int m_key;
    KbSetTab m_tab = KbSetTab::Default;
    std::string m_pendingKeyName;
    std::string m_pendingItem;
    int m_pendingCode = 255;
    int m_group = 0;
    int m_macro = 0;
};

} // namespace tessel
