#pragma once

#include "common/macros/MouseMacro.h"
#include "mouse/app/PressFlags.h"
#include "mouse/device/MouseCommands.h"
#include "platform/input/InputSynthesizer.h"
#include "platform/os/Clock.h"

namespace mouse {

enum class RepeatRule { ByMode, Once };

// Plays a mouse macro for models 0, 1 and 3: keys and buttons go out through the mouse (the
// held-key list and button flags), pointer movements to the desktop. Each pause is at least
// 15 ms and is kept against an absolute deadline from the start of the macro, so the time
// spent sending does not add up over a long macro. The stop request is looked at before
// every event and after every repetition; at the end everything held is released.
class MacroPlayer {
public:
    static constexpr int kHeldRepeats = 10000;

    MacroPlayer(MouseCommands& commands, input::InputSynthesizer* synthesizer, PressFlags& flags,
                platform::Clock& clock);
    void play(const macros::MouseMacro& macro, RepeatRule rule);

    // How often a macro plays: mode bit 1 repeats while held, other modes the repeat count.
    static int repeatCount(const macros::MouseMacro& macro, int heldRepeats);

private:
    bool playOnce(const macros::MouseMacro& macro, platform::Clock::TimePoint& deadline);

    MouseCommands& m_commands;
    input::InputSynthesizer* m_synthesizer;
    PressFlags& m_flags;
    platform::Clock& m_clock;
};

// The pause after an event: as recorded, but never below 15 ms.
platform::Clock::Duration eventPause(const macros::MouseMacro& macro, int event);

} // namespace mouse
