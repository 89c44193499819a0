/*
 * Handles press on the simulated mouse: it starts a session, holds one button of the simulated
 * device for the given time, waits for the action thread to finish with it, ends the session and
 * prints what the recording desktop received, along with the button's code and the DPI level.
 */
#include "mouse/cli/MouseCliContext.h"
#include "sim/SimMouse.h"

#include <chrono>
#include <thread>

namespace mousecli {
namespace {

bool parseArgs(const std::vector<std::string>& args, long& button, long& holdMs) {
    if (args.empty() || !parseNumber(args[0], button))
        return false;
    if (args.size() == 1)
        return true;
    // The hold time is optional, with 100 ms set by the caller as the default, and must lie
    // between 0 and 600000 ms.
    return args.size() == 3 && args[1] == "--hold" && parseNumber(args[2], holdMs) &&
           holdMs >= 0 && holdMs <= 600000;
}

// Waits until the action thread has handled the press (or the limit passes).
void waitUntilHandled(mouse::PressFlags& flags, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (flags.pending && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

} // namespace

int runPress(CliContext& context, const std::vector<std::string>& args) {
    long button = 0, holdMs = 100;
    if (!parseArgs(args, button, holdMs)) {
        *context.err << "caliperctl: usage: press BUTTON [--hold MS]\n";
        return 2;
    }
    if (!context.simMouse) {
        *context.err << "caliperctl: press works only with --simulate (a real mouse is pressed "
                        "by hand: use serve)\n";
        return 2;
    }
    mouse::MouseSession session(context.setup(true));
    const mouse::StartResult started = session.start();
    if (!started.ok) {
        *context.err << "caliperctl: " << started.error << "\n";
        return 1;
    }
    const mouse::ProductInfo& product = session.product();
    // The button range is known only from the product description, so it is checked after the
    // session has started, and the session is ended before returning.
    if (button < 1 || button > product.buttonCount) {
        *context.err << "caliperctl: the mouse has buttons 1 to " << product.buttonCount << "\n";
        session.exitSequence();
        return 2;
    }
    // Earlier desktop events are cleared so the printed list holds only this press.
    if (context.fakeDesktop)
        context.fakeDesktop->clearEvents();
    const int deviceButton = product.deviceButton[static_cast<size_t>(button - 1)];
    context.simMouse->pressButton(deviceButton);
    std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
    context.simMouse->releaseButton(deviceButton);
    // The wait ends when flags.pending is cleared or after ten minutes, whichever comes first.
    waitUntilHandled(session.flags(), std::chrono::minutes(10));
    session.exitSequence();
    if (context.fakeDesktop)
        for (const std::string& line : context.fakeDesktop->events())
            *context.out << "desktop: " << line << "\n";
    *context.out << "button " << button << " (device button " << deviceButton << ", code "
                 << session.store().profile().buttonCodes[static_cast<size_t>(button - 1)]
                 << ") pressed for " << holdMs << " ms; DPI level "
                 << session.store().profile().dpiLevel << "\n";
    return 0;
}

} // namespace mousecli
