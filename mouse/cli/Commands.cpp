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

// Strict: the whole text is the number, and a number outside the range of an int is refused
// rather than wrapped (4294967298 must not become 2).
bool parseNumber(const std::string& text, long& value) {
    if (text.empty() || std::isspace(static_cast<unsigned char>(text.front())))
        return false;
    char* end = nullptr;
    errno = 0;
    const long long parsed = std::strtoll(text.c_str(), &end, 0);
    if (errno != 0 || !end || *end != '\0' || parsed < INT_MIN || parsed > INT_MAX)
        return false;
    value = static_cast<long>(parsed);
    return true;
}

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
