/*
 * Edits a mouse macro's parallel code, type and pause arrays and renders them as list lines.
 * Events stay packed in slots 0 to eventCount-1. Insertion shifts later slots up, and deletion
 * shifts them down and zeroes the freed slot. In the list, event k is at even row 2k and the pause
 * after it at odd row 2k+1, so applyEditedText finds its event by halving the row. Failures come
 * back as fixed-text notices.
 */
#include "common/macros/MouseMacroEvents.h"

#include "platform/ini/IniFile.h"

#include <algorithm>

namespace macros {

const char* const kMouseOverflowMessage = "Overflow!!!";
const char* const kMouseDistanceMessage = "<=255!";

namespace {

bool validEvent(const MouseMacro& macro, int index) {
    return index >= 0 && index < macro.eventCount;
}

const char* directionText(uint8_t eventType) {
    switch (eventType) {
    case mousetype::MoveRight:
        return "[X+]";
    case mousetype::MoveLeft:
        return "[X-]";
    case mousetype::MoveDown:
        return "[Y+]";
    case mousetype::MoveUp:
        return "[Y-]";
    default:
        return nullptr;
    }
}

} // namespace

// The limit is kMaxEvents (254), one below the 255 slots, so the shift loop's write to slot
// eventCount stays in range. A position past the end appends, and a negative one inserts at the
// front.
MacroNotice insertEvent(MouseMacro& macro, int position, uint8_t code, uint8_t eventType) {
    if (macro.eventCount >= MouseMacro::kMaxEvents)
        return MacroNotice::fixed(kMouseOverflowMessage);
    position = std::clamp(position, 0, static_cast<int>(macro.eventCount));
    for (int k = macro.eventCount; k > position; --k) {
        macro.code[k] = macro.code[k - 1];
        macro.type[k] = macro.type[k - 1];
        macro.pause[k] = macro.pause[k - 1];
    }
    ++macro.eventCount;
    macro.code[position] = code;
    macro.type[position] = eventType;
    // A new event starts with a 30 ms pause.
    macro.pause[position] = 30;
    return {};
}

void deleteEvent(MouseMacro& macro, int position) {
    if (macro.eventCount == 0 || position < 0 || position >= macro.eventCount)
        return;
    for (int k = position; k + 1 < macro.eventCount; ++k) {
        macro.code[k] = macro.code[k + 1];
        macro.type[k] = macro.type[k + 1];
        macro.pause[k] = macro.pause[k + 1];
    }
    --macro.eventCount;
    // The freed last slot is zeroed so that slots past eventCount hold zeros.
    macro.code[macro.eventCount] = 0;
    macro.type[macro.eventCount] = 0;
    macro.pause[macro.eventCount] = 0;
}

ListLine eventText(const MouseMacro& macro, int index, const EventNaming& naming) {
    if (!validEvent(macro, index))
        return {};
    const uint8_t eventType = macro.type[index];
    // A movement type shows its direction plus the distance: type 0x81 with code 12 gives
    // "[X+]12". Any other type shows the key name of its code.
    if (const char* direction = directionText(eventType))
        return {direction + std::to_string(macro.code[index]), icon::Movement};
    const int lineIcon = eventType == mousetype::Down ? icon::Down
                         : eventType == mousetype::Up ? icon::Up
                                                      : icon::None;
    return {naming.keyName(macro.code[index]), lineIcon};
}

ListLine delayText(const MouseMacro& macro, int index) {
    if (!validEvent(macro, index))
        return {};
    return {" " + std::to_string(macro.pause[index]) + "ms", icon::None};
}

int listLineCount(const MouseMacro& macro) {
    // Pauses sit only between events, so 3 events give 3 event lines and 2 pause lines, 5 in all.
    return macro.eventCount == 0 ? 0 : 2 * macro.eventCount - 1;
}

std::vector<ListLine> listLines(const MouseMacro& macro, const EventNaming& naming) {
    std::vector<ListLine> lines;
    for (int k = 0; k < macro.eventCount; ++k) {
        lines.push_back(eventText(macro, k, naming));
        if (k + 1 < macro.eventCount)
            lines.push_back(delayText(macro, k));
    }
    return lines;
}

MacroNotice applyEditedText(MouseMacro& macro, int line, std::string_view text) {
    const int index = line / 2;
    if (line < 0 || line >= listLineCount(macro) || !validEvent(macro, index))
        return {};
    if (line % 2 == 1) {
        const long value = ini::toInt(text.substr(0, text.find("ms")));
        macro.pause[index] = static_cast<uint16_t>(std::clamp(value, 0L, 65535L));
        return {};
    }
    if (!mousetype::isMovement(macro.type[index]))
        return {};
    const size_t bracket = text.find(']');
    const long value = bracket == std::string_view::npos ? 0 : ini::toInt(text.substr(bracket + 1));
    macro.code[index] = static_cast<uint8_t>(std::clamp(value, 0L, 255L));
    return value >= 256 ? MacroNotice::fixed(kMouseDistanceMessage) : MacroNotice();
}

} // namespace macros
