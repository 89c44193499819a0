#pragma once

#include "platform/bus/ProgramBus.h"

#include <filesystem>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace platform {

// The device a running program let go of for a tool started with --standalone --take-over.
// The program takes it back when the lease ends, and by itself when the tool leaves the bus
// (killed, crashed): the tool keeps its bus connection open for as long as it works.
class DeviceLease {
public:
    explicit DeviceLease(std::shared_ptr<ProgramBus> bus) : m_bus(std::move(bus)) {}
    ~DeviceLease();
    DeviceLease(const DeviceLease&) = delete;
    DeviceLease& operator=(const DeviceLease&) = delete;

private:
    std::shared_ptr<ProgramBus> m_bus;
};

// What the tool found out about handing a command to the running program.
struct ForwardOutcome {
    bool handled;        // the command was carried out (or refused) by way of the program
    int status;          // the tool's exit status when handled
    bool programRunning; // the tool then leaves the folder's temporaries alone: one may be the
                         // program's
    std::shared_ptr<DeviceLease> lease = {}; // held while the tool works on a borrowed device
};

// The tool's situation: the folder it works on and how it was asked to reach the device.
struct ForwardFrom {
    std::filesystem::path programDir;
    bool simulate = false;
    bool standalone = false;
    bool takeOver = false; // with standalone: the program is asked to let go of the device
};

// The names a tool speaks with: "tesselctl", "tessel", "keyboard".
struct ForwardNames {
    const char* tool;
    const char* program;
    const char* device;
};

// Whether a command goes to the program. Local: no program runs for this user, the command
// touches neither the device nor the settings, the tool works on another folder with its own
// simulated device, or the program let go of the device (Borrowed). Refused: the program owns
// the device and the command may not run beside it (the reason is printed, status is the
// exit status). Forward: hand it over.
enum class ForwardGate { Local, Borrowed, Refused, Forward };
struct ForwardDecision {
    ForwardGate gate;
    int status;
    bool programRunning;
};
ForwardDecision decideForwarding(ProgramBus& bus, const ForwardNames& names,
                                 const std::set<std::string>& localCommands,
                                 const std::vector<std::string>& rest, const ForwardFrom& from,
                                 std::ostream& err);

// The outcome of a decision, with the lease on a borrowed device.
ForwardOutcome outcomeOf(const ForwardDecision& decision, const std::shared_ptr<ProgramBus>& bus);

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

// The arguments of a `macro` command as the program takes them: the files of import and
// export made absolute.
std::vector<std::string> macroCommandArguments(std::vector<std::string> args);

} // namespace platform
