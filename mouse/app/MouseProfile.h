#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace mouse {

// The current mouse profile in memory. Index of buttonCodes = button index of ProductInfo.
struct MouseProfile {
    static constexpr int kMaxButtons = 10;
    static constexpr uint32_t kMinFireTime = 8;

    std::array<int32_t, kMaxButtons> buttonCodes{};
    int32_t dpiLevel = 0;  // 0-3
    int32_t macroMode = 0; // 0: a running macro stops at the next press; else at the release
    std::array<uint8_t, 4> dpiIndex{};
    std::array<uint8_t, 4> dpiEnabled{};
    uint8_t lightingMode = 0;
    uint8_t pointerSpeed = 0;
    uint8_t wheelSpeed = 0;
    uint8_t reportRate = 0;
    uint32_t fireTime = kMinFireTime;

    uint8_t enabledMask() const {
        uint8_t mask = 0;
        for (int j = 0; j < 4; ++j)
            if (dpiEnabled[static_cast<size_t>(j)])
                mask = static_cast<uint8_t>(mask | (1u << j));
        return mask;
    }
    bool operator==(const MouseProfile&) const = default;
};

} // namespace mouse
