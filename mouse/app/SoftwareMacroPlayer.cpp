/*
 * Plays a mouse macro through the input synthesizer: play repeats the event list, event turns each
 * slot into a key, button or pointer move, and releaseEverything undoes what is still held once
 * playback ends or is stopped. The set of held keys is shared between event and releaseEverything.
 */
#include "mouse/app/SoftwareMacroPlayer.h"

#include "mouse/app/MacroPlayer.h"

namespace mouse {
namespace {

// Codes 0xF0 and 0xF1 are the left and right buttons; every other code from 0xF0 up is taken as
// the middle button.
input::MouseButton buttonOf(uint8_t value) {
    if (value == 0xF0)
        return input::MouseButton::Left;
    if (value == 0xF1)
        return input::MouseButton::Right;
    return input::MouseButton::Middle;
}

} // namespace

SoftwareMacroPlayer::SoftwareMacroPlayer(input::InputSynthesizer& synthesizer, PressFlags& flags,
                                         platform::Clock& clock)
    : m_synthesizer(synthesizer), m_flags(flags), m_clock(clock) {}

void SoftwareMacroPlayer::play(const macros::MouseMacro& macro) {
    const int repeats = MacroPlayer::repeatCount(macro, kHeldRepeats);
    // A count beyond the macro's slot arrays is clamped, so indexing never leaves them.
    const int events = std::min<int>(macro.eventCount, macros::MouseMacro::kSlots);
    // Each pause is added to one running deadline instead of sleeping a fixed time, so time spent
    // sending events does not stretch the macro.
    platform::Clock::TimePoint deadline = m_clock.now();
    bool stopped = false;
    for (int round = 0; round < repeats && !stopped; ++round) {
        for (int j = 0; j < events; ++j) {
            event(macro.code[static_cast<size_t>(j)], macro.type[static_cast<size_t>(j)]);
            deadline += eventPause(macro, j);
            m_clock.sleepUntil(deadline);
            if (m_flags.stop) {
                stopped = true;
                break;
            }
        }
    }
    releaseEverything();
}

void SoftwareMacroPlayer::event(uint8_t value, uint8_t type) {
    using namespace macros::mousetype;
    if (type == Down || type == Up) {
        const bool down = type == Down;
        if (value < 0xF0) {
            m_synthesizer.key(value, down);
            if (down)
                m_keysDown.insert(value);
            else
                m_keysDown.erase(value);
        } else if (m_synthesizer.isButtonDown(buttonOf(value)) != down) {
            m_synthesizer.button(buttonOf(value), down);
        }
        return;
    }
    // The value is an unsigned distance from 0 to 255; the type gives the axis and sign, and any
    // other type does nothing.
    const int distance = value;
    if (type == MoveRight)
        m_synthesizer.move(distance, 0);
    else if (type == MoveLeft)
        m_synthesizer.move(-distance, 0);
    else if (type == MoveDown)
        m_synthesizer.move(0, distance);
    else if (type == MoveUp)
        m_synthesizer.move(0, -distance);
}

void SoftwareMacroPlayer::releaseEverything() {
    for (auto which : {input::MouseButton::Left, input::MouseButton::Right,
                       input::MouseButton::Middle})
        if (m_synthesizer.isButtonDown(which))
            m_synthesizer.button(which, false);
    for (uint8_t key : m_keysDown)
        m_synthesizer.key(key, false);
    m_keysDown.clear();
}

} // namespace mouse
