#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace macros {

// Event types of a mouse macro.
namespace mousetype {
constexpr uint8_t Down = 1;
constexpr uint8_t Up = 2;
constexpr uint8_t MoveRight = 0x81; // X+
constexpr uint8_t MoveLeft = 0x82;  // X-
constexpr uint8_t MoveDown = 0xF1;  // Y+
constexpr uint8_t MoveUp = 0xF2;    // Y-
constexpr bool isMovement(uint8_t value) {
    return value == MoveRight || value == MoveLeft || value == MoveDown || value == MoveUp;
}
} // namespace mousetype

// One mouse macro in memory.
struct MouseMacro {
    static constexpr int kNameBytes = 40;
    static constexpr int kMaxNameChars = 19;
    static constexpr int kSlots = 255;
    static constexpr int kMaxEvents = 254; // the editor's limit

    std::array<uint8_t, kNameBytes> name{}; // UTF-16LE, NUL-terminated
    uint8_t mode = 0;                       // 0 once, 1 repeat count, 2 while held
    uint16_t repeatCount = 0;
    uint8_t eventCount = 0;
    std::array<uint8_t, kSlots> code{};
    std::array<uint8_t, kSlots> type{};
    std::array<uint16_t, kSlots> pause{};

    std::string nameText() const;
    void setNameText(std::string_view utf8); // cut to 19 characters

    static MouseMacro cleared(); // all zero, repeat count 1

    bool operator==(const MouseMacro&) const = default;
};

} // namespace macros
