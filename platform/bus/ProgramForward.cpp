/*
 * Decides whether a tool's command is handed to the running program over the session bus, run by
 * the tool itself, or refused, and turns that decision into an outcome. decideForwarding checks in
 * a fixed order: whether the program runs, whether the command is a local one, whether
 * --standalone was given, and which folder the program keeps. A Borrowed decision follows only a
 * successful ReleaseDevice, and outcomeOf then creates the DeviceLease whose destruction calls
 * TakeDevice. The print helpers turn program replies into the tool's own output and exit status,
 * and the path helpers make file arguments absolute before they are sent.
 */
#include "platform/bus/ProgramForward.h"

namespace platform {

ForwardDecision decideForwarding(ProgramBus& bus, const ForwardNames& names,
                                 const std::set<std::string>& localCommands,
                                 const std::vector<std::string>& rest, const ForwardFrom& from,
                                 std::ostream& err) {
    // Only this return reports programRunning false; every later return saw the program's name
    // owned on the bus.
    if (!bus.programRunning())
        return {ForwardGate::Local, 0, false};
    // An empty command line or a command in localCommands runs in the tool even beside the
    // program, but the program still counts as running.
    if (rest.empty() || localCommands.count(rest.front()) != 0)
        return {ForwardGate::Local, 0, true};
    if (from.standalone && from.takeOver) {
        // With --take-over the program must give the device up first. If the call does not reach
        // it or it answers a nonzero status, its reply is printed to err (both streams) and that
        // status becomes the exit status.
        const ProgramReply released = bus.call("ReleaseDevice");
        if (!released.reached || released.status != 0)
            return {ForwardGate::Refused, printReply(released, names, err, err), true};
        return {ForwardGate::Borrowed, 0, true};
    }
    if (from.standalone) {
        err << names.tool << ": " << names.program << " is running and owns the " << names.device
            << "; leave out --standalone to have it carry out the command, add --take-over to have it "
               "let go of the "
            << names.device << " meanwhile, or end " << names.program << " first\n";
        // Status 2, as for bad arguments: --standalone alone cannot be honoured while the program
        // owns the device.
        return {ForwardGate::Refused, 2, true};
    }
    // The program keeps the settings of one folder. A tool working on another folder with its
    // own simulated device shares nothing with it; with the real device it must not go on.
    const ProgramReply folder = bus.programFolder();
    std::error_code error;
    if (!folder.reached) {
        // The program runs but does not take this tool's calls (another user's program on a
        // shared bus, a program that is ending): the device is still its, and which folder it
        // keeps is not known.
        err << names.tool << ": " << names.program << " is running and owns the " << names.device
            << " but did not answer: " << folder.message << "\n";
        return {ForwardGate::Refused, 1, true};
    }
    // A failure to compare the two paths leaves equivalent false, so the folders are then treated
    // as different.
    if (!std::filesystem::equivalent(folder.message, from.programDir, error)) {
        if (from.simulate)
            return {ForwardGate::Local, 0, false}; // the program keeps another folder
        err << names.tool << ": " << names.program << " is running on the folder " << folder.message
            << " and owns the "
            << names.device << "; run the command for that folder, or end " << names.program
            << " first\n";
        return {ForwardGate::Refused, 1, true};
    }
    // Same folder, no standalone request: the program carries out the command.
    return {ForwardGate::Forward, 0, true};
}

// Hands the device back when the lease is destroyed. A lease made without a bus does nothing.
DeviceLease::~DeviceLease() {
    if (m_bus)
        m_bus->call("TakeDevice");
}

ForwardOutcome outcomeOf(const ForwardDecision& decision, const std::shared_ptr<ProgramBus>& bus) {
    // handled is true only for Refused. Forward, Borrowed and Local all leave the command to the
    // caller.
    ForwardOutcome outcome{decision.gate == ForwardGate::Refused, decision.status, decision.programRunning};
    // Only a Borrowed decision gets a lease, so TakeDevice is called only after a successful
    // ReleaseDevice.
    if (decision.gate == ForwardGate::Borrowed)
        outcome.lease = std::make_shared<DeviceLease>(bus);
    return outcome;
}

int printReply(const ProgramReply& reply, const ForwardNames& names, std::ostream& out,
               std::ostream& err) {
    if (!reply.reached) {
        // A reply that never arrived counts as failure (1), whatever status it holds.
        err << names.tool << ": " << names.program << " did not answer: " << reply.message << "\n";
        return 1;
    }
    // An empty message prints nothing. Otherwise status 0 goes plain to out, and any other status
    // goes to err with the tool's name in front.
    if (!reply.message.empty()) {
        if (reply.status == 0)
            out << reply.message << "\n";
        else
            err << names.tool << ": " << reply.message << "\n";
    }
    return reply.status;
}

int printCommandLineReply(const ProgramReply& reply, const ForwardNames& names, std::ostream& out,
                          std::ostream& err) {
    if (!reply.reached)
        return printReply(reply, names, out, err);
    // Output and errors are written exactly as received, with no name prefix and no added newline.
    out << reply.output;
    err << reply.message;
    return reply.status;
}

std::string absoluteFile(const std::string& file) {
    std::error_code error;
    const std::filesystem::path path = std::filesystem::absolute(file, error);
    // If the path cannot be made absolute, the argument is passed on unchanged.
    return error ? file : path.string();
}

std::vector<std::string> macroCommandArguments(std::vector<std::string> args) {
    // Only the exact shapes import FILE and export X FILE are rewritten. For example,
    // {"export","m1","out.txt"} run in /work becomes {"export","m1","/work/out.txt"}.
    if (args.size() == 2 && args[0] == "import")
        args[1] = absoluteFile(args[1]);
    if (args.size() == 3 && args[0] == "export")
        args[2] = absoluteFile(args[2]);
    return args;
}

} // namespace platform
