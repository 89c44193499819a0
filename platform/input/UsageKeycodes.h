#pragma once

#include <cstdint>

namespace input {

// The Linux input key code (KEY_*) of a device key code as the macros and button functions
// hold it: a HID keyboard usage, or 0xA6-0xB7 for the multimedia, volume and browser keys.
// 0 when the code names no key. This one table serves every way of putting keys into the
// desktop: uinput sends the code itself, and an X server using the evdev or libinput driver
// numbers its keys as this code plus 8.
uint16_t linuxKeyForUsage(uint8_t usage);

} // namespace input
