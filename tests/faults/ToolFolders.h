#pragma once

// Copies of the built program folders and the two tools run on them, for the fault tests.
#include "ToolRun.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace faults {

enum class Tool { Keyboard, Mouse };

// A fresh copy of one tool's program folder below a scratch folder.
struct ProgramCopy {
    Tool tool;
    std::filesystem::path folder;

    ProgramCopy(Tool kind, const std::filesystem::path& where);
    // The tool's command line on this folder; arguments are quoted by the caller.
    std::string commandLine(const std::string& arguments) const;
    toolrun::Run run(const std::string& arguments) const;
    std::filesystem::path config() const {
        return tool == Tool::Keyboard ? folder / "config" / "config.ini" : folder / "config.ini";
    }
    // The text of one [section] of config.ini, empty when it is missing.
    std::string section(const std::string& name) const;
};

// True when the long sweep over every kill and unplug point was asked for.
bool longSweep();

// Runs jobs with up to `parallel` at once (the tools mostly wait on the device's timing, so
// running many together costs little CPU).
void runParallel(size_t count, size_t parallel, const std::function<void(size_t)>& job);

} // namespace faults
