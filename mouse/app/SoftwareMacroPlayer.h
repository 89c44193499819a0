#pragma once

#include "common/macros/MouseMacro.h"
#include "mouse/app/PressFlags.h"
#include "platform/input/InputSynthesizer.h"
#include "platform/os/Clock.h"

#include <set>

namespace mouse {

// Plays a mouse macro for model 2: every event goes straight to the desktop. Key events
// carry the device key codes of the macro; button events go out only when the desktop sees
// the button in the other state. Pauses of at least 15 ms are kept against absolute
// deadlines; the stop request is looked at after every pause. At the end the buttons the
// desktop still sees held are released, and so are the keys this macro pressed and left down.
class SoftwareMacroPlayer {
public:
    static constexpr int kHeldRepeats = 100000;

    SoftwareMacroPlayer(input::InputSynthesizer& synthesizer, PressFlags& flags,
                        platform::Clock& clock);
    void play(const macros::MouseMacro& macro);

private:
    void event(uint8_t value, uint8_t type);
    void releaseEverything();

    input::InputSynthesizer& m_synthesizer;
    PressFlags& m_flags;
    platform::Clock& m_clock;
    std::set<uint8_t> m_keysDown;
};

} // namespace mouse
