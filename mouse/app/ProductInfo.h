#pragma once

#include "platform/ini/IniFile.h"

#include <array>
#include <cstdint>
#include <string>

namespace mouse {

// The product description at the head of config.ini: the product names, the number of
// buttons, each button's device button number (the mouse's own 1-based number) and its
// factory function code.
struct ProductInfo {
    static constexpr int kMaxButtons = 10;
    static constexpr int kTableSize = 12;

    std::string nameChinese;
    std::string nameEnglish;
    int buttonCount = 0;
    std::array<uint8_t, kTableSize> deviceButton{};   // per button index
    std::array<uint8_t, kTableSize> defaultCode{};    // per button index
    std::array<uint8_t, kTableSize> buttonOfDevice{}; // entry d-1: the index of device button d

    // A missing key reads as 0; a button count outside 0-10 is held to that range.
    static ProductInfo read(const ini::IniDocument& config);
    // The button index that has device button number d, -1 when none.
    int buttonForDevice(int deviceButtonNumber) const;
    const std::string& name(bool english) const { return english ? nameEnglish : nameChinese; }
    // True when the file holds a product description at all (used to check imports).
    static bool isDescribedIn(const ini::IniDocument& config);
};

} // namespace mouse
