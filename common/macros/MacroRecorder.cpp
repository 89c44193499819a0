/*
 * Records key presses and releases into a keyboard or mouse macro record, with pauses measured on
 * a millisecond time-of-day clock. start binds the recorder to a record and resets its counters,
 * keyEvent filters each event and writes it at the next index, and stop writes the event count and
 * unbinds the record. keyEvent and stop do nothing until start has been called. The held-key array
 * links each up event to an earlier down event.
 */
#include "common/macros/MacroRecorder.h"

#include <algorithm>
#include <chrono>
#include <type_traits>

namespace macros {

namespace {
constexpr int kDayMs = 86'400'000;
}

TimeOfDay systemTimeOfDay() {
    return [] {
        using namespace std::chrono;
        const auto now = system_clock::now();
        // Time since the last whole day of the system clock, which is midnight UTC, not local
        // midnight.
        const auto sinceMidnight = now - floor<days>(now);
        return static_cast<int>(duration_cast<milliseconds>(sinceMidnight).count());
    };
}

uint16_t pauseBetween(int earlier, int later) {
    // Worked in long so the difference and the added day cannot overflow int; earlier 86,399,000
    // and later 500 give -86,398,500, plus 86,400,000 is 1,500 ms.
    long pause = static_cast<long>(later) - earlier;
    if (pause < 0)
        pause += kDayMs;
    // Longer pauses are clamped to 65535 ms, the largest 16-bit value.
    return static_cast<uint16_t>(std::min<long>(pause, 65535));
}

template <class Record>
MacroRecorder<Record>::MacroRecorder(const keys::MacVkAndText& keys, RecorderLimits limits,
                                     TimeOfDay clock)
    : m_keys(keys), m_limits(std::move(limits)),
      m_clock(clock ? std::move(clock) : systemTimeOfDay()) {}

template <class Record> void MacroRecorder<Record>::start(Record& record, std::string_view name) {
    // The keyboard's mode byte is saved before the record is cleared so that it survives.
    const uint8_t mode = record.mode;
    record = Record{};
    record.setNameText(name);
    record.repeatCount = 1;
    if constexpr (std::is_same_v<Record, KbMacro>) {
        record.mode = mode;
        record.extraHeader[0] = 0;
        record.extraHeader[1] = 10;
    } else {
        record.mode = 0;
    }
    m_record = &record;
    m_events = 0;
    m_downs = 0;
    m_heldCount = 0;
    m_hasLast = false;
}

template <class Record>
typename MacroRecorder<Record>::Result MacroRecorder<Record>::keyEvent(bool down,
                                                                       uint8_t virtualKey) {
    Result result;
    if (!m_record)
        return result;
    // Auto-repeat: the same message for the same key again.
    if (m_hasLast && m_lastDown == down && m_lastKey == virtualKey)
        return result;
    // Past maxEvents every new event returns the overLimit notice; remembering it as the last
    // event stops auto-repeat of that key from raising the notice again.
    if (m_events >= m_limits.maxEvents) {
        result.notice = m_limits.overLimit;
        m_hasLast = true;
        m_lastDown = down;
        m_lastKey = virtualKey;
        return result;
    }
    if (down) {
        if (m_downs >= m_limits.maxDowns)
            return result;
        // A tenth key held at once is not recorded: its release could not be matched, and a
        // down without its up would leave the key pressed when the macro plays.
        if (m_heldCount >= kHeldKeys)
            return result;
        m_held[static_cast<size_t>(m_heldCount++)] = virtualKey;
        ++m_downs;
    } else {
        // Only keys that went down during the recording come up in it.
        const auto end = m_held.begin() + m_heldCount;
        const auto found = std::find(m_held.begin(), end, virtualKey);
        if (found == end)
            return result;
        // Moves the later held keys down over the released one, so the held keys stay contiguous
        // in press order.
        std::copy(found + 1, end, found);
        --m_heldCount;
    }
    const int index = m_events;
    const uint8_t code = m_keys.VkToUsage(virtualKey);
    const uint8_t type = down ? type::Down : type::Up;
    if constexpr (std::is_same_v<Record, KbMacro>) {
        m_record->kind[static_cast<size_t>(index)] = code;
        m_record->x[static_cast<size_t>(index)] = 0;
        m_record->y[static_cast<size_t>(index)] = 0;
    } else {
        m_record->code[static_cast<size_t>(index)] = code;
    }
    m_record->type[static_cast<size_t>(index)] = type;
    const int now = m_clock();
    // Each event sets the previous event's pause to the measured time and gives itself
    // newestPause, which the next event overwrites; events at 1000 and 1250 ms leave pause[0] =
    // 250 and pause[1] = newestPause.
    if (index > 0) {
        m_record->pause[static_cast<size_t>(index - 1)] = pauseBetween(m_stamp, now);
        m_record->pause[static_cast<size_t>(index)] = m_limits.newestPause;
    } else {
        m_record->pause[0] = 0;
    }
    m_stamp = now;
    ++m_events;
    m_hasLast = true;
    m_lastDown = down;
    m_lastKey = virtualKey;
    result.recorded = true;
    return result;
}

template <class Record> int MacroRecorder<Record>::stop() {
    if (!m_record)
        return 0;
    // Until this point the record keeps the event count that Record{} gave it in start.
    m_record->eventCount = static_cast<decltype(m_record->eventCount)>(m_events);
    m_record = nullptr;
    return m_events;
}

// Explicit instantiations for the two record types that the header declares extern.
template class MacroRecorder<KbMacro>;
template class MacroRecorder<MouseMacro>;

} // namespace macros
