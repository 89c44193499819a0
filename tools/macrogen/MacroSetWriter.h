#pragma once

#include "common/keys/MacVkAndText.h"
#include "common/macros/KbMacro.h"
#include "common/macros/MouseMacro.h"
#include "tools/macrogen/DefaultMacros.h"

#include <filesystem>
#include <string>
#include <vector>

namespace macrogen {

// Turns the default macros into records for one layout and writes them as a macro folder
// (macroGrp.ini and one group file per group) through the programs' own file formats. Every
// file is read back and compared with what was meant, so a format or layout fault stops the
// build instead of shipping a macro that types something else.
class MacroSetWriter {
  public:
    static macros::KbMacro keyboardMacro(const MacroDefinition& definition, const keys::MacVkAndText& keys);
    static macros::MouseMacro mouseMacro(const MacroDefinition& definition, const keys::MacVkAndText& keys);

    // False with a message when a file cannot be written or does not read back the same.
    static bool writeKeyboardFolder(const std::filesystem::path& folder,
                                    const std::vector<GroupSpec>& groups,
                                    const keys::MacVkAndText& keys, std::string& error);
    static bool writeMouseFolder(const std::filesystem::path& folder,
                                 const std::vector<GroupSpec>& groups,
                                 const keys::MacVkAndText& keys, std::string& error);
    // constMacro.dat: the constant macros as one group file of the mouse's layout. Every one of
    // layouts must read it back the same, since the mouse reads it with its current layout.
    static bool writeConstantMacros(const std::filesystem::path& file,
                                    const std::vector<MacroDefinition>& specs,
                                    const std::vector<const keys::MacVkAndText*>& layouts,
                                    std::string& error);
};

} // namespace macrogen
