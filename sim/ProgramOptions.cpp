/*
 * Turns the window programs' argument list into a ProgramOptions in one left-to-right pass. Flags
 * set booleans, and --dir, --trace and --input take a value through takeValue, which moves the
 * shared index when the value is the next argument. The first problem leaves its message in error
 * and stops the walk, so later arguments are never examined.
 */
#include "sim/ProgramOptions.h"

#include "sim/SimOptions.h"

namespace sim {

namespace {

// Accepts "--dir=x" in place or "--dir x" by incrementing i, so the loop's ++i skips x; a bare
// flag as the last argument sets error and returns false.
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

ProgramOptions ProgramOptions::parse(const std::vector<std::string>& arguments) {
    ProgramOptions options;
    for (size_t i = 0; i < arguments.size() && options.error.empty(); ++i) {
        const std::string& argument = arguments[i];
        std::string value;
        if (argument == "--help" || argument == "-h") {
            options.help = true;
        } else if (argument == "--version") {
            options.version = true;
        } else if (argument == "--minimized") {
            options.minimized = true;
        } else if (argument == "--simulate") {
            options.simulate = true;
        } else if (argument.rfind("--simulate=", 0) == 0) {
            options.simulate = true;
            // substr(11) drops the eleven characters of "--simulate=", so "--simulate=a=1" hands
            // "a=1" to parseOptionList.
            sim::parseOptionList(argument.substr(11), options.simOptions, options.error);
        } else if (argument == "--dir" || argument.rfind("--dir=", 0) == 0) {
            if (takeValue(arguments, i, "--dir", value, options.error))
                options.programDir = value;
        } else if (argument == "--trace" || argument.rfind("--trace=", 0) == 0) {
            if (takeValue(arguments, i, "--trace", value, options.error))
                options.traceFile = value;
        } else if (argument == "--input" || argument.rfind("--input=", 0) == 0) {
            takeValue(arguments, i, "--input", options.input, options.error);
        } else {
            options.error = "unknown argument: " + argument;
        }
    }
    return options;
}

} // namespace sim
