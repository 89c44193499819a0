#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace platform {

// The global options of the command-line tools, which come before the command:
// --dir PROGRAM_FOLDER, --simulate[=key=value,...], --trace FILE and, where the tool offers
// it, --dump-memory FILE. Everything from the command on is left in rest.
struct ToolOptions {
    std::filesystem::path dir;
    bool simulate = false;
    std::string simulateText;
    std::string trace;
    std::string dumpMemory;
    std::vector<std::string> rest;
};

enum class DumpMemoryOption { Refused, Accepted };

// False (with the reason) on an unknown option or a missing value.
bool parseToolOptions(int argc, char** argv, DumpMemoryOption dumpMemory, ToolOptions& options,
                      std::string& error);

} // namespace platform
