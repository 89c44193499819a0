#pragma once

#include <array>
#include <cstdint>

namespace keys {

// One keyboard layout: where each device key code (HID keyboard usage) lands among the
// virtual-key codes and back. Codes a direction does not change map to themselves. The two
// directions are kept apart on purpose: on several national layouts the operating system
// reports a virtual key for a position that, read back, names another position, and the
// keyboard must receive exactly what it always did.
struct LayoutTable {
    std::array<uint8_t, 256> forward; // device key code -> virtual-key code
    std::array<uint8_t, 256> reverse; // virtual-key code -> device key code
};

// The layout table a language uses, or nullptr for a number outside 0-24.
const LayoutTable* layoutTableFor(int layoutIndex);

} // namespace keys
