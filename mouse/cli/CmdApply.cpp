/*
 * Handles apply: with no arguments, or with --profile N from 1 to 5, it starts a mouse session and
 * reports the current profile number and the model; exit status 2 means bad usage and 1 a failed
 * start.
 */
#include "mouse/cli/MouseCliContext.h"

namespace mousecli {

int runApply(CliContext& context, const std::vector<std::string>& args) {
    long profile = 0;
    if (!args.empty() &&
        (args.size() != 2 || args[0] != "--profile" || !parseNumber(args[1], profile) ||
         profile < 1 || profile > 5)) {
        *context.err << "caliperctl: usage: apply [--profile N] (N = 1 to 5)\n";
        return 2;
    }
    mouse::MouseSession session(context.setup(false, static_cast<int>(profile)));
    const mouse::StartResult started = session.start();
    if (!started.ok) {
        *context.err << "caliperctl: " << started.error << "\n";
        return 1;
    }
    *context.out << "profile " << session.store().currentNumber() << " sent to the mouse (model "
                 << session.link().model() << ")\n";
    return 0;
}

} // namespace mousecli
