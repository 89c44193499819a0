#pragma once

#include <filesystem>

namespace mouse {

struct StoreResult;

// Whether a file the user picked for import is a settings file of this program: readable,
// with the product description and at least one profile section. The error names what is
// missing, for the user.
StoreResult checkSettingsFile(const std::filesystem::path& file);

} // namespace mouse
