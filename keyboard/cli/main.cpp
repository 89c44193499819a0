// tesselctl: the keyboard's device code without a window, for scripting and tests.
#include "platform/ini/SafeFiles.h"
#include "keyboard/cli/CliContext.h"
#include "keyboard/device/KbHidLink.h"
#include "platform/hid/TracingBackend.h"
#include "platform/os/ProgramFolder.h"
#include "platform/os/ToolOptions.h"
#include "sim/SimBackend.h"
#include "sim/SimKeyboard.h"
#include "sim/SimOptions.h"

#include <fstream>
#include <iostream>

namespace {

// The command lines follow the table's order, so a new table entry shows up here with no change.
void printUsage(std::ostream& out) {
    out << "usage: tesselctl [--dir PROGRAM_FOLDER] [--simulate[=key=value,...]] [--trace FILE]\n"
           "                 [--dump-memory FILE] [--standalone [--take-over]] COMMAND [ARGS]\n\n"
           "While tessel runs, apply and profile commands are carried out by it; --standalone\n"
           "(refused while it runs) makes the tool open the keyboard itself; with --take-over,\n"
           "tessel lets go of the keyboard for the command and takes it back when it ends.\n\n"
           "--simulate keys: product=0x2350|0x2130, top=N, base=N, layout=one-node|two-nodes,\n"
           "                 identity=TEXT, silent, garbage, unplug-after=N, deny\n\n"
           "commands:\n";
    for (const auto& command : cli::commands())
        out << "  " << command.usage << "\n";
}

// The configured identity as text for the simulator: the bytes up to the first zero byte, or all
// 64 when none is zero.
std::string identityText(const std::filesystem::path& programDir) {
    const auto identity = kb::identityFromConfig(programDir / "config" / "config.ini");
    std::string text(identity.begin(), identity.end());
    return text.substr(0, text.find('\0'));
}

bool writeMemoryDump(const std::string& file, const std::vector<uint8_t>& memory) {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(memory.data()),
              static_cast<std::streamsize>(memory.size()));
    // A file that cannot be opened also leaves the stream failed, so false covers both open and
    // write errors.
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv) {
    platform::ToolOptions options;
    std::string error;
    if (!platform::parseToolOptions(argc, argv, platform::DumpMemoryOption::Accepted, options, error)) {
        std::cerr << "tesselctl: " << error << "\n";
        printUsage(std::cerr);
        return 2;
    }
    // The dump is the simulated keyboard's memory, so without --simulate there is nothing to dump
    // and the run ends with status 2.
    if (!options.dumpMemory.empty() && !options.simulate) {
        std::cerr << "tesselctl: --dump-memory works only with --simulate\n";
        printUsage(std::cerr);
        return 2;
    }
    // With no command at all, usage goes to stderr with status 2; an explicit help sends it to
    // stdout with status 0.
    if (options.rest.empty() || options.rest.front() == "--help" || options.rest.front() == "help") {
        printUsage(options.rest.empty() ? std::cerr : std::cout);
        return options.rest.empty() ? 2 : 0;
    }

    cli::CliContext context;
    // Installed, the tool works in the user's own folder, seeded from the read-only data.
    context.programDir = options.dir;
    // programDir goes in as the --dir value and may come back changed; a failure ends the run with
    // status 2.
    if (!platform::resolveProgramFolder({"tessel", "config/config.ini"}, context.programDir, error)) {
        std::cerr << "tesselctl: " << error << "\n";
        return 2;
    }
    // While the program runs, the commands that touch the device or the settings are its
    // (and so are the temporaries beside its settings).
    const cli::ForwardOutcome forwarded = cli::forwardToProgram(
        options.rest, {context.programDir, options.simulate, options.standalone, options.takeOver}, std::cout, std::cerr);
    // When the running program took the command, or it was refused on its behalf, that status is
    // final and nothing runs locally.
    if (forwarded.handled)
        return forwarded.status;
    // What a killed run left behind beside the settings goes before anything reads them; a
    // running program's file being written looks the same, so it is left alone then.
    if (!forwarded.programRunning)
        ini::removeStaleTemporaries(context.programDir / "config");
    context.simulate = options.simulate;
    // The keyboard counts as held only when the program runs, granted no lease, and the device is
    // real; a simulated keyboard is never the program's.
    context.keyboardHeldByProgram = forwarded.programRunning && !forwarded.lease && !options.simulate;
    context.traceFile = options.trace;
    context.dumpMemoryFile = options.dumpMemory;
    context.out = &std::cout;
    context.err = &std::cerr;

    std::unique_ptr<hid::Backend> backend;
    std::unique_ptr<sim::SimBackend> simBackend;
    if (options.simulate) {
        sim::SimKeyboard::Options keyboard;
        sim::Faults faults;
        // Both parse steps write into error, and either failing ends the run with status 2 before
        // any device exists.
        if (!sim::parseOptionList(options.simulateText, context.simOptions, error) ||
            !sim::keyboardOptions(context.simOptions, identityText(context.programDir), keyboard,
                                  faults, error)) {
            std::cerr << "tesselctl: " << error << "\n";
            return 2;
        }
        simBackend = std::make_unique<sim::SimBackend>();
        context.simKeyboard = std::make_shared<sim::SimKeyboard>(keyboard);
        // simBackend owns the backend while the context keeps raw pointers to it, valid until main
        // returns; the shared keyboard stays in the context for the dump after the command.
        simBackend->addDevice(context.simKeyboard, faults);
        context.simBackend = simBackend.get();
        context.backend = simBackend.get();
    } else {
        backend = hid::makeHidrawBackend();
        context.backend = backend.get();
    }

    std::unique_ptr<hid::TracingBackend> tracing;
    // The trace wraps whichever backend was chosen, simulated or real. tracing is declared after
    // both owners, so it is destroyed before the backend it wraps.
    if (!options.trace.empty()) {
        tracing = hid::traceToFile(*context.backend, options.trace);
        if (!tracing) {
            std::cerr << "tesselctl: cannot write the trace file " << options.trace << "\n";
            return 2;
        }
        // From here every command reaches the device through the trace wrapper.
        context.backend = tracing.get();
    }

    const std::string name = options.rest.front();
    const std::vector<std::string> args(options.rest.begin() + 1, options.rest.end());
    for (const auto& command : cli::commands()) {
        if (name != command.name)
            continue;
        const int status = command.run(context, args);
        // The dump is written after the command whatever its status; simKeyboard is set because
        // --dump-memory was refused without --simulate.
        if (!options.dumpMemory.empty() &&
            !writeMemoryDump(options.dumpMemory, context.simKeyboard->memory())) {
            std::cerr << "tesselctl: cannot write " << options.dumpMemory << "\n";
            // A failed dump turns success into status 1 but keeps a failed command's own status.
            return status == 0 ? 1 : status;
        }
        return status;
    }
    // No table entry matched, so the run ends with the usage text and status 2.
    std::cerr << "tesselctl: unknown command '" << name << "'\n";
    printUsage(std::cerr);
    return 2;
}
