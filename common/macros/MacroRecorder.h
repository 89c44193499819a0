#pragma once

#include "common/keys/MacVkAndText.h"
#include "common/macros/KbMacro.h"
#include "common/macros/MacroNotice.h"
#include "common/macros/MouseMacro.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

namespace macros {

// The limits and defaults of a recording, one set per program.
struct RecorderLimits {
    int maxEvents = 100;      // later events are dropped
    int maxDowns = 50;        // later key-downs are dropped
    uint16_t newestPause = 1; // the pause after the newest event, from the second event on
    // Shown for every event past maxEvents (the mouse); none: dropped silently (the keyboard).
    MacroNotice overLimit;

    static RecorderLimits keyboard() { return {100, 50, 1, {}}; }
    static RecorderLimits mouse() { return {216, 108, 30, MacroNotice::tipName(24)}; }
};

// Milliseconds since midnight, the clock the pauses are measured with. Tests give their own.
using TimeOfDay = std::function<int()>;
TimeOfDay systemTimeOfDay();

// Turns the key presses and releases of a recording into the events of one macro record. The
// keyboard grab hands it every key event with its virtual-key code; what reaches the record
// follows the device's rules: auto-repeat dropped, the event and key-down limits, up events
// only for keys that went down during the recording, pauses measured between events.
template <class Record> class MacroRecorder {
  public:
    static constexpr int kHeldKeys = 9;

    MacroRecorder(const keys::MacVkAndText& keys, RecorderLimits limits, TimeOfDay clock);

    // Resets the record as a new recording starts: blank, named, repeat count 1 (the keyboard
    // keeps the mode byte; the mouse starts in mode 0).
    void start(Record& record, std::string_view name);
    bool recording() const { return m_record != nullptr; }

    struct Result {
        bool recorded = false; // an event was added (its line and pause are to be shown)
        MacroNotice notice;    // the mouse's limit message
    };
    Result keyEvent(bool down, uint8_t virtualKey);

    // Ends the recording: the record's event count becomes the number recorded. The caller
    // saves the macro.
    int stop();
    int events() const { return m_events; }

  private:
    const keys::MacVkAndText& m_keys;
    RecorderLimits m_limits;
    TimeOfDay m_clock;
    Record* m_record = nullptr;
    int m_events = 0;
    int m_downs = 0;
    std::array<uint8_t, kHeldKeys> m_held{};
    int m_heldCount = 0;
    bool m_hasLast = false;
    bool m_lastDown = false;
    uint8_t m_lastKey = 0;
    int m_stamp = 0;
};

// The pause between two times of day: across midnight a day is added; at most 65535 ms.
uint16_t pauseBetween(int earlier, int later);

extern template class MacroRecorder<KbMacro>;
extern template class MacroRecorder<MouseMacro>;

} // namespace macros
