#pragma once

#include "keyboard/app/KbKeyNames.h"
#include "keyboard/app/KbLayout.h"
#include "keyboard/app/KbSettings.h"
#include "keyboard/app/KbWarning.h"

#include <array>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kb {

using DeviceKeyMap = std::array<std::array<int, kMatrixColumns>, kMatrixRows>;

// How the changed-key flags are recomputed: at start-up (keys 0-123 against the factory
// map, 124 against scroll value 0, the rest cleared) or after a profile is loaded (every key
// against the factory map while the profile's own key map is in force, none otherwise).
enum class ChangedRule { StartUp, ProfileLoaded };

// The key half of the settings model with its derived state: the factory key map, the
// changed-key flags, the displayed map, the device key map and the Fn-row selection. All
// operations run on the interface thread except buildDeviceKeyMap (the synchronisation).
class KbKeyAssignment {
public:
    KbKeyAssignment(KbSettings& settings, const KbKeyNames& names);

    // Labels of key indices 0-159 (field 0 of the keyboard picture's layout records).
    void setLabels(std::vector<std::string> labels);
    // The layout file; the device key map starts as its default codes.
    void setLayout(const KbLayout& layout);
    const KbLayout& layout() const { return m_layout; }

    void computeFactoryMap();
    void computeChangedFlags(ChangedRule rule);
    void showKeyMap() { m_displayedMap = m_settings.keyMap; }
    void showMap(const std::array<int, kKeyCount>& map) { m_displayedMap = map; }
    void clearChangedFlags() { m_changed.fill(false); }

    // Assignment operations on key index i (the key the settings dialog was opened for).
    void restoreDefault(int i);
    void assignByName(int i, const std::string& name);
    void assignCode(int i, int code);
    void disable(int i);
    // Binds the lowest free macro slot to (group, macro); refused past 20 macro keys.
    KbWarning assignMacro(int i, int group, int macro, int groupCount, int macrosInGroup);

    // Scroll controls (key indices 124 and 125): menu entry 0-7.
    void setScrollEntry(int keyIndex, int entry);

    // The Fn row: the Fn-key menu selects Fn+F1 ... F12 (1-12); the Fn-function menu row
    // 1-25 takes FnSel entry row-1 up to 12 and entry row from 13 on (entry 12 never).
    void selectFnKey(int n);
    int selectedFnKey() const { return m_selectedFn; }
    void chooseFnRow(int row, const std::vector<std::string>& fnSelList);
    static int fnSelEntryOfRow(int row);
    std::string fnKeyCaption() const;
    std::string fnFunctionCaption() const;

    // Main window buttons 23-27: the three lock switches and the mode indicator option.
    void pressLockButton(int button);

    // Fills the device key map from the key map (or the factory map in key-map mode 0) and
    // returns the number of macro keys.
    int buildDeviceKeyMap();
    int macroKeyCount() const;
    std::array<bool, kMacroSlotCount> slotsInUse(int exceptKey = -1) const;

    const std::array<int, kKeyCount>& factoryMap() const { return m_factoryMap; }
    const std::array<bool, kKeyCount>& changedFlags() const { return m_changed; }
    int changedCount() const;
    const std::array<int, kKeyCount>& displayedMap() const { return m_displayedMap; }
    const DeviceKeyMap& deviceKeyMap() const { return m_deviceKeyMap; }
    const std::vector<std::string>& labels() const { return m_labels; }
    const KbKeyNames& names() const { return m_names; }

private:
    using PositionsByName = std::unordered_map<std::string, std::vector<std::pair<int, int>>>;
    PositionsByName positionsByName() const;
    bool positionMatches(int row, int column, int keyIndex) const;

    KbSettings& m_settings;
    const KbKeyNames& m_names;
    KbLayout m_layout;
    std::vector<std::string> m_labels;
    std::array<int, kKeyCount> m_factoryMap{};
    std::array<bool, kKeyCount> m_changed{};
    std::array<int, kKeyCount> m_displayedMap{};
    DeviceKeyMap m_deviceKeyMap{};
    int m_selectedFn = 1;
};

} // namespace kb
