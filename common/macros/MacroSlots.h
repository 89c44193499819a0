#pragma once

#include "common/macros/KbMacro.h"
#include "common/macros/MacroLibrary.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace macros {

// One keyboard macro slot's binding: a macro group and a macro of it; 255 means unbound.
struct MacroSlot {
    uint8_t group = 255;
    uint8_t macro = 255;
    bool bound() const { return group != 255 && macro != 255; }
};

// The macros the slots name, read from their group files without touching the open group;
// unbound slots give nullopt. A macro that cannot be read gives an empty macro.
std::vector<std::optional<KbMacro>> loadSlotMacros(const KbMacroLibrary& library,
                                                   const std::vector<MacroSlot>& slots);

} // namespace macros
