/*
 * Builds the texts printed for --help and --version. Each is a complete block ending in a newline
 * that the caller writes out unchanged.
 */
#include "mouse/gui/CaliperOptions.h"


namespace caliper {

// The help lists the simulated mouse's keys and the two input methods, with uinput as the default
// when /dev/uinput is writable.
std::string usageText() {
    return "Usage: caliper [OPTION]...\n"
           "Configures the mouse: button functions, macros, DPI levels, lighting and profiles.\n"
           "\n"
           "  --simulate[=KEY=VALUE,...]  run against the built-in simulated mouse; keys:\n"
           "                              model=0|1|2, level=N, vendor=N, product=N,\n"
           "                              layout=one-node|two-nodes, feature-length=N,\n"
           "                              silent, garbage, unplug-after=N\n"
           "  --dir FOLDER                program folder (default: the folder of caliper)\n"
           "  --trace FILE                write every report exchanged with the mouse\n"
           "  --minimized                 start in the notification area (as at login)\n"
           "  --input=uinput|xtest        how button functions reach the desktop (default:\n"
           "                              uinput when /dev/uinput can be written, else XTest)\n"
           "  --help                      show this help and end\n"
           "  --version                   show the version and end\n";
}

// TC_VERSION is a macro that must be defined when this file is compiled.
std::string versionText() { return std::string("caliper ") + TC_VERSION + "\n"; }

} // namespace caliper
