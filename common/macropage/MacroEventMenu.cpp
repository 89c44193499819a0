#include "common/macropage/MacroEventMenu.h"

#include "common/macros/EventText.h"
#include "common/macros/KbMacroEvents.h"
#include "common/macros/MouseMacroEvents.h"

#include <algorithm>
#include <array>

namespace macropage {

namespace {

// The button rows of the keyboard's cascades: left, middle, right, each down then up.
constexpr std::array<uint8_t, 3> kKbButtons = {0xF1, 0xF2, 0xF3};
// The mouse's cascades report left, right, middle, each down then up.
constexpr std::array<uint8_t, 3> kMouseButtons = {0xF0, 0xF1, 0xF2};
constexpr std::array<uint8_t, 4> kMoves = {macros::mousetype::MoveRight,
                                           macros::mousetype::MoveLeft,
                                           macros::mousetype::MoveDown, macros::mousetype::MoveUp};
constexpr uint8_t kMoveDistance = 10;
constexpr uint8_t kPauseKind = 0;
constexpr uint8_t kLedZoneZero = 13;
constexpr uint8_t kFirstPointerType = 3;

// A button row (0-5) of a cascade: the button is row / 2, down on even rows, up on odd.
EventCommand buttonCommand(EventAction action, const std::array<uint8_t, 3>& buttons, int row) {
    const uint8_t eventType = row % 2 == 0 ? macros::type::Down : macros::type::Up;
    return {action, buttons[static_cast<size_t>(row / 2)], eventType};
}

bool inRange(int code, int first, int count) {
    return code >= first && code < first + count;
}

EventCommand keyboardCommand(int code) {
    using namespace eventcode;
    if (inRange(code, KbButtonBeforeFirst, 6))
        return buttonCommand(EventAction::InsertBefore, kKbButtons, code - KbButtonBeforeFirst);
    if (inRange(code, KbButtonAfterFirst, 6))
        return buttonCommand(EventAction::InsertAfter, kKbButtons, code - KbButtonAfterFirst);
    // Pointer corrections, LED programs and pauses follow the selected event, where a user
    // reading the list down expects what they add.
    if (inRange(code, KbPointerFirst, 4))
        return {EventAction::InsertAfter, macros::kind::Pointer,
                static_cast<uint8_t>(kFirstPointerType + code - KbPointerFirst)};
    switch (code) {
    case KbLed: return {EventAction::InsertAfter, macros::kind::LedA, kLedZoneZero};
    case KbPause: return {EventAction::InsertAfter, kPauseKind, 0};
    case KbChangeParameters: return {EventAction::EditValue, 0, 0};
    case KbDelete: return {EventAction::Delete, 0, 0};
    default: return {};
    }
}

EventCommand mouseCommand(int code) {
    using namespace eventcode;
    if (inRange(code, MouseButtonBeforeFirst, 6)) {
        // The cascade reports left down/up, right down/up, middle down/up.
        return buttonCommand(EventAction::InsertBefore, kMouseButtons,
                             code - MouseButtonBeforeFirst);
    }
    if (inRange(code, MouseButtonAfterFirst, 6))
        return buttonCommand(EventAction::InsertAfter, kMouseButtons,
                             code - MouseButtonAfterFirst);
    if (inRange(code, MouseMoveFirst, 4))
        return {EventAction::InsertAfter, kMoveDistance,
                kMoves[static_cast<size_t>(code - MouseMoveFirst)]};
    if (code == MouseModifyValue)
        return {EventAction::EditValue, 0, 0};
    return {};
}

template <class Record> int lineCount(const Record& macro) {
    return macros::listLineCount(macro);
}

bool validLine(int line, int count) {
    return line >= 0 && line < count;
}

// Where an insertion goes: before the selected event, after it, or at 0 in an empty macro.
// -1 when the macro holds events but none is selected.
template <class Record> int insertPosition(const Record& macro, EventAction action, int line) {
    if (macro.eventCount == 0)
        return 0;
    if (!validLine(line, lineCount(macro)))
        return -1;
    return action == EventAction::InsertBefore ? line / 2 : line / 2 + 1;
}

template <class Record>
EventResult insert(Record& macro, const EventCommand& command, int selectedLine) {
    EventResult result;
    const int position = insertPosition(macro, command.action, selectedLine);
    if (position < 0)
        return result;
    result.notice = macros::insertEvent(macro, position, command.kind, command.type);
    if (result.notice)
        return result;
    result.changed = true;
    result.selectLine = validLine(selectedLine, lineCount(macro))
                            ? std::min(macros::selectionAfterInsert(selectedLine),
                                       lineCount(macro) - 1)
                            : 0;
    return result;
}

template <class Record> EventResult remove(Record& macro, int selectedLine) {
    EventResult result;
    if (!validLine(selectedLine, lineCount(macro)))
        return result;
    macros::deleteEvent(macro, selectedLine / 2);
    result.changed = true;
    result.selectLine = lineCount(macro) == 0 ? -1 : macros::selectionAfterDelete(selectedLine);
    return result;
}

} // namespace

EventCommand eventMenuCommand(EventMenuSet set, int code) {
    return set == EventMenuSet::Keyboard ? keyboardCommand(code) : mouseCommand(code);
}

EventCommand eventLineCommand(int entry) {
    switch (entry) {
    case eventlinemenu::ChangeKeyOrValue: return {EventAction::ChangeKeyOrValue, 0, 0};
    case eventlinemenu::Delete: return {EventAction::Delete, 0, 0};
    default: return {};
    }
}

EventResult runEventCommand(macros::KbMacro& macro, const EventCommand& command, int selectedLine,
                            bool ledAllowed) {
    switch (command.action) {
    case EventAction::InsertBefore:
    case EventAction::InsertAfter:
        if (command.kind == macros::kind::LedA && !ledAllowed)
            return {};
        return insert(macro, command, selectedLine);
    case EventAction::Delete:
        return remove(macro, selectedLine);
    case EventAction::EditValue:
    case EventAction::ChangeKeyOrValue: {
        // Only event lines of the special kinds (above 128) carry a value to edit; the edit of
        // a modifier key or a mouse button line starts but takes nothing.
        EventResult result;
        if (validLine(selectedLine, lineCount(macro)) && selectedLine % 2 == 0 &&
            macro.kind[static_cast<size_t>(selectedLine / 2)] > 128)
            result.editLine = selectedLine;
        return result;
    }
    default:
        return {};
    }
}

EventResult runEventCommand(macros::MouseMacro& macro, const EventCommand& command,
                            int selectedLine, bool) {
    EventResult result;
    const bool onLine = validLine(selectedLine, lineCount(macro));
    const size_t index = static_cast<size_t>(onLine ? selectedLine / 2 : 0);
    switch (command.action) {
    case EventAction::InsertBefore:
    case EventAction::InsertAfter:
        return insert(macro, command, selectedLine);
    case EventAction::Delete:
        return remove(macro, selectedLine);
    case EventAction::EditValue:
        if (onLine && selectedLine % 2 == 0 && macro.type[index] > 128)
            result.editLine = selectedLine;
        return result;
    case EventAction::ChangeKeyOrValue:
        if (!onLine)
            return result;
        if (selectedLine % 2 == 1 || macros::mousetype::isMovement(macro.type[index]))
            result.editLine = selectedLine;
        else if (macro.type[index] == macros::mousetype::Down ||
                 macro.type[index] == macros::mousetype::Up)
            result.captureKey = macro.code[index];
        return result;
    default:
        return result;
    }
}

bool isPauseLine(const macros::KbMacro& macro, int line) {
    return validLine(line, lineCount(macro)) && line % 2 == 1;
}

bool isPauseLine(const macros::MouseMacro& macro, int line) {
    return validLine(line, lineCount(macro)) && line % 2 == 1;
}

bool writeCapturedKey(macros::MouseMacro& macro, int index, uint8_t key) {
    using macros::mousetype::Down;
    using macros::mousetype::Up;
    if (index < 0 || index >= macro.eventCount)
        return false;
    const size_t at = static_cast<size_t>(index);
    const uint8_t eventType = macro.type[at];
    if (eventType != Down && eventType != Up)
        return false;
    const uint8_t old = macro.code[at];
    macro.code[at] = key;
    // The partner: the next up of the old key after a down, the last down before an up; a
    // second down (or up) of the same key on the way belongs to another press.
    const int step = eventType == Down ? 1 : -1;
    const uint8_t partnerType = eventType == Down ? Up : Down;
    for (int k = index + step; k >= 0 && k < macro.eventCount; k += step) {
        const size_t other = static_cast<size_t>(k);
        if (macro.code[other] != old)
            continue;
        if (macro.type[other] == partnerType)
            macro.code[other] = key;
        if (macro.type[other] == partnerType || macro.type[other] == eventType)
            break;
    }
    return true;
}

} // namespace macropage
