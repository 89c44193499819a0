#include "mouse/app/MouseMacroCommands.h"
#include "mouse/cli/MouseCliContext.h"

namespace mousecli {

// The macro groups of the active text set's macro folder (INI_EN or INI_CN, by the language
// setting), for scripts and tests. A refused operation prints the program's message and
// changes nothing (exit status 1).
int runMacro(CliContext& context, const std::vector<std::string>& args) {
    return mouse::runMacroCommands(context.programDir, args, *context.out, *context.err);
}

} // namespace mousecli
