#include "keyboard/app/KbMacroCommands.h"
#include "keyboard/cli/CliContext.h"

namespace cli {

// The macro groups of the current language's macro folder, for scripts and tests. A refused
// operation prints the program's warning text and changes nothing (exit status 1).
int runMacro(CliContext& context, const std::vector<std::string>& args) {
    return kb::runMacroCommands(context.programDir, args, *context.out, *context.err);
}

} // namespace cli
