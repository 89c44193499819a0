#pragma once

#include "common/macros/KbMacro.h"
#include "common/macros/MacroNotice.h"
#include "common/macros/MouseMacro.h"

#include <cstdint>

namespace macropage {

// What an entry of an event menu asks the page to do with the macro on show.
enum class EventAction {
    None,
    InsertBefore,     // a new event before the selected one
    InsertAfter,      // a new event after the selected one (at the start of an empty macro)
    EditValue,        // the value of the selected event is edited in its line
    ChangeKeyOrValue, // a movement or a pause is edited in its line, a key is captured anew
    Delete,           // the selected event goes
};

struct EventCommand {
    EventAction action = EventAction::None;
    uint8_t kind = 0; // the keyboard's event kind, the mouse's code
    uint8_t type = 0;
    bool operator==(const EventCommand&) const = default;
};

// Which event menus a program offers.
enum class EventMenuSet { Keyboard, Mouse };

// The numbers the event menus report for their entries (the popup's result with its
// cascades). The keyboard's menu: LED, pause, change parameters and delete on its rows 4-7;
// the button cascades before and after the selected event (left, middle, right, each down and
// up); the pointer corrections. The mouse's menu: the button cascades before and after (left,
// right, middle, each down and up), the movements X+, X-, Y+, Y- and modify value.
namespace eventcode {
constexpr int KbLed = 244;
constexpr int KbPause = 245;
constexpr int KbChangeParameters = 246;
constexpr int KbDelete = 247;
constexpr int KbButtonBeforeFirst = 441; // to 446
constexpr int KbButtonAfterFirst = 447;  // to 452
constexpr int KbPointerFirst = 347;      // to 350: X-Y-, X-Y+, X+Y-, X+Y+
constexpr int MouseModifyValue = 145;
constexpr int MouseButtonBeforeFirst = 341; // to 346
constexpr int MouseButtonAfterFirst = 347;  // to 352
constexpr int MouseMoveFirst = 247;         // to 250: X+, X-, Y+, Y-
} // namespace eventcode

// The mouse's menu of an event line (a right click on it).
namespace eventlinemenu {
enum Entry { ChangeKeyOrValue = 1, Delete };
}

// The command behind a reported number; action None for a number no entry reports.
EventCommand eventMenuCommand(EventMenuSet set, int code);
EventCommand eventLineCommand(int entry);

// What a command did to the macro and what the page does next.
struct EventResult {
    macros::MacroNotice notice; // a refused insertion's warning
    bool changed = false;       // the macro changed and is shown again
    int selectLine = -1;        // the event list line selected afterwards (-1: as it was)
    int editLine = -1;          // the line whose in-place edit starts
    int captureKey = -1;        // the key capture opens on this key for the selected event
};

// Runs a command on a record with the event list's selected line (-1: none). Every command
// but an insertion into an empty macro needs a selected line. ledAllowed: the keyboard's
// lighting mode lets LED events in.
EventResult runEventCommand(macros::KbMacro& macro, const EventCommand& command, int selectedLine,
                            bool ledAllowed);
EventResult runEventCommand(macros::MouseMacro& macro, const EventCommand& command,
                            int selectedLine, bool ledAllowed);

// Whether a double click on the line starts its in-place edit: a pause line.
bool isPauseLine(const macros::KbMacro& macro, int line);
bool isPauseLine(const macros::MouseMacro& macro, int line);

// Writes a captured key into the key event at index. A down also gives the key to the up that
// releases it, and an up to the down it releases, so that playback never holds a key that
// nothing lets go of. False when the event is not a key event.
bool writeCapturedKey(macros::MouseMacro& macro, int index, uint8_t key);

} // namespace macropage
