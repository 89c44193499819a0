#pragma once

#include <map>
#include <string>
#include <vector>

namespace bridge {

enum class DeviceKind { Keyboard, Mouse };

// Everything the bridge is started with. The device options use the same names as the
// command-line tools' --simulate lists, so one list describes the same simulated device
// in-process and behind the kernel.
struct BridgeOptions {
    DeviceKind kind = DeviceKind::Keyboard;
    // The device's own keys as the command-line tools' --simulate takes them (product=,
    // top=, base=, layout=, identity=, the fault switches; model= ... for the mouse).
    std::map<std::string, std::string> device;
    std::string controlPath; // a FIFO that takes commands, one a line
    std::string readyPath;   // written with the hidraw node paths once they exist
    std::string dumpPath;    // the keyboard's memory is written here when the bridge ends
    bool verbose = false;    // print every report
};

// Parses the command line: device=keyboard|mouse, --simulate=key=value,... lists (split at
// commas), single key=value arguments (kept whole, so a value may hold commas) and the
// --control, --ready, --dump-memory and --verbose switches. The device keys are checked when
// the device is made. False with a message for the user on a bad argument.
bool parseBridgeArguments(const std::vector<std::string>& arguments, BridgeOptions& options,
                          std::string& error);

// The usage text printed by --help and after a bad argument.
std::string bridgeUsage();

} // namespace bridge
