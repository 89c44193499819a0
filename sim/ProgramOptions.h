#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace sim {

// The command line of the window programs. They need none; these serve trying them without
// the device (--simulate), scripting and tests. Values may follow as the next argument or
// after "=".
struct ProgramOptions {
    bool help = false;
    bool version = false;
    bool simulate = false;
    std::map<std::string, std::string> simOptions; // --simulate=key=value,...
    std::filesystem::path programDir;              // --dir FOLDER (default: the executable's)
    std::string traceFile;                         // --trace FILE
    bool minimized = false;                        // --minimized: start in the tray
    std::string input;                             // --input NAME (the mouse program checks it)
    std::string error;                             // set when the command line is wrong

    static ProgramOptions parse(const std::vector<std::string>& arguments);
};

} // namespace sim
