#pragma once

#include "common/macros/KbMacro.h"
#include "common/macros/MacroNotice.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace macropage {

// The LED detail list of the keyboard's macro page: the lighting program of the LED event
// that the event list has selected, and the changes its menus and its duration line make.
// Line 0 is the entry count, line 1 the effect, line 2 the colour, line 3 the duration.
namespace ledline {
enum Line { Count = 0, Effect = 1, Colour = 2, Duration = 3 };
}

// The LED event of a selected event-list line (its event or the pause after it), or -1 when
// the line belongs to another kind of event or to none.
int ledEventOfLine(const macros::KbMacro& macro, int line);

// The list's lines for that event; empty when it has none to show.
std::vector<std::string> ledDetail(const macros::KbMacro& macro, int line, int lightingMode,
                                   const std::function<std::string(int)>& uniqueName);

// The effect menu and the colour menu. While the keyboard's lighting mode is 1 or 2 the
// keyboard plays no LED programs of macros, and the block stays as it is; so does a value
// the block cannot hold. True when the block changed.
bool setLedEffect(macros::KbMacro& macro, int line, int effect, int lightingMode);
bool setLedColour(macros::KbMacro& macro, int line, int colour, int lightingMode);

// The duration line edited in place (whole seconds, at most 10). changed tells whether the
// block took the text; it does not when the line is no duration line of a shown block.
macros::MacroNotice applyLedDetailEdit(macros::KbMacro& macro, int line, int detailLine,
                                       std::string_view text, int lightingMode,
                                       bool* changed = nullptr);

} // namespace macropage
