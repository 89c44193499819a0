#include "mouse/app/ActionWorker.h"

#include <array>

namespace mouse {
namespace {

// HID keyboard usages of the keys the model 2 functions press.
constexpr uint8_t kLeftControl = 0xE0;
constexpr uint8_t kLeftAlt = 0xE2;
constexpr uint8_t kF4 = 0x3D;
constexpr uint8_t kMute = 0x7F;
// Ctrl + C, V, A, Z, F for codes 31-35.
constexpr std::array<uint8_t, 5> kControlLetters = {0x06, 0x19, 0x04, 0x1D, 0x09};

} // namespace

// The model 2 functions that the program carries out on the computer (codes below 256 without
// a DPI function).
void ActionWorker::softwareFunction(int32_t code) {
    input::InputSynthesizer* synthesizer = m_context.synthesizer;
    if (code == 28 && synthesizer) {
        // A key left down on X repeats and stays held for every program, so the mute key
        // is released at once.
        synthesizer->key(kMute, true);
        synthesizer->key(kMute, false);
    } else if (code == 30) {
        launch(DesktopAction::Calculator);
    } else if (code >= 31 && code <= 35 && synthesizer) {
        const uint8_t letter = kControlLetters[static_cast<size_t>(code - 31)];
        synthesizer->key(kLeftControl, true);
        synthesizer->key(letter, true);
        m_context.clock.sleepFor(std::chrono::milliseconds(20));
        synthesizer->key(letter, false);
        synthesizer->key(kLeftControl, false);
    } else if (code == 36 && synthesizer) {
        synthesizer->key(kLeftAlt, true);
        synthesizer->key(kF4, true);
        synthesizer->key(kF4, false);
        synthesizer->key(kLeftAlt, false);
    } else if (code == 37) {
        launch(DesktopAction::ComputerFolder);
    } else if (code == 38) {
        launch(DesktopAction::LockSession);
    } else if (code == 40) {
        launch(DesktopAction::Terminal);
    }
}

} // namespace mouse
