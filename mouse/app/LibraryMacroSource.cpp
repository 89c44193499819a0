/*
 * Forwards macro reads to the current library under a mutex. A failed load becomes a zero record,
 * and an out-of-range group gives a count of 0.
 */
#include "mouse/app/LibraryMacroSource.h"

namespace mouse {

macros::MouseMacro LibraryMacroSource::loadMacro(int group, int index) const {
    std::lock_guard lock(m_mutex);
    macros::MouseMacro record{};
    // On failure a fresh zero record is returned instead of whatever record holds after the failed
    // call.
    if (!m_library->loadMacro(group, index, record))
        return macros::MouseMacro{};
    return record;
}

int LibraryMacroSource::macroCount(int group) const {
    std::lock_guard lock(m_mutex);
    if (group < 0 || group >= m_library->groupCount())
        return 0;
    return static_cast<int>(m_library->macroNames(group).size());
}

// Only the pointer is stored, and the caller keeps ownership of the library.
void LibraryMacroSource::repoint(const macros::MouseMacroLibrary& library) {
    std::lock_guard lock(m_mutex);
    m_library = &library;
}

} // namespace mouse
