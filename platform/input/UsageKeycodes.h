#pragma once

#include <cstdint>

namespace input {

// The Linux input key code (KEY_*) of a HID keyboard usage, 0 when the usage names no key.
// An X server using the evdev or libinput driver numbers its keys as this code plus 8.
uint16_t linuxKeyForUsage(uint8_t usage);

} // namespace input
