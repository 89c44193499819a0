/*
 * Holds the command table that main searches by name; each entry pairs a name with its run
 * function and the usage line that printUsage prints in table order.
 */
#include "keyboard/cli/CliContext.h"

#include <climits>
#include <cctype>
#include <cerrno>
#include <cstdlib>

namespace cli {

// These are declared here so the table can name them; each is defined in its own Cmd*.cpp.
int runDevices(CliContext& context, const std::vector<std::string>& args);
int runRead(CliContext& context, const std::vector<std::string>& args);
int runKeys(CliContext& context, const std::vector<std::string>& args);
int runMacro(CliContext& context, const std::vector<std::string>& args);
int runApply(CliContext& context, const std::vector<std::string>& args);
int runProfile(CliContext& context, const std::vector<std::string>& args);
int runAssign(CliContext& context, const std::vector<std::string>& args);
int runAssignMacro(CliContext& context, const std::vector<std::string>& args);

// Add a command here: its name, its function (in its own Cmd*.cpp) and its usage line.
const std::vector<Command>& commands() {
    // The function-local static is built once, on the first call, and returned by reference, so
    // every caller sees the same table. Only the first entry with a matching name is run, so a
    // name should appear only once.
    static const std::vector<Command> table = {
        {"devices", runDevices, "devices                 list each keyboard found"},
        {"read", runRead, "read ADDRESS COUNT      read keyboard memory, printed in hex"},
        {"macro", runMacro, "macro SUBCOMMAND ...    macro groups and macros of the current language"},
        {"apply", runApply, "apply [--profile N]     write the current profile (or profile N) to the keyboard"},
        {"profile", runProfile, "profile list|switch N|new|delete|rename N NAME|export FILE|import FILE|reset"},
        {"assign", runAssign, "assign KEYINDEX NAME    give a key the function of that name"},
        {"assign-macro", runAssignMacro, "assign-macro KEY G M    bind a key to macro M of group G"},
        {"keys", runKeys, "keys [--lang N]         per key code: virtual key, device code back, key name"},
    };
    return table;
}

} // namespace cli
