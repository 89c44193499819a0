// While tessel runs it owns the keyboard and the settings: the commands that touch either go
// to it over the session bus and it carries them out as if the user had clicked them.
#include "keyboard/cli/CliContext.h"
#include "platform/bus/ProgramForward.h"

#include <set>

namespace cli {

namespace {

// The running program's address on the session bus: its service name, object path and interface.
const platform::ProgramAddress kTessel{"org.tessel.Keyboard1", "/org/tessel/Keyboard1", "org.tessel.Keyboard1"};

// Commands that neither open the keyboard nor touch the settings run here as always; devices
// lists the nodes and, while tessel has the keyboard, does not open it.
const std::set<std::string> kLocalCommands = {"keys", "devices"};

// These names are passed to the shared forwarding decision and to every reply printer.
const platform::ForwardNames kNames{"tesselctl", "tessel", "keyboard"};

int print(const platform::ProgramReply& reply, std::ostream& out, std::ostream& err) {
    return platform::printReply(reply, kNames, out, err);
}

int forwardProfile(platform::ProgramBus& bus, const std::vector<std::string>& args, std::ostream& out,
                   std::ostream& err) {
    // An empty argument list gives an empty action, which matches no branch and ends in the usage
    // message.
    const std::string action = args.empty() ? std::string() : args[0];
    long number = 0;
    if (action == "list" && args.size() == 1) {
        const platform::ProgramReply reply = bus.listProfiles();
        // When the program was not reached there is no list, so the printer reports the failure
        // and returns its status.
        if (!reply.reached)
            return print(reply, out, err);
        // The layout is the same as the local list: numbered from 1, with the profile equal to
        // reply.current marked "* ".
        for (std::size_t n = 1; n <= reply.names.size(); ++n)
            out << (static_cast<int>(n) == reply.current ? "* " : "  ") << n << " " << reply.names[n - 1] << "\n";
        return 0;
    }
    // The number is sent as a 32-bit integer with no local range check, and the program's reply
    // decides the status.
    if (action == "switch" && args.size() == 2 && parseNumber(args[1], number))
        return print(bus.call("SwitchProfile", {static_cast<int32_t>(number)}), out, err);
    if (action == "new" && args.size() == 1)
        return print(bus.call("NewProfile"), out, err);
    if (action == "delete" && args.size() == 1)
        return print(bus.call("DeleteProfile"), out, err);
    if (action == "reset" && args.size() == 1)
        return print(bus.call("ResetProfile"), out, err);
    if (action == "rename" && args.size() == 3 && parseNumber(args[1], number))
        return print(bus.call("RenameProfile", {static_cast<int32_t>(number), args[2]}), out, err);
    // The program resolves no path against its own working folder: the tool sends it whole.
    if (action == "import" && args.size() == 2)
        return print(bus.call("ImportProfile", {platform::absoluteFile(args[1])}), out, err);
    if (action == "export" && args.size() == 2)
        return print(bus.call("ExportProfile", {platform::absoluteFile(args[1])}), out, err);
    // An unknown action or a wrong argument count gives exit status 2, as in the local command.
    err << "tesselctl: profile list | switch N | new | delete | rename N NAME | export FILE | import FILE | reset\n";
    return 2;
}

int forwardApply(platform::ProgramBus& bus, const std::vector<std::string>& args, std::ostream& out,
                 std::ostream& err) {
    long profile = 0;
    // Only no arguments or exactly "--profile N" are accepted. Since 0 means no switch below,
    // "--profile 0" behaves like no option.
    if (!(args.empty() || (args.size() == 2 && args[0] == "--profile" && parseNumber(args[1], profile)))) {
        err << "tesselctl: apply [--profile N]\n";
        return 2;
    }
    // The switch is sent first, and a nonzero status from it returns before Apply is sent, so a
    // failed switch never applies the previous profile.
    if (profile != 0) {
        if (const int status = print(bus.call("SwitchProfile", {static_cast<int32_t>(profile)}), out, err))
            return status;
    }
    return print(bus.call("Apply"), out, err);
}

} // namespace

// Past the gate, every return gives the command's exit status; any command without a bus call here
// is refused.
ForwardOutcome forwardToProgram(const std::vector<std::string>& rest, const ForwardFrom& from, std::ostream& out,
                                std::ostream& err) {
    // The bus is held through a shared pointer so that outcomeOf can be given it along with the
    // decision.
    const auto link = std::make_shared<platform::ProgramBus>(kTessel);
    platform::ProgramBus& bus = *link;
    const platform::ForwardDecision decision =
        platform::decideForwarding(bus, kNames, kLocalCommands, rest, from, err);
    // Any gate but Forward is turned into an outcome by the shared code, and main reads from it
    // whether to run the command itself.
    if (decision.gate != platform::ForwardGate::Forward)
        return platform::outcomeOf(decision, link);
    // main has already refused an empty command line, so front() has an element.
    const std::string& command = rest.front();
    const std::vector<std::string> args(rest.begin() + 1, rest.end());
    if (command == "apply")
        return {true, forwardApply(bus, args, out, err), true};
    if (command == "profile")
        return {true, forwardProfile(bus, args, out, err), true};
    // assign needs exactly a number and a name, and anything else is a usage error with status 2.
    if (command == "assign") {
        long index = 0;
        if (args.size() == 2 && parseNumber(args[0], index))
            return {true, print(bus.call("AssignKey", {static_cast<int32_t>(index), args[1]}), out, err), true};
        err << "tesselctl: assign KEYINDEX NAME\n";
        return {true, 2, true};
    }
    if (command == "macro") {
        // The window shows the macro folder on its macro page: it changes it itself.
        const platform::ProgramReply reply = bus.callCommandLine("MacroCommand", platform::macroCommandArguments(args));
        return {true, platform::printCommandLineReply(reply, kNames, out, err), true};
    }
    if (command == "assign-macro") {
        long index = 0, group = 0, macro = 0;
        if (args.size() == 3 && parseNumber(args[0], index) && parseNumber(args[1], group) &&
            parseNumber(args[2], macro))
            return {true,
                    print(bus.call("AssignMacro", {static_cast<int32_t>(index), static_cast<int32_t>(group),
                                                   static_cast<int32_t>(macro)}),
                          out, err),
                    true};
        err << "tesselctl: assign-macro KEYINDEX GROUP MACRO\n";
        return {true, 2, true};
    }
    // Commands with no bus call, such as read, end with status 1 while the program runs the
    // keyboard.
    err << "tesselctl: tessel is running and owns the keyboard; '" << command
        << "' cannot be handed to it yet: end tessel first, then run the command again\n";
    return {true, 1, true};
}

} // namespace cli
