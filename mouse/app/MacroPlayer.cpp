/*
 * Plays macros event by event: movements go to the desktop synthesizer when one is given, and
 * every other event goes to the mouse as a key event, with a sleep to an absolute deadline after
 * each. play repeats playOnce as the repeat rule asks and leaves early on the stop flag. It
 * releases everything held once at the end, however the playback ended.
 */
#include "mouse/app/MacroPlayer.h"

#include <algorithm>

namespace mouse {

platform::Clock::Duration eventPause(const macros::MouseMacro& macro, int event) {
    // Example: a recorded pause of 5 becomes 15 ms, and 40 stays 40 ms.
    const int pause = std::max<int>(macro.pause[static_cast<size_t>(event)], 15);
    return std::chrono::milliseconds(pause);
}

int MacroPlayer::repeatCount(const macros::MouseMacro& macro, int heldRepeats) {
    // Bit 1 is tested first, so mode 3 repeats while held (10000 rounds from play) instead of by
    // its repeat count. Mode 0 plays once.
    if (macro.mode & 2)
        return heldRepeats;
    if (macro.mode != 0)
        return macro.repeatCount;
    return 1;
}

MacroPlayer::MacroPlayer(MouseCommands& commands, input::InputSynthesizer* synthesizer,
                         PressFlags& flags, platform::Clock& clock)
    : m_commands(commands), m_synthesizer(synthesizer), m_flags(flags), m_clock(clock) {}

void MacroPlayer::play(const macros::MouseMacro& macro, RepeatRule rule) {
    const int repeats = rule == RepeatRule::Once ? 1 : repeatCount(macro, kHeldRepeats);
    // One deadline runs through all rounds, so the pauses accumulate from this moment. For
    // example, three 20 ms pauses end at start + 60 ms however long the sending took.
    platform::Clock::TimePoint deadline = m_clock.now();
    for (int round = 0; round < repeats; ++round) {
        if (!playOnce(macro, deadline) || m_flags.stop)
            break;
    }
    m_commands.releaseAll();
}

bool MacroPlayer::playOnce(const macros::MouseMacro& macro, platform::Clock::TimePoint& deadline) {
    // The event count is capped at kSlots so a larger count cannot index past the arrays.
    const int events = std::min<int>(macro.eventCount, macros::MouseMacro::kSlots);
    for (int j = 0; j < events; ++j) {
        if (m_flags.stop)
            return false;
        const uint8_t value = macro.code[static_cast<size_t>(j)];
        const uint8_t type = macro.type[static_cast<size_t>(j)];
        if (macros::mousetype::isMovement(type)) {
            const int distance = value;
            // Without a synthesizer the movement is skipped, but its pause is still waited out.
            if (m_synthesizer)
                m_synthesizer->move(type == macros::mousetype::MoveRight  ? distance
                                    : type == macros::mousetype::MoveLeft ? -distance
                                                                          : 0,
                                    type == macros::mousetype::MoveDown ? distance
                                    : type == macros::mousetype::MoveUp ? -distance
                                                                        : 0);
        } else {
            m_commands.sendKeyEvent(value, type);
        }
        deadline += eventPause(macro, j);
        m_clock.sleepUntil(deadline);
    }
    return true;
}

} // namespace mouse
