#pragma once

#include "common/macros/MouseMacro.h"

namespace mouse {

// Where the button map takes the macros of macro-bound buttons from: the groups of the
// current macro folder. Groups and macros are counted from 0.
class MacroSource {
public:
    virtual ~MacroSource() = default;
    // A missing group or macro gives a record of zeros, which plays nothing.
    virtual macros::MouseMacro loadMacro(int group, int index) const = 0;
    virtual int macroCount(int group) const = 0;
};

} // namespace mouse
