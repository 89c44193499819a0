#include "mouse/cli/MouseCliContext.h"

namespace mousecli {

// Says how the button functions reach the desktop and why, so a user whose macros type
// nothing can see whether uinput, XTest or nothing was chosen, and what to change.
int runDoctor(CliContext& context, const std::vector<std::string>& args) {
    if (!args.empty()) {
        *context.err << "caliperctl: doctor takes no arguments\n";
        return 2;
    }
    if (context.simulate || !context.desktop) {
        *context.out << "input: recording desktop (--simulate)\n"
                        "pointer speed and wheel lines: recording desktop (--simulate)\n";
        return 0;
    }
    *context.out << context.desktop->describe();
    return context.desktop->synthesizer() ? 0 : 1;
}

} // namespace mousecli
