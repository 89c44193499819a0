#pragma once

#include "common/keys/MacVkAndText.h"
#include "common/macros/MouseMacro.h"

#include <filesystem>
#include <vector>

namespace macros {

// The mouse program's constant macro table: constMacro.dat in the program folder, in the mouse's
// group file layout, loaded at start for the buttons' built-in macro functions.
class ConstMacroTable {
  public:
    static constexpr const char* kFileName = "constMacro.dat";

    // The macros of the file (none when it is missing).
    static std::vector<MouseMacro> load(const std::filesystem::path& programFolder,
                                        const keys::MacVkAndText& keys);
};

} // namespace macros
