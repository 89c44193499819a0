// caliperctl: the mouse side of caliper without a window, for scripting, tests and headless use.
#include "platform/ini/SafeFiles.h"
#include "mouse/app/ProgramLauncher.h"
#include "mouse/cli/MouseCliContext.h"
#include "platform/hid/TracingBackend.h"
#include "platform/input/FakeInput.h"
#include "platform/input/X11Input.h"
#include "platform/os/ProgramFolder.h"
#include "platform/os/ToolOptions.h"
#include "sim/SimBackend.h"
#include "sim/SimMouse.h"
#include "sim/SimOptions.h"

#include <iostream>

namespace {

void printUsage(std::ostream& out) {
    out << "usage: caliperctl [--dir PROGRAM_FOLDER] [--simulate[=key=value,...]] [--trace FILE]\n"
           "                  COMMAND [ARGS]\n\n"
           "--simulate keys: model=0|1|2, level=N, vendor=N, product=N,\n"
           "                 layout=one-node|two-nodes, feature-length=N, silent, garbage,\n"
           "                 unplug-after=N\n\n"
           "commands:\n";
    for (const auto& command : mousecli::commands())
        out << "  " << command.usage << "\n";
}

} // namespace

int main(int argc, char** argv) {
    platform::ToolOptions options;
    std::string error;
    if (!platform::parseToolOptions(argc, argv, platform::DumpMemoryOption::Refused, options, error)) {
        std::cerr << "caliperctl: " << error << "\n";
        printUsage(std::cerr);
        return 2;
    }
    if (options.rest.empty() || options.rest.front() == "--help" || options.rest.front() == "help") {
        printUsage(options.rest.empty() ? std::cerr : std::cout);
        return options.rest.empty() ? 2 : 0;
    }

    mousecli::CliContext context;
    context.programDir = options.dir.empty() ? platform::programFolder() : options.dir;
    // What a killed run left behind beside the settings goes before anything reads them.
    ini::removeStaleTemporaries(context.programDir);
    context.simulate = options.simulate;
    context.out = &std::cout;
    context.err = &std::cerr;

    std::unique_ptr<hid::Backend> backend;
    std::unique_ptr<sim::SimBackend> simBackend;
    input::FakeInput fakeDesktop;
    std::unique_ptr<input::X11Input> x11;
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
        auto opened = input::X11Input::open();
        if (opened.input) {
            x11 = std::move(opened.input);
            context.synthesizer = x11.get();
            context.pointer = x11.get();
        } else if (options.rest.front() == "serve") {
            std::cerr << "caliperctl: " << opened.error
                      << "; key, pointer and program functions of the buttons are off\n";
        }
        context.launcher = &launcher;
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
