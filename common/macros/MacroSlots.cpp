/*
 * Reads the macro of each slot straight from the library's group files and returns the results in
 * slot order.
 */
#include "common/macros/MacroSlots.h"

namespace macros {

std::vector<std::optional<KbMacro>> loadSlotMacros(const KbMacroLibrary& library,
                                                   const std::vector<MacroSlot>& slots) {
    std::vector<std::optional<KbMacro>> macros;
    macros.reserve(slots.size());
    for (const MacroSlot& slot : slots) {
        if (!slot.bound()) {
            // Unbound slots get an empty optional.
            macros.emplace_back();
            continue;
        }
        KbMacro macro;
        // The result of loadMacro is ignored, so a failed read leaves the default-built macro in
        // place.
        library.loadMacro(slot.group, slot.macro, macro);
        macros.emplace_back(macro);
    }
    return macros;
}

} // namespace macros
