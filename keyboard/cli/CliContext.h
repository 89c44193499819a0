#pragma once

#include "platform/bus/ProgramForward.h"
#include "platform/hid/Hid.h"
#include "platform/os/ToolOptions.h"

#include <filesystem>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace sim {
class SimBackend;
class SimKeyboard;
} // namespace sim

namespace kb {
class KbHidLink;
}

namespace cli {

// What every tesselctl command gets: the program folder, the device backend (real hidraw or
// the simulated keyboard), and where to print. Commands print results on out, errors and
// progress on err, and return the process exit status.
struct CliContext {
    std::filesystem::path programDir;
    bool simulate = false;
    std::map<std::string, std::string> simOptions; // --simulate=key=value,...
    std::string traceFile;                         // --trace FILE
    std::string dumpMemoryFile;                    // --dump-memory FILE (with --simulate)
    hid::Backend* backend = nullptr;               // the backend every command uses
    sim::SimBackend* simBackend = nullptr;         // set with --simulate
    std::shared_ptr<sim::SimKeyboard> simKeyboard; // set with --simulate
    // The running tessel has the keyboard open: a command that only looks opens it not again.
    bool keyboardHeldByProgram = false;
    std::ostream* out = nullptr;
    std::ostream* err = nullptr;
};

using CommandFunction = int (*)(CliContext& context, const std::vector<std::string>& args);

struct Command {
    const char* name;
    CommandFunction run;
    const char* usage; // one line: arguments and what the command does
};

// The table of commands; each command lives in its own Cmd*.cpp file.
const std::vector<Command>& commands();

// Opens the keyboard as the program does at start-up: discovery over every node with the
// identity probe on for first-pair keyboards (so the memory top is known). Prints a clear
// message on err and returns false when no keyboard can be used.
bool openKeyboard(CliContext& context, kb::KbHidLink& link);

// While tessel runs for this user, the commands that touch the keyboard or the settings go to
// it over the session bus. handled is false when the tool must run the command itself (no
// program, or a command that touches neither); otherwise status is the exit status, the
// program's answer or refusal having been printed.
// Commands are handed over only for the program's own folder: with --simulate on another
// folder the tool runs them itself, with the real device it refuses.
using platform::ForwardFrom;
using platform::ForwardOutcome;
ForwardOutcome forwardToProgram(const std::vector<std::string>& rest, const ForwardFrom& from, std::ostream& out,
                                std::ostream& err);

using platform::parseNumber;

} // namespace cli
