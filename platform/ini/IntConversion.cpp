#include "platform/ini/IniFile.h"

#include <cstdint>
#include <limits>

namespace ini {

long toInt(std::string_view text) {
    // The settings were written by programs whose numbers are 32 bits wide, and their reader
    // clamped what did not fit; the same range keeps a stored number meaning the same here.
    constexpr int64_t kLargest = std::numeric_limits<int32_t>::max();
    constexpr int64_t kSmallest = std::numeric_limits<int32_t>::min();
    size_t position = text.find_first_not_of(" \t\n\v\f\r");
    if (position == std::string_view::npos)
        return 0;
    bool negative = false;
    if (text[position] == '+' || text[position] == '-')
        negative = text[position++] == '-';
    int64_t magnitude = 0;
    for (; position < text.size() && text[position] >= '0' && text[position] <= '9'; ++position) {
        magnitude = magnitude * 10 + (text[position] - '0');
        if (magnitude > kLargest + 1)
            magnitude = kLargest + 1; // stays past either end; digits may go on
    }
    const int64_t value = negative ? -magnitude : magnitude;
    return static_cast<long>(value > kLargest ? kLargest : value < kSmallest ? kSmallest : value);
}

} // namespace ini
