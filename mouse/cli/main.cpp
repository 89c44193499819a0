// caliperctl: the mouse side of caliper without a window, for scripting, tests and headless use.
#include "platform/ini/SafeFiles.h"
#include "mouse/app/ProgramLauncher.h"
#include "mouse/cli/MouseCliContext.h"
#include "platform/hid/TracingBackend.h"
#include "platform/input/DesktopInput.h"
#include "platform/input/FakeInput.h"
#include "platform/os/ProgramFolder.h"
#include "platform/os/ToolOptions.h"
#include "sim/SimBackend.h"
#include "sim/SimMouse.h"
#include "sim/SimOptions.h"

#include <iostream>

namespace {

void printUsage(std::ostream& out) {
    out << "usage: caliperctl [--dir PROGRAM_FOLDER] [--simulate[=key=value,...]] [--trace FILE]\n"
           "                  [--input=uinput|xtest] [--standalone [--take-over]] COMMAND [ARGS]\n\n"
           "While caliper runs, apply and profile commands are carried out by it; --standalone\n"
           "(refused while it runs) makes the tool open the mouse itself; with --take-over,\n"
           "caliper lets go of the mouse for the command and takes it back when it ends.\n\n"
           "--input: how button functions reach the desktop (default: uinput when /dev/uinput\n"
           "         can be written, else XTest on an X display)\n\n"
           "--simulate keys: model=0|1|2, level=N, vendor=N, product=N,\n"
           "                 layout=one-node|two-nodes, feature-length=N, silent, garbage,\n"
           "                 unplug-after=N, deny\n\n"
           "commands:\n";
    for (const auto& command : mousecli::commands())
        out << "  " << command.usage << "\n";
}

} // namespace

int main(int argc, char** argv) {
    platform::ToolOptions options;
    std::string error;
    input::InputRequest inputRequest = input::InputRequest::Automatic;
    if (!platform::parseToolOptions(argc, argv, platform::DumpMemoryOption::Refused, options, error,
                                    platform::InputOption::Accepted) ||
        (!options.input.empty() && !input::parseInputRequest(options.input, inputRequest))) {
        std::cerr << "caliperctl: " << (error.empty() ? "--input takes uinput or xtest" : error)
                  << "\n";
        printUsage(std::cerr);
        return 2;
    }
    if (options.rest.empty() || options.rest.front() == "--help" || options.rest.front() == "help") {
        printUsage(options.rest.empty() ? std::cerr : std::cout);
        return options.rest.empty() ? 2 : 0;
    }

    mousecli::CliContext context;
    // Installed, the tool works in the user's own folder, seeded from the read-only data.
    context.programDir = options.dir;
    if (!platform::resolveProgramFolder({"caliper", "config.ini"}, context.programDir, error)) {
        std::cerr << "caliperctl: " << error << "\n";
        return 2;
    }
    // While the program runs, the commands that touch the device or the settings are its
    // (and so are the temporaries beside its settings).
    const mousecli::ForwardOutcome forwarded = mousecli::forwardToProgram(
        options.rest, {context.programDir, options.simulate, options.standalone, options.takeOver}, std::cout, std::cerr);
    if (forwarded.handled)
        return forwarded.status;
    // What a killed run left behind beside the settings goes before anything reads them; a
    // running program's file being written looks the same, so it is left alone then.
    if (!forwarded.programRunning)
        ini::removeStaleTemporaries(context.programDir);
    context.simulate = options.simulate;
    context.out = &std::cout;
    context.err = &std::cerr;

    std::unique_ptr<hid::Backend> backend;
    std::unique_ptr<sim::SimBackend> simBackend;
    input::FakeInput fakeDesktop;
    std::unique_ptr<input::DesktopInput> desktop;
    mouse::SpawnLauncher launcher;
    if (options.simulate) {
        sim::SimMouse::Options mouseOptions;
        sim::Faults faults;
        if (!sim::parseOptionList(options.simulateText, context.simOptions, error) ||
            !sim::SimMouse::parseOptions(context.simOptions, mouseOptions, faults, error)) {
            std::cerr << "caliperctl: " << error << "\n";
            return 2;
        }
        simBackend = std::make_unique<sim::SimBackend>();
        context.simMouse = std::make_shared<sim::SimMouse>(mouseOptions);
        simBackend->addDevice(context.simMouse, faults);
        context.simBackend = simBackend.get();
        context.backend = simBackend.get();
        // A simulated mouse plays its macros into a recording desktop, and starts nothing.
        context.synthesizer = &fakeDesktop;
        context.pointer = &fakeDesktop;
        context.fakeDesktop = &fakeDesktop;
    } else {
        backend = hid::makeHidrawBackend();
        context.backend = backend.get();
        desktop = input::DesktopInput::open(inputRequest);
        context.synthesizer = desktop->synthesizer();
        context.pointer = desktop->pointer();
        context.desktop = desktop.get();
        context.launcher = &launcher;
        const std::string& command = options.rest.front();
        if (command == "serve") {
            if (!context.synthesizer)
                std::cerr << "caliperctl: " << desktop->choice().reason
                          << "; key and pointer functions of the buttons are off\n";
            // Made now: the desktop needs a moment to take up a new input device, and the
            // first button pressed would otherwise lose its first keys.
            desktop->prepare();
        }
        if ((command == "serve" || command == "apply") && !context.pointer)
            std::cerr << "caliperctl: pointer speed and wheel lines are "
                      << desktop->pointerReason() << "\n";
    }

    std::unique_ptr<hid::TracingBackend> tracing;
    if (!options.trace.empty()) {
        tracing = hid::traceToFile(*context.backend, options.trace);
        if (!tracing) {
            std::cerr << "caliperctl: cannot write the trace file " << options.trace << "\n";
            return 2;
        }
        context.backend = tracing.get();
    }

    const std::string name = options.rest.front();
    const std::vector<std::string> args(options.rest.begin() + 1, options.rest.end());
    for (const auto& command : mousecli::commands())
        if (name == command.name)
            return command.run(context, args);
    std::cerr << "caliperctl: unknown command '" << name << "'\n";
    printUsage(std::cerr);
    return 2;
}
