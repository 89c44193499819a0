#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace caliper {

// The command line of caliper. The program itself needs none; these serve trying it without
// the mouse (--simulate), scripting and tests.
struct CaliperOptions {
    bool help = false;
    bool version = false;
    bool simulate = false;
    std::map<std::string, std::string> simOptions; // --simulate=key=value,...
    std::filesystem::path programDir;              // --dir FOLDER (default: the executable's)
    std::string traceFile;                         // --trace FILE
    std::string error;                             // set when the command line is wrong

    static CaliperOptions parse(const std::vector<std::string>& arguments);
};

std::string usageText();
std::string versionText();

} // namespace caliper
