/*
 * Holds the table that maps each command name to its function and usage line, and builds the
 * session setup a command hands to MouseSession from the context's fields.
 */
#include "mouse/cli/MouseCliContext.h"

#include <climits>
#include <cerrno>
#include <cctype>
#include <cstdlib>

namespace mousecli {

int runDevices(CliContext& context, const std::vector<std::string>& args);
int runApply(CliContext& context, const std::vector<std::string>& args);
int runProfile(CliContext& context, const std::vector<std::string>& args);
int runAssign(CliContext& context, const std::vector<std::string>& args);
int runServe(CliContext& context, const std::vector<std::string>& args);
int runPress(CliContext& context, const std::vector<std::string>& args);
int runMacro(CliContext& context, const std::vector<std::string>& args);
int runDoctor(CliContext& context, const std::vector<std::string>& args);

// Add a command here: its name, its function (in its own Cmd*.cpp) and its usage line.
const std::vector<Command>& commands() {
    // A function-local static, built once on first use. main runs the first entry whose name
    // matches, and printUsage prints the usage lines in this order, so the padding keeps the
    // descriptions lined up in one column.
    static const std::vector<Command> table = {
        {"devices", runDevices, "devices                      list each mouse found"},
        {"apply", runApply, "apply [--profile N]          send the current (or profile N) to the mouse"},
        {"profile", runProfile,
         "profile switch N|save|discard|reset|export FILE|import FILE"},
        {"assign", runAssign, "assign BUTTON CODE [--yes]   give button 1..N a function code"},
        {"serve", runServe, "serve                        run the button functions until interrupted"},
        {"press", runPress, "press BUTTON [--hold MS]     (--simulate) press and release a button"},
        {"macro", runMacro, "macro SUBCOMMAND ...         macro groups and macros of the active text set"},
        {"doctor", runDoctor, "doctor                       how button functions reach the desktop, and why"},
    };
    return table;
}

// Copies the folder and the backend, desktop and launcher pointers as they stand when called. With
// --trace, main has already swapped the backend for the tracing wrapper before any command runs,
// so sessions read and write through it. Serve passes startWorkers true and leaves profileNumber
// at 0.
mouse::SessionSetup CliContext::setup(bool startWorkers, int profileNumber) const {
    mouse::SessionSetup result;
    result.programDir = programDir;
    result.backend = backend;
    result.synthesizer = synthesizer;
    result.pointer = pointer;
    result.launcher = launcher;
    result.startWorkers = startWorkers;
    result.profileNumber = profileNumber;
    return result;
}

} // namespace mousecli
