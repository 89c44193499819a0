#pragma once

#include <cstdint>

namespace input {

enum class MouseButton { Left, Right, Middle };

// Puts simulated key and mouse events into the desktop session, as if they came from a real
// keyboard and mouse. Keys are named by their device key code (the HID keyboard usage), the
// same codes the mouse macros hold. Calls are made from the program's action thread only.
class InputSynthesizer {
public:
    virtual ~InputSynthesizer() = default;
    // A key going down or up. Codes without a key on this system are ignored.
    virtual void key(uint8_t usage, bool down) = 0;
    virtual void button(MouseButton which, bool down) = 0;
    // Whether the desktop currently sees the button held down (by anyone).
    virtual bool isButtonDown(MouseButton which) = 0;
    // A relative pointer movement in pixels (x to the right, y down the screen).
    virtual void move(int dx, int dy) = 0;
};

} // namespace input
