#include "keyboard/cli/CliContext.h"

#include <cerrno>
#include <cstdlib>

namespace cli {

int runDevices(CliContext& context, const std::vector<std::string>& args);
int runRead(CliContext& context, const std::vector<std::string>& args);
int runKeys(CliContext& context, const std::vector<std::string>& args);

// Add a command here: its name, its function (in its own Cmd*.cpp) and its usage line.
const std::vector<Command>& commands() {
    static const std::vector<Command> table = {
        {"devices", runDevices, "devices                 list each keyboard found"},
        {"read", runRead, "read ADDRESS COUNT      read keyboard memory, printed in hex"},
        {"keys", runKeys, "keys [--lang N]         per key code: virtual key, device code back, key name"},
    };
    return table;
}

bool parseNumber(const std::string& text, long& value) {
    if (text.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtol(text.c_str(), &end, 0);
    return errno == 0 && end && *end == '\0';
}

} // namespace cli
