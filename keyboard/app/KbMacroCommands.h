#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace kb {

// The macro subcommands (groups, list, show, new-group ...) on the macro folder of the
// current language of one program folder, with the keyboard's texts. tesselctl runs them
// itself; the running tessel runs them for it, so both read and write the folder alike.
// Exit status: 0 done, 1 refused (the warning text is on err), 2 wrong arguments.
int runMacroCommands(const std::filesystem::path& programDir, const std::vector<std::string>& args,
                     std::ostream& out, std::ostream& err);

// How many groups the macro folder holds and how many macros group GROUP (from 0) holds:
// what binding a key to a macro is checked against.
struct MacroBindingCheck {
    int groups = 0;
    int macros = 0; // in the group named, 0 when there is no such group
};
MacroBindingCheck countMacros(const std::filesystem::path& macroFolder, const std::filesystem::path& factoryFolder,
                              int languageIndex, long group);

} // namespace kb
