/*
 * Reads and writes the ordered group names of the list file, keeping the count in one section and
 * each name in another under its list index as key.
 */
#include "common/macros/GroupListFile.h"

#include <algorithm>

namespace macros {

namespace {
constexpr const char* kCountSection = "MACRO_GROUP_NUM";
constexpr const char* kCountKey = "macGrpNum";
constexpr const char* kNameSection = "MACRO_GROUP_NAME";
} // namespace

std::vector<std::string> GroupListFile::read(const ini::IniDocument& file, size_t maxNameChars) {
    // The stored count is clamped, so 15 in the file gives 12 names and a negative count gives
    // none.
    const long count =
        std::clamp(file.readInt(kCountSection, kCountKey, 2), 0L, static_cast<long>(kMaxGroups));
    std::vector<std::string> names;
    for (long i = 0; i < count; ++i)
        names.push_back(file.readString(kNameSection, std::to_string(i), "", maxNameChars));
    return names;
}

void GroupListFile::write(ini::IniDocument& file, const std::vector<std::string>& names,
                          bool writeAllKeys) {
    file.writeString(kCountSection, kCountKey, std::to_string(names.size()));
    // With writeAllKeys and three names, keys 3 to 11 are written empty, so no name of a longer
    // earlier list stays behind.
    const size_t keys = writeAllKeys ? static_cast<size_t>(kMaxGroups) : names.size();
    for (size_t i = 0; i < keys; ++i)
        file.writeString(kNameSection, std::to_string(i), i < names.size() ? names[i] : "");
}

} // namespace macros
