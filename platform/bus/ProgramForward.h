#pragma once

#include "platform/bus/ProgramBus.h"

#include <filesystem>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace platform {

// What the tool found out about handing a command to the running program.
struct ForwardOutcome {
    bool handled;        // the command was carried out (or refused) by way of the program
    int status;          // the tool's exit status when handled
    bool programRunning; // the tool then leaves the folder's temporaries alone: one may be the
                         // program's
};

// The tool's situation: the folder it works on and how it was asked to reach the device.
struct ForwardFrom {
    std::filesystem::path programDir;
    bool simulate = false;
    bool standalone = false;
};

// The names a tool speaks with: "tesselctl", "tessel", "keyboard".
struct ForwardNames {
    const char* tool;
    const char* program;
    const char* device;
};

// Whether a command goes to the program. Local: no program runs for this user, the command
// touches neither the device nor the settings, or the tool works on another folder with its
// own simulated device. Refused: the program owns the device and the command may not run
// beside it (the reason is printed, status is the exit status). Forward: hand it over.
enum class ForwardGate { Local, Refused, Forward };
struct ForwardDecision {
    ForwardGate gate;
    int status;
    bool programRunning;
};
ForwardDecision decideForwarding(ProgramBus& bus, const ForwardNames& names,
                                 const std::set<std::string>& localCommands,
                                 const std::vector<std::string>& rest, const ForwardFrom& from,
                                 std::ostream& err);

// Prints the program's answer the way the tool prints its own and gives the exit status.
int printReply(const ProgramReply& reply, const ForwardNames& names, std::ostream& out,
               std::ostream& err);

// Prints what a command line run by the program printed, as it stands (its messages already
// name the tool), and gives its exit status.
int printCommandLineReply(const ProgramReply& reply, const ForwardNames& names, std::ostream& out,
                          std::ostream& err);

// A file named on the command line, made absolute: the program does not share the tool's
// working folder.
std::string absoluteFile(const std::string& file);

} // namespace platform
