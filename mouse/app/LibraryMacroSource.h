#pragma once

#include "common/macros/MacroLibrary.h"
#include "mouse/app/MacroSource.h"

namespace mouse {

// The macro source over the program's macro library (macroGrp.ini and the group files).
class LibraryMacroSource final : public MacroSource {
public:
    explicit LibraryMacroSource(const macros::MouseMacroLibrary& library) : m_library(library) {}
    macros::MouseMacro loadMacro(int group, int index) const override;
    int macroCount(int group) const override;

private:
    const macros::MouseMacroLibrary& m_library;
};

} // namespace mouse
