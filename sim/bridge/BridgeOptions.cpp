/*
 * Parses tc-uhid-bridge's command line into BridgeOptions, left to right, stopping at the first
 * error. Switches that take a value fill the control, ready and dump paths. --simulate= lists and
 * bare KEY=VALUE arguments go through applyPair, which sets the device kind from device= and keeps
 * every other key in options.device for the chosen device's own parser.
 */
#include "sim/bridge/BridgeOptions.h"

#include "sim/SimOptions.h"

namespace bridge {

namespace {

// Only the first '=' splits, so "identity=a=b" stores "a=b". A key without '=' stores "", and a
// later argument overwrites an earlier value of the same key.
bool applyPair(const std::string& pair, BridgeOptions& options, std::string& error) {
    const size_t equals = pair.find('=');
    const std::string key = pair.substr(0, equals);
    const std::string value = equals == std::string::npos ? "" : pair.substr(equals + 1);
    if (key.empty()) {
        error = "empty option name in '" + pair + "'";
        return false;
    }
    // Values are not checked here; the device's own option parser judges them.
    if (key != "device") {
        options.device[key] = value;
        return true;
    }
    if (value == "keyboard")
        options.kind = DeviceKind::Keyboard;
    else if (value == "mouse")
        options.kind = DeviceKind::Mouse;
    else {
        error = "device must be keyboard or mouse, not '" + value + "'";
        return false;
    }
    return true;
}

bool takeValue(const std::vector<std::string>& arguments, size_t& index, std::string& value,
               std::string& error) {
    // The next argument is taken as the value even if it starts with "--", so "--control
    // --verbose" sets controlPath to "--verbose".
    if (index + 1 >= arguments.size()) {
        error = arguments[index] + " needs a value";
        return false;
    }
    value = arguments[++index];
    return true;
}

bool applyList(const std::string& list, BridgeOptions& options, std::string& error) {
    std::map<std::string, std::string> pairs;
    if (!sim::parseOptionList(list, pairs, error))
        return false;
    // Each item is rebuilt as "key=value" so that list items and bare arguments share applyPair.
    // An empty value becomes a bare key, which applyPair stores as "" again.
    for (const auto& [key, value] : pairs)
        if (!applyPair(value.empty() ? key : key + "=" + value, options, error))
            return false;
    return true;
}

} // namespace

bool parseBridgeArguments(const std::vector<std::string>& arguments, BridgeOptions& options,
                          std::string& error) {
    for (size_t index = 0; index < arguments.size(); ++index) {
        const std::string& argument = arguments[index];
        bool ok = true;
        // 11 is the length of "--simulate="; a bare --simulate is accepted and changes nothing.
        if (argument.rfind("--simulate=", 0) == 0)
            ok = applyList(argument.substr(11), options, error);
        else if (argument == "--simulate")
            ok = true;
        else if (argument == "--control")
            ok = takeValue(arguments, index, options.controlPath, error);
        else if (argument == "--ready")
            ok = takeValue(arguments, index, options.readyPath, error);
        else if (argument == "--dump-memory")
            ok = takeValue(arguments, index, options.dumpPath, error);
        else if (argument == "--verbose")
            options.verbose = true;
        else if (argument.rfind("--", 0) == 0) {
            error = "unknown switch " + argument;
            ok = false;
        } else
            ok = applyPair(argument, options, error);
        if (!ok)
            return false;
    }
    return true;
}

std::string bridgeUsage() {
    return "usage: tc-uhid-bridge [device=keyboard|mouse] [--simulate=KEY=VALUE,...] [KEY=VALUE "
           "...]\n"
           "                      [--control FIFO] [--ready FILE] [--dump-memory FILE] "
           "[--verbose]\n"
           "       tc-uhid-bridge --devices   (the device kinds this build can present)\n"
           "Presents a simulated keyboard or mouse to the kernel through /dev/uhid, with the\n"
           "same keys as the tools' --simulate:\n"
           "  keyboard: product=0x2350|0x2130 top=N base=N layout=one-node|two-nodes "
           "identity=TEXT\n"
           "  mouse:    the keys of caliperctl --simulate (model=...)\n"
           "  faults:   silent garbage unplug-after=N\n"
           "A KEY=VALUE argument is taken whole, so its value may hold commas.\n"
           "--ready FILE gets the hidraw node paths, one a line, once the kernel shows them.\n"
           "Control commands (one a line on the FIFO): unplug, plug, input NODE HEX...,\n"
           "press BUTTON, release BUTTON (mouse), dump FILE, quit. SIGTERM and SIGINT end it.\n";
}

} // namespace bridge
