#pragma once

#include "common/macros/EventText.h"
#include "common/macros/KbMacro.h"
#include "common/macros/MacroNotice.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace macros {

// Editing a keyboard macro's events. Every limit is checked before anything changes: a refused
// insertion returns its warning and leaves the macro as it was.
MacroNotice insertEvent(KbMacro& macro, int position, uint8_t eventKind, uint8_t eventType);
void deleteEvent(KbMacro& macro, int position);

// List texts. The keyboard list shows every event followed by its pause, the last pause
// included: line 2k is event k, line 2k + 1 the pause after it.
ListLine eventText(const KbMacro& macro, int index, const EventNaming& naming);
ListLine delayText(const KbMacro& macro, int index);
int listLineCount(const KbMacro& macro);
std::vector<ListLine> listLines(const KbMacro& macro, const EventNaming& naming);

// Takes a value back from an edited list line; values are clamped, never refused.
MacroNotice applyEditedText(KbMacro& macro, int line, std::string_view text);

// LED events cannot be inserted while the keyboard's lighting mode is 1 or 2.
bool ledEventsAllowed(int lightingMode);

// The LED detail list of a kind-0xF9 event. uniqueName gives the language's UniqueName texts.
std::vector<std::string> ledDetailLines(const KbMacro& macro, int eventIndex, int lightingMode,
                                        const std::function<std::string(int)>& uniqueName);
// Takes the duration (whole seconds) back from the edited third detail line.
MacroNotice applyEditedLedDuration(KbMacro& macro, int eventIndex, std::string_view text);

// The sensitivity level a typed value names; 0 when it names none.
int sensitivityLevelFromValue(long value);
extern const char* const kSensitivityMessage;
extern const char* const kLedUnsupportedText;

} // namespace macros
