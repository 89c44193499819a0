#pragma once

#include <array>
#include <cstdint>

namespace macros {

// One lighting program of a macro LED event: byte 0 is the number of 4-byte entries, bytes 1-3
// are zero, the entries follow from byte 4 (effect, colour, duration in tenths, flag).
struct LedBlock {
    static constexpr int kSize = 68;
    static constexpr int kMaxEntries = 16;

    std::array<uint8_t, kSize> bytes{};

    int entryCount() const { return bytes[0]; }

    // A block made for a new bank A event: one entry, effect 0, no colour, one second.
    static LedBlock newBankA() {
        LedBlock block;
        block.bytes[0] = 1;
        block.bytes[6] = 10;
        block.bytes[7] = 1;
        return block;
    }
    // A block made for a new bank B event: an entry count of one and nothing else.
    static LedBlock newBankB() {
        LedBlock block;
        block.bytes[0] = 1;
        return block;
    }

    bool operator==(const LedBlock&) const = default;
};

} // namespace macros
