/*
 * Builds and drives per-test copies of the two tools' program folders. The constructor lays out a
 * fresh copy from the built folder, and commandLine and run point the tool's program at that copy
 * with --dir. section reads one block of the copy's config.ini, as view in the kill sweep compares
 * it. longSweep reads the sweep switch from the environment, and runParallel spreads numbered jobs
 * over a fixed number of threads.
 */
#include "ToolFolders.h"

#include <atomic>
#include <cstdlib>
#include <thread>

namespace faults {

namespace fs = std::filesystem;

ProgramCopy::ProgramCopy(Tool kind, const fs::path& where) : tool(kind), folder(where) {
    // Removes an earlier copy first, so files from it cannot remain.
    fs::remove_all(folder);
    if (kind == Tool::Keyboard) {
        // The English folder only (VER_SEL=1): the parts the tool reads.
        toolrun::copyParts(TC_KEYBOARD_DIR, folder, {"config", "1/skins/1_INI_EN"});
    } else {
        // Both language folders are copied for the mouse tool.
        toolrun::copyParts(TC_MOUSE_DIR, folder, {"config.ini", "constMacro.dat", "skins/INI_EN", "skins/INI_CN"});
    }
}

std::string ProgramCopy::commandLine(const std::string& arguments) const {
    const std::string program = tool == Tool::Keyboard
                                    ? std::string(TC_KEYBOARD_DIR) + "/tesselctl"
                                    : std::string(TC_MOUSE_DIR) + "/caliperctl";
    // The arguments are appended as they are, after the quoted program and folder.
    return toolrun::quoted(program) + " --dir " + toolrun::quoted(folder.string()) + " " + arguments;
}

toolrun::Run ProgramCopy::run(const std::string& arguments) const {
    // Reading from /dev/null makes a prompt see end of input instead of waiting on the test.
    return toolrun::run(commandLine(arguments) + " </dev/null");
}

std::string ProgramCopy::section(const std::string& name) const {
    const std::string text = toolrun::readText(config());
    // The result runs from the "[name]" header up to, not including, the newline before the next
    // line starting with '['; a last section runs to the end of the file.
    const size_t start = text.find("[" + name + "]");
    if (start == std::string::npos)
        return {};
    const size_t end = text.find("\n[", start);
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

bool longSweep() {
    const char* value = std::getenv("TC_FAULT_SWEEP");
    // Only the exact value "long" turns the long sweep on.
    return value && std::string(value) == "long";
}

void runParallel(size_t count, size_t parallel, const std::function<void(size_t)>& job) {
    // Workers share next and take indexes from it until it passes count; with count 0 each worker
    // stops at once.
    std::atomic<size_t> next{0};
    std::vector<std::thread> workers;
    for (size_t w = 0; w < parallel; ++w)
        workers.emplace_back([&] {
            // next++ is an atomic increment, so each index goes to exactly one worker.
            for (size_t i = next++; i < count; i = next++)
                job(i);
        });
    // Joining before returning keeps next and job, captured by reference, alive while workers use
    // them.
    for (std::thread& worker : workers)
        worker.join();
}

} // namespace faults
