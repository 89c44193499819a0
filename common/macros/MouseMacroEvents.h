#pragma once

#include "common/macros/EventText.h"
#include "common/macros/MacroNotice.h"
#include "common/macros/MouseMacro.h"

#include <string_view>
#include <vector>

namespace macros {

// Editing a mouse macro's events: the same operations as for the keyboard, on the mouse record.
// The mouse's messages are fixed texts ("Overflow!!!", "<=255!").
MacroNotice insertEvent(MouseMacro& macro, int position, uint8_t code, uint8_t eventType);
void deleteEvent(MouseMacro& macro, int position);

// The mouse list shows each event followed by its pause, except after the last event.
ListLine eventText(const MouseMacro& macro, int index, const EventNaming& naming);
ListLine delayText(const MouseMacro& macro, int index);
int listLineCount(const MouseMacro& macro);
std::vector<ListLine> listLines(const MouseMacro& macro, const EventNaming& naming);

MacroNotice applyEditedText(MouseMacro& macro, int line, std::string_view text);

extern const char* const kMouseOverflowMessage;
extern const char* const kMouseDistanceMessage;

} // namespace macros
