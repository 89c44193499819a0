/*
 * Parses the global options that come before a tool's command, and reads a command argument as a
 * whole number within int range. The parse walks argv from index 1. It stops at the first argument
 * that does not start with "--", or at "--help", and copies that argument and every one after it
 * into rest. The pairing of --take-over with --standalone is checked only after the whole scan.
 */
#include "platform/os/ToolOptions.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>

namespace platform {

bool parseToolOptions(int argc, char** argv, DumpMemoryOption dumpMemory, ToolOptions& options,
                      std::string& error, InputOption input) {
    int i = 1;
    // value shares the loop's index i: it steps i onto the value, so the loop's own ++i then moves
    // past it. "--dir" given as the last argument fails with "--dir needs a value".
    auto value = [&](const std::string& name, std::string& into) {
        if (i + 1 >= argc) {
            error = name + " needs a value";
            return false;
        }
        into = argv[++i];
        return true;
    };
    for (; i < argc; ++i) {
        const std::string arg = argv[i];
        std::string text;
        if (arg == "--dir") {
            if (!value(arg, text))
                return false;
            options.dir = text;
        } else if (arg == "--standalone") {
            options.standalone = true;
        } else if (arg == "--take-over") {
            options.takeOver = true;
        } else if (arg == "--simulate") {
            options.simulate = true;
        } else if (arg.rfind("--simulate=", 0) == 0) {
            options.simulate = true;
            options.simulateText = arg.substr(11);
        } else if (arg == "--trace") {
            if (!value(arg, options.trace))
                return false;
        } else if (arg == "--dump-memory" && dumpMemory == DumpMemoryOption::Accepted) {
            if (!value(arg, options.dumpMemory))
                return false;
        } else if (arg.rfind("--input=", 0) == 0 && input == InputOption::Accepted) {
            options.input = arg.substr(8);
        } else if (arg == "--input" && input == InputOption::Accepted) {
            if (!value(arg, options.input))
                return false;
        } else if (arg.rfind("--", 0) == 0 && arg != "--help") {
            error = "unknown option " + arg;
            return false;
        } else {
            break;
        }
    }
    for (; i < argc; ++i)
        options.rest.emplace_back(argv[i]);
    // Checked after the scan, so the order does not matter: "--take-over --standalone" is
    // accepted.
    if (options.takeOver && !options.standalone) {
        error = "--take-over goes with --standalone";
        return false;
    }
    return true;
}

bool parseNumber(const std::string& text, long& value) {
    // strtoll would skip leading blanks, so they are refused here to keep the whole text the
    // number.
    if (text.empty() || std::isspace(static_cast<unsigned char>(text.front())))
        return false;
    char* end = nullptr;
    errno = 0;
    // Base 0 lets strtoll take a 0x prefix, and a leading 0 is read as octal ("010" gives 8).
    // "4294967298" fits a long long, so errno stays 0 and the INT_MAX test is what refuses it.
    const long long parsed = std::strtoll(text.c_str(), &end, 0);
    if (errno != 0 || !end || *end != '\0' || parsed < INT_MIN || parsed > INT_MAX)
        return false;
    value = static_cast<long>(parsed);
    return true;
}

} // namespace platform
