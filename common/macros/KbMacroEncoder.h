#pragma once

#include "common/macros/KbMacro.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace macros {

// Writes up to 8 bytes at a keyboard address (the device link's writeBytes).
using WriteBytes = std::function<void(uint16_t address, const uint8_t* bytes, size_t count)>;

struct MacroEncodeSettings {
    int directoryAddress = 0; // settings base address + 248
    int memoryTop = 0;        // highest address of the keyboard's memory
    int lightingMode = 0;     // the keyboard's current lighting mode
};

// Where one slot's encoded macro lies and how it is divided.
struct SlotLayout {
    bool bound = false;
    int entryCount = 0;    // n, the directory's entry count
    int eventAreaSize = 0; // E, a multiple of 8
    int ledAreaA = 0;      // A
    int ledAreaB = 0;      // B
    int length = 0;        // L = E + A + B
    int address = 0;
};

struct MacroEncodeResult {
    std::vector<int> warnings; // TipText entries, in the order they arose
    int stoppedBy = 0;         // 19, 21 or 22 when the write stopped early, otherwise 0
    bool stopped() const { return stoppedBy != 0; }
};

// The keyboard keeps pauses in units of 9 ms. Pauses above 10000 ms (which only recording can
// store) are taken as 10000 ms both when the entries are counted and when they are written, so
// the directory's entry count, the slot lengths, the addresses and the written entries always
// agree.
constexpr int kDelayUnitMs = 9;
constexpr int kMaxEncodedPauseMs = 10000;
inline int pauseUnits(uint16_t pauseMs) {
    return (pauseMs > kMaxEncodedPauseMs ? kMaxEncodedPauseMs : pauseMs) / kDelayUnitMs;
}

// First pass: lengths and addresses of every slot (nullopt = unbound slot).
std::vector<SlotLayout> layoutMacros(const std::vector<std::optional<KbMacro>>& slots,
                                     int directoryAddress);
// The five directory bytes of one slot.
std::array<uint8_t, 5> directoryEntry(const std::optional<KbMacro>& macro,
                                      const SlotLayout& layout);

// Writes the macro directory and every bound slot's encoded macro. Warnings are reported through
// onWarning as they arise (the caller may wait for the user there) and returned; after TipText
// 19, 21 or 22 nothing more is written.
MacroEncodeResult encodeMacros(const std::vector<std::optional<KbMacro>>& slots,
                               const MacroEncodeSettings& settings, const WriteBytes& write,
                               const std::function<void(int tipText)>& onWarning = {});

} // namespace macros
