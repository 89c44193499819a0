#include "common/macros/KbMacroEvents.h"
#include "platform/ini/IniFile.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace macros {

const char* const kSensitivityMessage =
    "CPI(:200/400/600/800/1000/1200/1600/2000/2400/3200/4000/4800)";
const char* const kLedUnsupportedText = "此灯光下不支持宏内LED";

namespace {

std::string format(const char* pattern, long first, long second = 0) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, pattern, first, second);
    return buffer;
}

std::string pointerText(uint8_t eventType, uint16_t x, uint16_t y) {
    // Event types 3 to 6 pick the four sign pairs in order, and x and y are printed as stored. For
    // example, type 4 with x 5 and y 7 gives "[X-]:5,[Y+]:7".
    static const std::array<const char*, 4> patterns = {"[X-]:%ld,[Y-]:%ld", "[X-]:%ld,[Y+]:%ld",
                                                        "[X+]:%ld,[Y-]:%ld", "[X+]:%ld,[Y+]:%ld"};
    if (eventType < 3 || eventType > 6)
        return "[X]:eeror,[Y]:eeror";
    return format(patterns[eventType - 3], x, y);
}

std::string sensitivityText(uint8_t eventType, uint16_t level) {
    if (eventType == 10)
        return "[DPI]:返回执行前的值";
    if (eventType != 9)
        return "[DPI]:状态Error";
    // Indexed by the stored level that sensitivityLevelFromValue produces, so level 9 shows "2000"
    // and level 13 shows "3200". A level past the table falls back to "800".
    static const std::array<const char*, 16> values = {
        "800",  "200",  "400",  "600",  "800",  "1000", "1200", "1600",
        "1600", "2000", "2000", "2400", "2400", "3200", "4000", "4800"};
    const char* value = level < values.size() ? values[level] : "800";
    return std::string("[DPI]:") + value + " ";
}

std::string ledText(uint8_t eventType, uint16_t blockIndex) {
    if (eventType < 13 || eventType > 15)
        return "[LED0/1/2]:error";
    return format("[LED%ld]:LED-%ld Data", eventType - 13, blockIndex);
}

// The number that follows the first occurrence of mark at or after from; 0 when there is none.
long numberAfter(std::string_view text, char mark, size_t from = 0, size_t* next = nullptr) {
    const size_t at = text.find(mark, from);
    if (next)
        *next = at == std::string_view::npos ? text.size() : at + 1;
    if (at == std::string_view::npos)
        return 0;
    // Parsing starts just after the mark. For "[X-]:12,[Y+]:30" searched from 0, the mark is at 4,
    // next becomes 5, and toInt is given "12,[Y+]:30".
    return ini::toInt(text.substr(at + 1));
}

bool validEvent(const KbMacro& macro, int index) {
    return index >= 0 && index < macro.eventCount;
}

} // namespace

// Maps a CPI value to the level that the display table shows. Any other value gives 0, which
// applyEditedText treats as not accepted. Levels 8, 10 and 12 are never produced here.
int sensitivityLevelFromValue(long value) {
    switch (value) {
    case 200:
        return 1;
    case 400:
        return 2;
    case 600:
        return 3;
    case 800:
        return 4;
    case 1000:
        return 5;
    case 1200:
        return 6;
    case 1600:
        return 7;
    case 2000:
        return 9;
    case 2400:
        return 11;
    case 3200:
        return 13;
    case 4000:
        return 14;
    case 4800:
        return 15;
    default:
        return 0;
    }
}

// Kinds not listed in the switch are key events: they are named through naming.keyName and get the
// down or up icon from their type. An index outside the events gives an empty line.
ListLine eventText(const KbMacro& macro, int index, const EventNaming& naming) {
    if (!validEvent(macro, index))
        return {};
    const uint8_t eventKind = macro.kind[index];
    const uint8_t eventType = macro.type[index];
    switch (eventKind) {
    case kind::Delay:
        return {"[Delay]", icon::None};
    case kind::Pointer:
        return {pointerText(eventType, macro.x[index], macro.y[index]), icon::Movement};
    case kind::Sensitivity:
        return {sensitivityText(eventType, macro.x[index]), icon::Sensitivity};
    case kind::LedA:
        return {ledText(eventType, macro.x[index]), icon::Led};
    case kind::LedB:
        return {naming.keyName(eventKind), icon::Led};
    case kind::KindF7:
    case kind::KindFA:
        return {naming.keyName(eventKind), icon::None};
    default:
        break;
    }
    const int lineIcon = eventType == type::Down ? icon::Down
                         : eventType == type::Up ? icon::Up
                                                 : icon::None;
    return {naming.keyName(eventKind), lineIcon};
}

ListLine delayText(const KbMacro& macro, int index) {
    if (!validEvent(macro, index))
        return {};
    return {format("    %ldms", macro.pause[index]), icon::None};
}

int listLineCount(const KbMacro& macro) {
    return 2 * macro.eventCount;
}

std::vector<ListLine> listLines(const KbMacro& macro, const EventNaming& naming) {
    std::vector<ListLine> lines;
    lines.reserve(listLineCount(macro));
    for (int k = 0; k < macro.eventCount; ++k) {
        lines.push_back(eventText(macro, k, naming));
        lines.push_back(delayText(macro, k));
    }
    return lines;
}

MacroNotice applyEditedText(KbMacro& macro, int line, std::string_view text) {
    const int index = line / 2;
    if (line < 0 || !validEvent(macro, index))
        return {};
    if (line % 2 == 1) {
        // Only the text before "ms" is parsed. "12000ms" stores 10000 and returns tip 81, and a
        // negative value stores 0.
        const long value = ini::toInt(text.substr(0, text.find("ms")));
        MacroNotice notice;
        if (value > 10000)
            notice = MacroNotice::tipText(81);
        macro.pause[index] = static_cast<uint16_t>(std::clamp(value, 0L, 10000L));
        return notice;
    }
    if (macro.kind[index] == kind::Pointer) {
        // x follows the first ':' and y the first ':' after the next ','; y is 0 when no comma
        // follows. The sign labels are not read back, so the event type keeps them. Both values
        // clamp silently, so "[X+]:150,[Y-]:20" stores 100 and 20.
        size_t next = 0;
        const long x = numberAfter(text, ':', 0, &next);
        next = text.find(',', next);
        const long y = next == std::string_view::npos ? 0 : numberAfter(text, ':', next);
        macro.x[index] = static_cast<uint16_t>(std::clamp(x, 0L, 100L));
        macro.y[index] = static_cast<uint16_t>(std::clamp(y, 0L, 100L));
        return {};
    }
    // Only type 9 takes an edited value. "[DPI]:1600" stores level 7, while "[DPI]:1500" stores
    // level 4 and returns the fixed CPI message.
    if (macro.kind[index] == kind::Sensitivity && macro.type[index] == 9) {
        const int level = sensitivityLevelFromValue(numberAfter(text, ':'));
        macro.x[index] = static_cast<uint16_t>(level == 0 ? 4 : level);
        return level == 0 ? MacroNotice::fixed(kSensitivityMessage) : MacroNotice();
    }
    return {};
}

bool ledEventsAllowed(int lightingMode) {
    return lightingMode != 1 && lightingMode != 2;
}

std::vector<std::string> ledDetailLines(const KbMacro& macro, int eventIndex, int lightingMode,
                                        const std::function<std::string(int)>& uniqueName) {
    if (!ledEventsAllowed(lightingMode))
        return {kLedUnsupportedText};
    if (!validEvent(macro, eventIndex) || macro.kind[eventIndex] != kind::LedA ||
        macro.x[eventIndex] >= KbMacro::kMaxLedBlocks)
        return {};
    // Without a uniqueName callback every label is empty. Entries 30 to 42 name effects 0 to 12,
    // 43 is used for colour 0, 44 prefixes a colour number, and 45 to 47 label the rows.
    const auto text = [&](int entry) { return uniqueName ? uniqueName(entry) : std::string(); };
    const LedBlock& block = macro.bankA[macro.x[eventIndex]];
    // Only the block's first entry is shown. Its duration is stored in tenths and printed with
    // integer division, so a stored 25 reads "2s".
    const int effect = block.bytes[4];
    const int colour = block.bytes[5];
    return {
        format("[LEN     ]:%ld", block.bytes[0]),
        text(45) + ":" + (effect <= 12 ? text(30 + effect) : std::string()),
        text(46) + ":" + (colour == 0 ? text(43) : text(44) + std::to_string(colour)),
        text(47) + ":" + format("%lds", block.bytes[6] / 10),
    };
}

MacroNotice applyEditedLedDuration(KbMacro& macro, int eventIndex, std::string_view text) {
    if (!validEvent(macro, eventIndex) || macro.kind[eventIndex] != kind::LedA ||
        macro.x[eventIndex] >= KbMacro::kMaxLedBlocks)
        return {};
    // Whole seconds are stored as tenths: 4 stores 40, and 15 stores 100 with tip 81.
    const long seconds = numberAfter(text, ':');
    MacroNotice notice;
    if (seconds > 10)
        notice = MacroNotice::tipText(81);
    macro.bankA[macro.x[eventIndex]].bytes[6] =
        static_cast<uint8_t>(std::clamp(seconds, 0L, 10L) * 10);
    return notice;
}

} // namespace macros
