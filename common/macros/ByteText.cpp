#include "common/macros/ByteText.h"

namespace macros {

std::string toByteText(const std::vector<uint8_t>& bytes) {
    std::string text;
    text.reserve(bytes.size() * 3);
    for (const uint8_t value : bytes) {
        text.push_back(static_cast<char>('0' + value / 100));
        text.push_back(static_cast<char>('0' + value / 10 % 10));
        text.push_back(static_cast<char>('0' + value % 10));
    }
    return text;
}

uint8_t ByteTextReader::token(size_t index) const {
    if (index >= m_text.size() / 3 + 1)
        return 0;
    const size_t start = index * 3;
    if (start >= m_text.size())
        return 0;
    const std::string_view group = m_text.substr(start, 3);
    // The same rule as the C library's decimal conversion: leading blanks, an optional sign,
    // then digits up to the first other character.
    size_t i = 0;
    while (i < group.size() && (group[i] == ' ' || group[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < group.size() && (group[i] == '+' || group[i] == '-')) {
        negative = group[i] == '-';
        ++i;
    }
    unsigned value = 0;
    for (; i < group.size() && group[i] >= '0' && group[i] <= '9'; ++i)
        value = value * 10 + static_cast<unsigned>(group[i] - '0');
    if (negative)
        value = 0u - value;
    return static_cast<uint8_t>(value & 0xFF);
}

} // namespace macros
