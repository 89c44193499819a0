#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace tessel {

// The command line of tessel. The program itself needs none; these serve trying it without
// the keyboard (--simulate), scripting and tests.
struct TesselOptions {
    bool help = false;
    bool version = false;
    bool simulate = false;
    std::map<std::string, std::string> simOptions; // --simulate=key=value,...
    std::filesystem::path programDir;              // --dir FOLDER (default: the executable's)
    std::string traceFile;                         // --trace FILE
    std::string error;                             // set when the command line is wrong

    static TesselOptions parse(const std::vector<std::string>& arguments);
};

std::string usageText();
std::string versionText();

} // namespace tessel
