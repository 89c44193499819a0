#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace keys {

// Which program asks: the two treat the mouse-button codes 0xF0-0xF4 differently.
enum class CallerKind { Keyboard, Mouse };

// Translation between device key codes (HID keyboard usages, plus the mouse-button codes
// 0xF0-0xF4) and virtual-key codes for one keyboard layout, and the localised names of
// device key codes. The layout index is the language number the user chose (0-24).
class MacVkAndText {
public:
    explicit MacVkAndText(CallerKind caller, int layoutIndex = 0)
        : m_caller(caller), m_layoutIndex(layoutIndex) {}

    void setLayoutIndex(int layoutIndex) { m_layoutIndex = layoutIndex; }
    int layoutIndex() const { return m_layoutIndex; }
    CallerKind caller() const { return m_caller; }

    // Device key code -> virtual-key code; pure, never fails.
    uint8_t UsageToVk(uint8_t usage) const;
    // Virtual-key code -> device key code; pure, never fails.
    uint8_t VkToUsage(uint8_t vk) const;
    // The name of a device key code in the layout's language (UTF-8). left, right and middle
    // are the names of the three mouse buttons, which the caller takes from its text file.
    std::string KeyName(uint8_t code, std::string_view left, std::string_view right,
                        std::string_view middle) const;

private:
    CallerKind m_caller;
    int m_layoutIndex;
};

} // namespace keys
