#pragma once

#include <filesystem>
#include <string>

namespace mouse {

struct StoreResult;

// Whether a file the user picked for import (read as bytes) is a settings file of this program:
// with the product description and at least one profile section. The error names what is
// missing, for the user.
StoreResult checkSettingsFile(const std::filesystem::path& file, const std::string& bytes);

} // namespace mouse
