/*
 * Builds the texts printed for --help and --version; main prints them before any display is
 * opened, so neither needs Qt.
 */
#include "keyboard/gui/TesselOptions.h"

#include "keyboard/gui/ProductInfo.h"

namespace tessel {

std::string usageText() {
    // Ends in a newline because main writes it as it is, on stdout for --help and after the error
    // line on stderr for bad arguments.
    return "Usage: tessel [OPTION]...\n"
           "Configures the keyboard: key assignments, macros, lighting and profiles.\n"
           "\n"
           "  --simulate[=KEY=VALUE,...]  run against the built-in simulated keyboard; keys:\n"
           "                              product=0x2350|0x2130, top=N, base=N,\n"
           "                              layout=one-node|two-nodes\n"
           "  --dir FOLDER                program folder (default: the folder of tessel)\n"
           "  --trace FILE                write every report exchanged with the keyboard\n"
           "  --minimized                 start in the notification area (as at login)\n"
           "  --help                      show this help and end\n"
           "  --version                   show the version and end\n";
}

// Also ends in a newline, since main writes it with fputs unchanged; the product title is the one
// from ProductInfo.h.
std::string versionText() { return std::string("tessel ") + TC_VERSION + " (" + kProductTitle + ")\n"; }

} // namespace tessel
