/*
 * Thin wrappers over the shared record splitter and the ini layer's integer rule, plus the table
 * that gives each reader variant its value width and says whether it reports missing files and
 * comma overflow.
 */
#include "common/skin/SkinRecord.h"

#include "common/keys/TextRecord.h"
#include "platform/ini/IniFile.h"

#include <algorithm>
#include <climits>

namespace skin {

SkinFields splitSkinRecord(std::string_view value) { return keys::splitRecord(value).fields; }

bool hasTooManyCommas(std::string_view value) { return keys::splitRecord(value).tooManyCommas; }

int fieldToInt(std::string_view field) {
    const long value = ini::toInt(field);
    // Clamping to int's range keeps an out-of-range result from wrapping: a value above INT_MAX
    // becomes INT_MAX, one below INT_MIN becomes INT_MIN.
    return static_cast<int>(std::clamp<long>(value, INT_MIN, INT_MAX));
}

SkinReadPolicy skinReadPolicy(SkinReadVariant variant) {
    switch (variant) {
    case SkinReadVariant::KeyboardMain:
    case SkinReadVariant::KeyboardSettings:
        return {259, true, true};
    case SkinReadVariant::KeyboardWarning:
        return {259, false, false};
    case SkinReadVariant::MouseMain:
        return {99, true, true};
    case SkinReadVariant::MouseKeyCapture:
        return {259, true, true};
    }
    return {259, false, false};
}

} // namespace skin
