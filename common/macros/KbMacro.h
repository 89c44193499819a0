#pragma once

#include "common/macros/LedBlock.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace macros {

// Event kinds of a keyboard macro beyond the device key codes.
namespace kind {
constexpr uint8_t Delay = 0x00;
constexpr uint8_t Pointer = 0xF6;     // pointer correction, types 3-6
constexpr uint8_t KindF7 = 0xF7;      // types 7 and 8
constexpr uint8_t Sensitivity = 0xF8; // types 9 and 10
constexpr uint8_t LedA = 0xF9;        // LED program of bank A, types 13-15 (zones 0-2)
constexpr uint8_t KindFA = 0xFA;      // types 11 and 12
constexpr uint8_t LedB = 0xFB;        // LED program of bank B, types 0-3
constexpr bool isSpecial(uint8_t value) {
    return value >= Pointer && value <= LedB;
}
} // namespace kind

// Event types of keys and mouse buttons.
namespace type {
constexpr uint8_t Down = 1;
constexpr uint8_t Up = 2;
} // namespace type

// One keyboard macro in memory, field by field as the group files store it.
struct KbMacro {
    static constexpr int kNameBytes = 60;
    static constexpr int kMaxNameChars = 29;
    static constexpr int kMaxEvents = 275;
    static constexpr int kMaxMovements = 50;
    static constexpr int kMaxOfOtherKinds = 5; // 0xF7, 0xF8 and 0xFA each
    static constexpr int kMaxLedBlocks = 5;    // per bank

    std::array<uint8_t, kNameBytes> name{}; // UTF-16LE, NUL-terminated
    uint8_t mode = 0;                       // bits 0-1 playback mode, bits 2-3 stored flags
    uint16_t repeatCount = 0;
    uint16_t eventCount = 0;
    uint16_t movementCount = 0;
    uint16_t f7Count = 0;
    uint16_t sensitivityCount = 0;
    uint16_t faCount = 0;
    uint8_t ledCountA = 0;
    uint8_t ledCountB = 0;
    std::array<uint8_t, 6> extraHeader{};
    std::array<uint8_t, kMaxEvents> type{};
    std::array<uint8_t, kMaxEvents> kind{};
    std::array<uint16_t, kMaxEvents> x{};
    std::array<uint16_t, kMaxEvents> y{};
    std::array<uint16_t, kMaxEvents> pause{};
    std::array<LedBlock, kMaxLedBlocks> bankA{};
    std::array<LedBlock, kMaxLedBlocks> bankB{}; // kept in memory only

    int playbackMode() const { return mode & 3; }
    std::string nameText() const;
    void setNameText(std::string_view utf8); // cut to 29 characters

    // A macro as the new-macro command makes it: all zero, repeat count 1.
    static KbMacro cleared();

    bool operator==(const KbMacro&) const = default;
};

} // namespace macros
