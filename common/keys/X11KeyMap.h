#pragma once

#include <cstdint>

namespace keys {

class MacVkAndText;

// Key identity on an X11 desktop, turned into the virtual-key codes both programs work with.
// Keycodes are those of an X server on the evdev or libinput driver (Linux input code + 8);
// keysyms are plain numbers, so no X header is needed here.

// The device key code (HID keyboard usage) of the key at this X keycode; 0 when the keycode
// is no key of a standard keyboard.
uint8_t usageFromXKeycode(uint32_t xKeycode);

// The virtual-key code Windows reports for this keysym on a US keyboard (punctuation and
// shifted characters give the key they are printed on; multimedia keysyms give the media
// virtual keys); 0 when there is none.
uint8_t vkFromKeysym(uint32_t keysym);

// The virtual-key code of a captured key. The physical position (keycode) decides first, and
// goes through the layout's own position-to-virtual-key table, so that the layout's reverse
// table brings the key back to the same device key code; keys without a position on a
// standard keyboard (media keys, synthesized events) fall back to the keysym. 0 when neither
// names a key.
uint8_t vkFromXKey(uint32_t keysym, uint32_t xKeycode, const MacVkAndText& tables);

} // namespace keys
