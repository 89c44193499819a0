// While caliper runs it owns the mouse and the settings: the commands that touch either go to
// it over the session bus and it carries them out as if the user had clicked them.
#include "mouse/cli/MouseCliContext.h"
#include "platform/bus/ProgramForward.h"

#include <set>

namespace mousecli {

namespace {

const platform::ProgramAddress kCaliper{"org.caliper.Mouse1", "/org/caliper/Mouse1", "org.caliper.Mouse1"};

// Commands that neither open the mouse nor touch the settings run here as always: devices
// only lists the nodes, it opens none of them.
const std::set<std::string> kLocalCommands = {"doctor", "devices"};

const platform::ForwardNames kNames{"caliperctl", "caliper", "mouse"};

int print(const platform::ProgramReply& reply, std::ostream& out, std::ostream& err) {
    return platform::printReply(reply, kNames, out, err);
}

int forwardProfile(platform::ProgramBus& bus, const std::vector<std::string>& args, std::ostream& out,
                   std::ostream& err) {
    const std::string verb = args.empty() ? std::string() : args[0];
    long number = 0;
    if (verb == "switch" && args.size() == 2 && parseNumber(args[1], number))
        return print(bus.call("SwitchProfile", {static_cast<int32_t>(number)}), out, err);
    if (verb == "save" && args.size() == 1)
        return print(bus.call("SaveProfile"), out, err);
    if (verb == "discard" && args.size() == 1)
        return print(bus.call("DiscardProfile"), out, err);
    if (verb == "reset" && args.size() == 1)
        return print(bus.call("ResetProfile"), out, err);
    // The program resolves no path against its own working folder: the tool sends it whole.
    if (verb == "import" && args.size() == 2)
        return print(bus.call("ImportProfile", {platform::absoluteFile(args[1])}), out, err);
    if (verb == "export" && args.size() == 2)
        return print(bus.call("ExportProfile", {platform::absoluteFile(args[1])}), out, err);
    err << "caliperctl: usage: profile switch N|save|discard|reset|export FILE|import FILE\n";
    return 2;
}

int forwardApply(platform::ProgramBus& bus, const std::vector<std::string>& args, std::ostream& out,
                 std::ostream& err) {
    long profile = 0;
    if (!args.empty() &&
        (args.size() != 2 || args[0] != "--profile" || !parseNumber(args[1], profile))) {
        err << "caliperctl: usage: apply [--profile N]\n";
        return 2;
    }
    if (profile != 0) {
        const platform::ProgramReply switched = bus.call("SwitchProfile", {static_cast<int32_t>(profile)});
        if (!switched.reached || switched.status != 0)
            return print(switched, out, err);
    }
    return print(bus.call("Apply"), out, err);
}

} // namespace

ForwardOutcome forwardToProgram(const std::vector<std::string>& rest, const ForwardFrom& from, std::ostream& out,
                                std::ostream& err) {
    const auto link = std::make_shared<platform::ProgramBus>(kCaliper);
    platform::ProgramBus& bus = *link;
    const platform::ForwardDecision decision =
        platform::decideForwarding(bus, kNames, kLocalCommands, rest, from, err);
    if (decision.gate != platform::ForwardGate::Forward)
        return platform::outcomeOf(decision, link);
    const std::string& command = rest.front();
    const std::vector<std::string> args(rest.begin() + 1, rest.end());
    if (command == "apply")
        return {true, forwardApply(bus, args, out, err), true};
    if (command == "profile")
        return {true, forwardProfile(bus, args, out, err), true};
    if (command == "assign") {
        long button = 0, code = 0;
        const bool confirmed = args.size() == 3 && args[2] == "--yes";
        if ((args.size() == 2 || confirmed) && parseNumber(args[0], button) && parseNumber(args[1], code) &&
            code >= 0)
            return {true,
                    print(bus.call("AssignButton", {static_cast<int32_t>(button), static_cast<int32_t>(code), confirmed}),
                          out, err),
                    true};
        err << "caliperctl: usage: assign BUTTON CODE [--yes]\n";
        return {true, 2, true};
    }
    if (command == "macro") {
        // The window shows the macro folder on its macro page and plays its macros: it
        // changes the folder itself.
        const platform::ProgramReply reply = bus.callCommandLine("MacroCommand", platform::macroCommandArguments(args));
        return {true, platform::printCommandLineReply(reply, kNames, out, err), true};
    }
    if (command == "serve") {
        // serve does what the running program does all along: carry out the functions of the
        // buttons pressed. A second server would carry out every press twice.
        err << "caliperctl: caliper is running and already carries out the mouse's button functions; "
               "serve is for a session without it\n";
        return {true, 1, true};
    }
    if (command == "press") {
        // press plays a button on the tool's own simulated mouse with the program's settings;
        // its start sends the profile and writes that into the settings file beside the
        // running program, which keeps them in memory and would write over it.
        err << "caliperctl: caliper is running on these settings; press a button of the mouse it "
               "serves, or run press with --dir on another folder\n";
        return {true, 1, true};
    }
    err << "caliperctl: caliper is running and owns the mouse; '" << command
        << "' cannot be handed to it yet: end caliper first, then run the command again\n";
    return {true, 1, true};
}

} // namespace mousecli
