#pragma once

#include <filesystem>

namespace platform {

// The folder of the running executable: the programs keep their settings and skins beside it.
std::filesystem::path programFolder();

} // namespace platform
