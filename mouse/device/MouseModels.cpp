/*
 * Maps identifier pairs to models and device DPI codes to the values shown. isAcceptedMouse()
 * decides whether a node belongs to the mouse, modelForIds() names a model only for exact pairs,
 * and the step tables hold device codes that index kDpiOfCode.
 */
#include "mouse/device/MouseModels.h"

#include <array>

namespace mouse {
namespace {

// Entries are device codes in slider order.
constexpr std::array<uint8_t, 12> kModel0Steps = {1, 2, 3, 4, 5, 6, 8, 10, 12, 13, 14, 15};
constexpr std::array<uint8_t, 23> kModel1Steps = {1,  2,  3,  4,  5,  6,  7,  8,
                                                  9,  10, 12, 13, 14, 15, 16, 17,
                                                  18, 19, 20, 21, 22, 23, 24};
constexpr std::array<uint8_t, 5> kModel2Steps = {6, 8, 10, 12, 13};

// DPI of device codes 1-24 (code 11 is not used by any mouse).
constexpr std::array<int, 25> kDpiOfCode = {0,    200,  400,  600,  800,   1000,  1200,
                                            1400, 1600, 1800, 2000, 0,     2400,  3200,
                                            4000, 4800, 5600, 6400, 7200,  8000,  8800,
                                            9600, 10400, 11200, 12800};

} // namespace

bool isAcceptedMouse(uint16_t vendorId, uint16_t productId) {
    const bool vendor = vendorId == kVendorA || vendorId == kVendorB;
    const bool product =
        productId == kProductModel0 || productId == kProductModel1 || productId == kProductModel2;
    return vendor && product;
}

std::optional<MouseModel> modelForIds(uint16_t vendorId, uint16_t productId) {
    // An accepted pair that is not exact, such as kVendorB with kProductModel0, gets no model
    // here.
    if (vendorId == kVendorA && productId == kProductModel0)
        return 0;
    if (vendorId == kVendorB && productId == kProductModel1)
        return 1;
    if (vendorId == kVendorA && productId == kProductModel2)
        return 2;
    return std::nullopt;
}

std::span<const uint8_t> dpiStepTable(MouseModel model) {
    switch (model) {
    case 0:
        return kModel0Steps;
    case 1:
    // Model 3 shares model 1's codes.
    case 3:
        return kModel1Steps;
    case 2:
        return kModel2Steps;
    default:
        return {};
    }
}

int dpiStepCount(MouseModel model) {
    switch (model) {
    case 0:
        return 12;
    case 1:
    case 3:
        return 17;
    case 2:
        return 5;
    default:
        return 0;
    }
}

int dpiForCode(MouseModel model, int code) {
    // Model 2 shows table values only for codes 8, 10, 12 and 13; any other code, including 6 from
    // its own table, shows 1200, which is also the value of code 6.
    if (model == 2)
        return (code == 8 || code == 10 || code == 12 || code == 13) ? kDpiOfCode[code] : 1200;
    for (uint8_t entry : dpiStepTable(model))
        if (entry == code)
            return kDpiOfCode[code];
    // A code missing from the model's table shows 200, e.g. code 7 for model 0; an unknown model
    // has an empty table and always gets 200.
    return 200;
}

std::optional<uint8_t> ledModeCode(int lightingMode) {
    static constexpr std::array<uint8_t, 4> kCodes = {0, 3, 6, 7};
    if (lightingMode < 0 || lightingMode > 3)
        return std::nullopt;
    // Mode 2, for example, gives byte 6.
    return kCodes[lightingMode];
}

} // namespace mouse
