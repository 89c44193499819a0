#pragma once

#include "mouse/device/DeviceFunctionCodes.h"

#include <array>
#include <cstdint>
#include <optional>

namespace mouse {

// The consumer-page usage (multimedia key) of button function codes 21-30 on models 0, 1, 3.
std::optional<uint16_t> consumerUsage(int32_t buttonFunctionCode);

// The level a model 2 DPI function moves to from level (0-3), over the enabled levels.
// Double click and None keep the level.
int steppedDpiLevel(SoftwareDpi function, int level, const std::array<uint8_t, 4>& enabled);

} // namespace mouse
