/*
 * Reads the product description from config.ini into a ProductInfo and answers lookups on it. read
 * takes both names and the button count, held to 0-10. For each button it reads the device button
 * number and factory code, then builds the reverse table from device number to button index.
 */
#include "mouse/app/ProductInfo.h"

#include <algorithm>

namespace mouse {

ProductInfo ProductInfo::read(const ini::IniDocument& config) {
    ProductInfo info;
    info.nameChinese = config.readString("PRODUCTNAME", "PRODUCTNAME_CN", "", 34);
    info.nameEnglish = config.readString("PRODUCTNAME", "PRODUCTNAME_EN", "", 34);
    info.buttonCount =
        static_cast<int>(std::clamp<long>(config.readInt("KEYNUM", "KeyNum", 14), 0, kMaxButtons));
    for (int i = 0; i < info.buttonCount; ++i) {
        const std::string number = std::to_string(i + 1);
        info.deviceButton[static_cast<size_t>(i)] =
            static_cast<uint8_t>(config.readInt("KEYMAP", "K" + number + "_MAP", 14));
        info.defaultCode[static_cast<size_t>(i)] =
            static_cast<uint8_t>(config.readInt("KEY_UIFC", "K" + number + "_INIT_VAL", 14));
    }
    for (int i = 0; i < info.buttonCount; ++i) {
        const int device = info.deviceButton[static_cast<size_t>(i)];
        // Device numbers outside 1-12 get no reverse entry. When two buttons share a number, the
        // later index wins.
        if (device >= 1 && device <= kTableSize)
            info.buttonOfDevice[static_cast<size_t>(device - 1)] = static_cast<uint8_t>(i);
    }
    return info;
}

int ProductInfo::buttonForDevice(int deviceButtonNumber) const {
    // Searches the forward table, so it also finds numbers the reverse table skipped.
    for (int i = 0; i < buttonCount; ++i)
        if (deviceButton[static_cast<size_t>(i)] == deviceButtonNumber)
            return i;
    return -1;
}

bool ProductInfo::isDescribedIn(const ini::IniDocument& config) {
    const bool named = config.find("PRODUCTNAME", "PRODUCTNAME_EN").has_value() ||
                       config.find("PRODUCTNAME", "PRODUCTNAME_CN").has_value();
    return named && config.find("KEYNUM", "KeyNum").has_value();
}

} // namespace mouse
