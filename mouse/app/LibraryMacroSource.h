#pragma once

#include "common/macros/MacroLibrary.h"
#include "mouse/app/MacroSource.h"

#include <mutex>

namespace mouse {

// The macro source over the program's macro library (macroGrp.ini and the group files).
// The action thread reads through it while the window may switch the language, which puts a
// library of the other language's folder in its place: repoint() swaps the library under the
// same lock the reads take, so a macro being played finishes with the record it already has
// and the next press reads the new library.
class LibraryMacroSource final : public MacroSource {
public:
    explicit LibraryMacroSource(const macros::MouseMacroLibrary& library) : m_library(&library) {}
    macros::MouseMacro loadMacro(int group, int index) const override;
    int macroCount(int group) const override;
    // After it returns no read uses the old library any more; the caller may destroy it.
    void repoint(const macros::MouseMacroLibrary& library);

private:
    mutable std::mutex m_mutex;
    const macros::MouseMacroLibrary* m_library;
};

} // namespace mouse
