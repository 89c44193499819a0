/*
 * Keeps per-button marks, the macro slots and the group macro store behind one mutex. Every setter
 * ignores an out-of-range index. Every getter returns a copy, or a zero record or mode 0 when the
 * index is out of range, so the action thread never reads a record that the window thread is
 * halfway through writing.
 */
#include "mouse/app/ButtonTable.h"

namespace mouse {
namespace {

bool validButton(int button) { return button >= 0 && button < ButtonTable::kButtons; }
// Group 0 passes the check as well, because the array has 13 rows so that group numbers 1-12 index
// it directly.
bool validEntry(int group, int index) {
    return group >= 0 && group < ButtonTable::kStoreGroups && index >= 0 &&
           index < ButtonTable::kStoreEntries;
}

} // namespace

// The 13 by 15 record store is allocated on the heap through unique_ptr instead of being held
// inside the object.
ButtonTable::ButtonTable() : m_store(std::make_unique<Store>()) {}

void ButtonTable::setMarks(int button, const Marks& marks) {
    std::lock_guard lock(m_mutex);
    if (validButton(button))
        m_marks[static_cast<size_t>(button)] = marks;
}

ButtonTable::Marks ButtonTable::marks(int button) const {
    std::lock_guard lock(m_mutex);
    return validButton(button) ? m_marks[static_cast<size_t>(button)] : Marks{};
}

void ButtonTable::setSlot(int button, const macros::MouseMacro& macro) {
    std::lock_guard lock(m_mutex);
    if (validButton(button))
        m_slots[static_cast<size_t>(button)] = macro;
}

macros::MouseMacro ButtonTable::slot(int button) const {
    std::lock_guard lock(m_mutex);
    return validButton(button) ? m_slots[static_cast<size_t>(button)] : macros::MouseMacro{};
}

// Reads only the mode byte under the lock, so a caller that only checks the mode does not copy a
// whole record.
uint8_t ButtonTable::slotMode(int button) const {
    std::lock_guard lock(m_mutex);
    return validButton(button) ? m_slots[static_cast<size_t>(button)].mode : 0;
}

void ButtonTable::setStoreEntry(int group, int index, const macros::MouseMacro& macro) {
    std::lock_guard lock(m_mutex);
    if (validEntry(group, index))
        (*m_store)[static_cast<size_t>(group)][static_cast<size_t>(index)] = macro;
}

macros::MouseMacro ButtonTable::storeEntry(int group, int index) const {
    std::lock_guard lock(m_mutex);
    return validEntry(group, index)
               ? (*m_store)[static_cast<size_t>(group)][static_cast<size_t>(index)]
               : macros::MouseMacro{};
}

uint8_t ButtonTable::storeMode(int group, int index) const {
    std::lock_guard lock(m_mutex);
    return validEntry(group, index)
               ? (*m_store)[static_cast<size_t>(group)][static_cast<size_t>(index)].mode
               : 0;
}

} // namespace mouse
