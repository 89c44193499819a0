/*
 * Keeps the shared settings' per-key assignments in step with the keyboard picture. Keys are
 * matched to layout matrix positions by label, and the factory map gives each key its default
 * code. Each edit updates the settings' key map and that key's changed flag. buildDeviceKeyMap
 * writes the effective codes into the device matrix that setLayout seeded. setLabels and setLayout
 * must come before computeFactoryMap, which must come before the changed-flag and device-map
 * steps.
 */
#include "keyboard/app/KbKeyAssignment.h"

#include "platform/ini/IniFile.h"

#include <utility>

namespace kb {

namespace {
constexpr int kLastPlainKeyIndex = 123;
constexpr int kScrollKey0 = 124;
constexpr int kScrollKey1 = 125;
constexpr std::array<int, 2> kFactoryScroll = {0, 1};
constexpr int kFirstMacroKey = 256;
constexpr int kLastMacroKey = 265;
constexpr int kMacroKeyNameEntry = 104;
} // namespace

KbKeyAssignment::KbKeyAssignment(KbSettings& settings, const KbKeyNames& names)
    : m_settings(settings), m_names(names), m_labels(kKeyCount) {}

void KbKeyAssignment::setLabels(std::vector<std::string> labels) {
    // Short lists are padded with empty labels and long ones are cut, so any index below kKeyCount
    // is in range.
    labels.resize(kKeyCount);
    m_labels = std::move(labels);
}

void KbKeyAssignment::setLayout(const KbLayout& layout) {
    m_layout = layout;
    // Positions that no key claims keep their default code in the device matrix.
    m_deviceKeyMap = layout.defaultCodes;
}

// A key without a label is no key of the picture: it matches no position.
bool KbKeyAssignment::positionMatches(int row, int column, int keyIndex) const {
    const std::string& label = m_labels[keyIndex];
    return !label.empty() && m_names.matchName(m_layout.defaultCodes[row][column]) == label;
}

// The key positions of the layout under their key names, each name's positions in row order.
// Keys are matched to positions by name, and a lookup here replaces comparing every key's label
// with every position's name (160 x 160 string comparisons for each profile loaded or sent).
KbKeyAssignment::PositionsByName KbKeyAssignment::positionsByName() const {
    PositionsByName positions;
    for (int row = 0; row < kMatrixRows; ++row) {
        for (int column = 0; column < kMatrixColumns; ++column) {
            std::string name = m_names.matchName(m_layout.defaultCodes[row][column]);
            if (!name.empty())
                positions[std::move(name)].push_back({row, column});
        }
    }
    return positions;
}

// A key takes the default code of the last position (in row order) that carries its label.
void KbKeyAssignment::computeFactoryMap() {
    m_factoryMap.fill(0);
    const PositionsByName positions = positionsByName();
    for (int i = 0; i < kKeyCount; ++i) {
        const auto found = positions.find(m_labels[i]);
        if (found == positions.end())
            continue;
        // For example, a label at positions (2,5) and (4,1) takes the code at (4,1). A label with
        // no position keeps code 0.
        const auto [row, column] = found->second.back();
        m_factoryMap[i] = m_layout.defaultCodes[row][column];
    }
}

void KbKeyAssignment::computeChangedFlags(ChangedRule rule) {
    m_changed.fill(false);
    if (rule == ChangedRule::StartUp) {
        // At start-up only keys 0-123 and the first scroll key are compared; key 125 and higher
        // stay unflagged.
        for (int i = 0; i <= kLastPlainKeyIndex; ++i)
            m_changed[i] = m_settings.keyMap[i] != m_factoryMap[i];
        m_changed[kScrollKey0] = m_settings.scroll[0] != kFactoryScroll[0];
        return;
    }
    if (m_settings.keysMode != 1)
        return;
    // Other rules set any flags only in key-map mode 1; otherwise every flag stays false.
    for (int i = 0; i < kKeyCount; ++i)
        m_changed[i] = m_settings.keyMap[i] != m_factoryMap[i];
}

int KbKeyAssignment::changedCount() const {
    int count = 0;
    for (bool changed : m_changed)
        count += changed ? 1 : 0;
    return count;
}

void KbKeyAssignment::restoreDefault(int i) {
    m_settings.keyMap[i] = m_factoryMap[i];
    m_changed[i] = false;
}

void KbKeyAssignment::assignByName(int i, const std::string& name) {
    m_settings.keyMap[i] = m_names.codeFromName(name) & 0xFF;
    // The flag compares the chosen name with the factory code's displayed name, not the stored
    // code.
    m_changed[i] = name != m_names.codeName(m_factoryMap[i], &m_settings.macroSlots);
}

void KbKeyAssignment::assignCode(int i, int code) {
    m_settings.keyMap[i] = code;
    m_changed[i] = code != m_factoryMap[i];
}

void KbKeyAssignment::disable(int i) {
    m_settings.keyMap[i] = m_names.codeFromName("NULL");
    m_changed[i] = m_settings.keyMap[i] != m_factoryMap[i];
}

std::array<bool, kMacroSlotCount> KbKeyAssignment::slotsInUse(int exceptKey) const {
    std::array<bool, kMacroSlotCount> used{};
    for (int key = 0; key < kKeyCount; ++key) {
        const int slot = macroSlotOfCode(m_settings.keyMap[key]);
        if (key != exceptKey && slot >= 0)
            used[slot] = true;
    }
    return used;
}

KbWarning KbKeyAssignment::assignMacro(int i, int group, int macro, int groupCount, int macrosInGroup) {
    int otherMacroKeys = 0;
    for (int key = 0; key < kKeyCount; ++key)
        otherMacroKeys += (key != i && isMacroSlotCode(m_settings.keyMap[key])) ? 1 : 0;
    // If other keys already hold as many macro codes as there are slots, the warning is returned
    // and nothing changes.
    if (otherMacroKeys >= kMacroSlotCount)
        return KbWarning::literal(kMacroLimitMessage);
    const auto used = slotsInUse(i);
    int slot = 0;
    // Takes the first slot no other key uses; this key's own old slot counts as free.
    while (slot < kMacroSlotCount && used[slot])
        ++slot;
    if (slot == kMacroSlotCount) // several keys share slots: every slot is taken
        return KbWarning::literal(kMacroLimitMessage);
    // An out-of-range group or macro still gives the key the slot code, but leaves that slot's
    // stored binding as it was.
    if (group >= 0 && group < groupCount && macro >= 0 && macro < macrosInGroup)
        m_settings.macroSlots[slot] = {group, macro};
    m_settings.keyMap[i] = macroSlotCode(slot);
    m_changed[i] = true;
    return {};
}

void KbKeyAssignment::setScrollEntry(int keyIndex, int entry) {
    const int value = KbKeyNames::scrollValueOfEntry(entry);
    // Unknown entries, and keys other than 124 and 125, change nothing.
    if (value < 0 || (keyIndex != kScrollKey0 && keyIndex != kScrollKey1))
        return;
    const int which = keyIndex - kScrollKey0;
    m_settings.scroll[which] = value;
    m_changed[keyIndex] = value != kFactoryScroll[which];
}

void KbKeyAssignment::selectFnKey(int n) {
    if (n >= 1 && n <= kFnKeyCount)
        m_selectedFn = n;
}

int KbKeyAssignment::fnSelEntryOfRow(int row) {
    if (row < 1 || row > 25)
        return -1;
    // Rows 1-12 map to entries 0-11 and rows 13-25 to entries 13-25, so entry 12 is never chosen.
    return row <= 12 ? row - 1 : row;
}

void KbKeyAssignment::chooseFnRow(int row, const std::vector<std::string>& fnSelList) {
    const int entry = fnSelEntryOfRow(row);
    if (entry < 0 || entry >= static_cast<int>(fnSelList.size()))
        return;
    // The entry must exist in the given list. Its code goes to the currently selected Fn key.
    m_settings.fnFunctions[m_selectedFn - 1] = m_names.fnCodeFromName(fnSelList[entry]);
}

std::string KbKeyAssignment::fnKeyCaption() const { return "Fn+F" + std::to_string(m_selectedFn); }

std::string KbKeyAssignment::fnFunctionCaption() const {
    const int index = m_selectedFn - 1;
    const int code = m_settings.keysMode == 1 ? m_settings.fnFunctions[index] : m_layout.factoryFn[index];
    return m_names.fnCaption(code);
}

void KbKeyAssignment::pressLockButton(int button) {
    switch (button) {
    case 23: m_settings.altF4Lock = m_settings.altF4Lock ? 0 : 1; break;
    case 24: m_settings.winKeyLock = m_settings.winKeyLock ? 0 : 1; break;
    case 25: m_settings.allKeysLock = m_settings.allKeysLock ? 0 : 1; break;
    // Buttons 23-25 toggle their lock between 0 and 1, buttons 26 and 27 set the indicator, and
    // other numbers are ignored.
    case 26: m_settings.modeIndicator = 0; break;
    case 27: m_settings.modeIndicator = 1; break;
    default: break;
    }
}

// A position takes the code of the last key (in index order) whose label is its name.
int KbKeyAssignment::buildDeviceKeyMap() {
    const PositionsByName positions = positionsByName();
    for (int i = 0; i < kKeyCount; ++i) {
        if (m_labels[i].empty())
            continue;
        const auto found = positions.find(m_labels[i]);
        if (found == positions.end())
            continue;
        // Outside key-map mode 1, the factory codes are sent instead of the user's.
        const int code = m_settings.keysMode == 1 ? m_settings.keyMap[i] : m_factoryMap[i];
        int deviceCode = -1;
        if (code >= 0 && code <= 255)
            deviceCode = code;
        else if (code >= kFirstMacroKey && code <= kLastMacroKey)
            deviceCode = m_names.codeFromName(m_names.keyFunctionName(kMacroKeyNameEntry + code - kFirstMacroKey)) & 0xFF;
        if (deviceCode < 0)
            continue;
        for (const auto& [row, column] : found->second)
            m_deviceKeyMap[row][column] = deviceCode;
    }
    return macroKeyCount();
}

int KbKeyAssignment::macroKeyCount() const {
    int count = 0;
    for (int code : m_settings.keyMap)
        count += isMacroSlotCode(code) ? 1 : 0;
    return count;
}

} // namespace kb
