#include "keyboard/cli/CliContext.h"

#include <climits>
#include <cctype>
#include <cerrno>
#include <cstdlib>

namespace cli {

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

} // namespace cli
