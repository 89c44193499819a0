#pragma once

#include "mouse/app/MouseSession.h"
#include "platform/bus/ProgramForward.h"
#include "platform/hid/Hid.h"
#include "platform/os/ToolOptions.h"
#include "platform/input/DesktopInput.h"
#include "platform/input/FakeInput.h"

#include <filesystem>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace sim {
class SimBackend;
class SimMouse;
} // namespace sim

namespace mousecli {

// What every caliperctl command gets: the program folder, the device backend (real hidraw or
// the simulated mouse), the desktop (uinput or X11, or a recording fake with --simulate) and
// where to print. Commands print results on out, errors and progress on err, and return the exit status.
struct CliContext {
    std::filesystem::path programDir;
    bool simulate = false;
    std::map<std::string, std::string> simOptions;
    hid::Backend* backend = nullptr;
    sim::SimBackend* simBackend = nullptr;
    std::shared_ptr<sim::SimMouse> simMouse;
    input::InputSynthesizer* synthesizer = nullptr;
    input::PointerSettings* pointer = nullptr;
    input::FakeInput* fakeDesktop = nullptr; // with --simulate: what went to the "desktop"
    input::DesktopInput* desktop = nullptr;  // without --simulate: what was chosen and why
    mouse::ProgramLauncher* launcher = nullptr;
    std::ostream* out = nullptr;
    std::ostream* err = nullptr;

    // A session over this context's backend and desktop.
    mouse::SessionSetup setup(bool startWorkers, int profileNumber = 0) const;
};

using CommandFunction = int (*)(CliContext& context, const std::vector<std::string>& args);

struct Command {
    const char* name;
    CommandFunction run;
    const char* usage;
};

const std::vector<Command>& commands();

// While caliper runs for this user, the commands that touch the mouse or the settings go to
// it over the session bus. handled is false when the tool must run the command itself (no
// program, or a command that touches neither); otherwise status is the exit status, the
// program's answer or refusal having been printed.
// Commands are handed over only for the program's own folder: with --simulate on another
// folder the tool runs them itself, with the real device it refuses.
using platform::ForwardFrom;
using platform::ForwardOutcome;
ForwardOutcome forwardToProgram(const std::vector<std::string>& rest, const ForwardFrom& from, std::ostream& out,
                                std::ostream& err);

using platform::parseNumber;

} // namespace mousecli
