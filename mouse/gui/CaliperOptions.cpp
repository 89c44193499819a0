#include "mouse/gui/CaliperOptions.h"

#include "sim/SimOptions.h"

namespace caliper {

namespace {

bool takeValue(const std::vector<std::string>& arguments, size_t& i, const std::string& name,
               std::string& value, std::string& error) {
    const std::string& argument = arguments[i];
    if (argument.rfind(name + "=", 0) == 0) {
        value = argument.substr(name.size() + 1);
        return true;
    }
    if (i + 1 >= arguments.size()) {
        error = name + " needs a value";
        return false;
    }
    value = arguments[++i];
    return true;
}

} // namespace

CaliperOptions CaliperOptions::parse(const std::vector<std::string>& arguments) {
    CaliperOptions options;
    for (size_t i = 0; i < arguments.size() && options.error.empty(); ++i) {
        const std::string& argument = arguments[i];
        std::string value;
        if (argument == "--help" || argument == "-h") {
            options.help = true;
        } else if (argument == "--version") {
            options.version = true;
        } else if (argument == "--simulate") {
            options.simulate = true;
        } else if (argument.rfind("--simulate=", 0) == 0) {
            options.simulate = true;
            sim::parseOptionList(argument.substr(11), options.simOptions, options.error);
        } else if (argument == "--dir" || argument.rfind("--dir=", 0) == 0) {
            if (takeValue(arguments, i, "--dir", value, options.error))
                options.programDir = value;
        } else if (argument == "--trace" || argument.rfind("--trace=", 0) == 0) {
            if (takeValue(arguments, i, "--trace", value, options.error))
                options.traceFile = value;
        } else {
            options.error = "unknown argument: " + argument;
        }
    }
    return options;
}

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
           "  --help                      show this help and end\n"
           "  --version                   show the version and end\n";
}

std::string versionText() { return std::string("caliper ") + TC_VERSION + "\n"; }

} // namespace caliper
