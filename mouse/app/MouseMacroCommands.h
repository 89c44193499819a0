#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace mouse {

// The macro subcommands (groups, list, show, new-group ...) on the macro folder of the active
// text set (INI_EN or INI_CN, by the language setting) of one program folder. caliperctl runs
// them itself; the running caliper runs them for it, so both read and write the folder alike.
// Exit status: 0 done, 1 refused (the program's message is on err), 2 wrong arguments.
int runMacroCommands(const std::filesystem::path& programDir, const std::vector<std::string>& args,
                     std::ostream& out, std::ostream& err);

} // namespace mouse
