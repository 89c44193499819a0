#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace mouse {

// -1 until a mouse is found; 0, 1 and 2 come from the identifier pairs; 3 is a model 0 mouse
// whose firmware level byte is 8 or more, switched over at start-up.
using MouseModel = int;
inline constexpr MouseModel kNoModel = -1;

inline constexpr uint16_t kVendorA = 0x18F8;
inline constexpr uint16_t kVendorB = 0x30FA;
inline constexpr uint16_t kProductModel0 = 0x1286;
inline constexpr uint16_t kProductModel1 = 0x1701;
inline constexpr uint16_t kProductModel2 = 0x0F99;
// The udev rule that gives the logged-in user access to the mouse (assets/udev).
inline constexpr const char* kUdevRuleFile = "70-caliper.rules";

// The mouse answers to any of the vendor ids together with any of the product ids.
bool isAcceptedMouse(uint16_t vendorId, uint16_t productId);
// The model of an exact identifier pair; nothing for an accepted pair that names no model.
std::optional<MouseModel> modelForIds(uint16_t vendorId, uint16_t productId);

// The device DPI codes of a model's sensitivity table, in slider order (model 3 shares model
// 1's), and how many of them the slider offers.
std::span<const uint8_t> dpiStepTable(MouseModel model);
int dpiStepCount(MouseModel model);
// The DPI a device DPI code stands for, as shown to the user.
int dpiForCode(MouseModel model, int code);

// The byte the mouse takes for lighting mode 0-3; nothing for a mode outside that range.
std::optional<uint8_t> ledModeCode(int lightingMode);

// Models whose profile, DPI codes and button map follow model 1: model 3 is a model 0 mouse
// running the firmware with the longer DPI table, so it is configured like model 1.
inline MouseModel settingsModel(MouseModel model) { return model == 3 ? 1 : model; }

} // namespace mouse
