/*
 * Parses the chosen bytes as an INI document and accepts it only when it carries the product
 * description and at least one of the sections Config1 to Config6; otherwise the error says which
 * of the two is missing.
 */
#include "mouse/app/SettingsFileCheck.h"

#include "mouse/app/ProductInfo.h"
#include "mouse/app/ProfileStore.h"

namespace mouse {

StoreResult checkSettingsFile(const std::filesystem::path& file, const std::string& bytes) {
    const ini::IniDocument chosen = ini::IniDocument::fromBytes(bytes);
    const std::string refused =
        "Cannot import " + file.string() + ": it is not a settings file of this program (";
    if (!ProductInfo::isDescribedIn(chosen))
        return {false, refused + "it has no product description). Your settings are unchanged."};
    for (int number = 1; number <= ProfileStore::kSentSection; ++number)
        if (chosen.hasSection(ProfileStore::sectionName(number)))
            return {};
    return {false, refused + "it has no profile sections). Your settings are unchanged."};
}

} // namespace mouse
