#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace platform {

// The global options of the command-line tools, which come before the command:
// --dir PROGRAM_FOLDER, --simulate[=key=value,...], --trace FILE and, where the tool offers
// them, --dump-memory FILE and --input=NAME (the tool checks the name), --standalone and --take-over. Everything from the
// command on is left in rest.
struct ToolOptions {
    std::filesystem::path dir;
    bool simulate = false;
    std::string simulateText;
    std::string trace;
    std::string dumpMemory;
    std::string input;
    bool standalone = false; // --standalone: open the device even where a program could own it
    bool takeOver = false;   // --take-over (with --standalone): ask the running program to let go
    std::vector<std::string> rest;
};

enum class DumpMemoryOption { Refused, Accepted };
enum class InputOption { Refused, Accepted };

// False (with the reason) on an unknown option or a missing value.
bool parseToolOptions(int argc, char** argv, DumpMemoryOption dumpMemory, ToolOptions& options,
                      std::string& error, InputOption input = InputOption::Refused);

// A number of a command's arguments, written in decimal or with a 0x prefix: the whole text
// is the number, and one outside the range of an int is refused rather than wrapped
// (4294967298 must not become 2). False when the text is not such a number.
bool parseNumber(const std::string& text, long& value);

} // namespace platform
