// tc-uhid-bridge: presents one of our simulated devices to the kernel through /dev/uhid, so
// the real hidraw code paths of the programs can be run against it (in a test machine
// whose kernel has uhid).

#include "sim/bridge/Bridge.h"
#include "sim/bridge/BridgeOptions.h"
#include "sim/bridge/ControlChannel.h"
#include "sim/bridge/DeviceFactory.h"

#include <csignal>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <poll.h>
#include <sys/signalfd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The time in milliseconds that waitForHidraw gets before a plug counts as failed.
constexpr int kHidrawWaitMs = 5000;

// The node paths, one per line, go to path.tmp first and are then renamed over path, so a reader
// waiting for the ready file finds it either absent or complete.
bool writeReadyFile(const std::string& path, const std::vector<std::string>& nodes) {
    const std::string temporary = path + ".tmp";
    {
        std::ofstream file(temporary, std::ios::trunc);
        for (const auto& node : nodes)
            file << node << '\n';
        if (!file)
            return false;
    }
    return std::rename(temporary.c_str(), path.c_str()) == 0;
}

// Plugs the device in and waits for the kernel to show its hidraw nodes.
bool plugAndAnnounce(bridge::Bridge& bridge, const bridge::BridgeOptions& options,
                     bool denyOthers) {
    std::string error;
    // Plugging comes first, then the wait for hidraw nodes; either failure is printed and ends the
    // plug.
    if (!bridge.plug(error)) {
        std::cerr << "tc-uhid-bridge: " << error << std::endl;
        return false;
    }
    std::vector<std::string> nodes;
    if (!bridge.waitForHidraw(kHidrawWaitMs, nodes)) {
        std::cerr << "tc-uhid-bridge: the kernel made no hidraw node for the device "
                     "(are hid-generic and uhid loaded?)"
                  << std::endl;
        return false;
    }
    for (size_t node = 0; node < nodes.size(); ++node) {
        // A node only root may open, as a missing udev rule leaves it for everyone else.
        if (denyOthers && ::chmod(nodes[node].c_str(), 0600) != 0)
            std::cerr << "tc-uhid-bridge: cannot restrict " << nodes[node] << std::endl;
        std::cout << "bridge: node " << node << " is " << nodes[node]
                  << (denyOthers ? " (root only)" : "") << std::endl;
    }
    // The ready file is written only after every node exists and any chmod has been tried, so a
    // reader that sees it can use the nodes as they will stay.
    if (!options.readyPath.empty() && !writeReadyFile(options.readyPath, nodes)) {
        std::cerr << "tc-uhid-bridge: cannot write " << options.readyPath << std::endl;
        return false;
    }
    return true;
}

// Parses the words from index first onward as hex bytes and appends them. For example, "input 0 01
// ff" gives {0x01, 0xFF}, while "100" (above 0xFF) and "0g" (trailing text) make it false, as does
// an empty list.
bool parseHexBytes(const std::vector<std::string>& words, size_t first,
                   std::vector<uint8_t>& bytes) {
    for (size_t i = first; i < words.size(); ++i) {
        char* end = nullptr;
        const unsigned long value = std::strtoul(words[i].c_str(), &end, 16);
        if (!end || *end || value > 0xFF)
            return false;
        bytes.push_back(static_cast<uint8_t>(value));
    }
    return !bytes.empty();
}

enum class Next { Continue, Quit };

// quit returns before any reply is printed. Every other command prints exactly one "bridge: NAME
// done" or "failed" line, and names the channel does not handle itself go to the device's own
// command handler with the remaining words.
Next runCommand(const std::vector<std::string>& words, bridge::Bridge& bridge,
                bridge::BridgedDevice& device, const bridge::BridgeOptions& options) {
    const std::string& name = words[0];
    std::string error;
    bool ok = true;
    if (name == "quit")
        return Next::Quit;
    if (name == "unplug") {
        bridge.unplug();
    } else if (name == "plug") {
        ok = plugAndAnnounce(bridge, options, device.faults.denyOpen);
        error = "plug failed";
    } else if (name == "input") {
        std::vector<uint8_t> report;
        // At least three words are needed: the command, a node number read with atoi, and one or
        // more bytes.
        ok = words.size() > 2 && parseHexBytes(words, 2, report) &&
             bridge.sendInput(std::atoi(words[1].c_str()), report);
        error = "usage: input NODE HEXBYTE...";
    } else if (name == "dump") {
        ok = words.size() == 2 && device.dump && device.dump(words[1], error);
        if (words.size() != 2)
            error = "usage: dump FILE";
    } else {
        ok = device.command(name, {words.begin() + 1, words.end()}, error);
    }
    std::cout << "bridge: " << name << (ok ? " done" : " failed: " + error) << std::endl;
    return Next::Continue;
}

// The three signals are blocked so they are queued for the signalfd instead of ending the process
// at once. The serving loop then sees them on poll and returns normally, so main still prints its
// counts and writes the dump.
int blockedSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGHUP);
    sigprocmask(SIG_BLOCK, &signals, nullptr);
    return signalfd(-1, &signals, SFD_CLOEXEC | SFD_NONBLOCK);
}

// The poll list is rebuilt on every pass because plug and unplug commands change bridge.nodeFds.
// Slot 0 is the signals, slot 1 the control channel (poll ignores a -1 descriptor), and the nodes
// start at slot 2.
void serveUntilEnd(bridge::Bridge& bridge, bridge::BridgedDevice& device,
                   const bridge::BridgeOptions& options, bridge::ControlChannel* control,
                   int signalFd) {
    for (;;) {
        std::vector<pollfd> polls;
        polls.push_back({signalFd, POLLIN, 0});
        polls.push_back({control ? control->fd() : -1, POLLIN, 0});
        const std::vector<int> nodes = bridge.nodeFds();
        for (int fd : nodes)
            polls.push_back({fd, POLLIN, 0});
        if (::poll(polls.data(), polls.size(), -1) < 0 && errno != EINTR)
            return;
        // Any event on the signalfd ends serving; the pending signal is never read.
        if (polls[0].revents)
            return;
        // In one pass, node events are served before control commands are run.
        for (size_t node = 0; node < nodes.size(); ++node)
            if (polls[node + 2].revents)
                bridge.serve(static_cast<int>(node));
        if (control && polls[1].revents)
            for (const auto& words : control->readCommands())
                if (runCommand(words, bridge, device, options) == Next::Quit)
                    return;
    }
}

} // namespace

// --help and --devices are honoured anywhere on the command line, before parsing, so they work
// even beside arguments that would be rejected. Bad arguments or device keys exit with 2, and a
// failure at run time exits with 1.
int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    for (const auto& argument : arguments) {
        if (argument == "--help" || argument == "-h") {
            std::cout << bridge::bridgeUsage();
            return 0;
        }
        if (argument == "--devices") {
            std::cout << bridge::availableDevices() << std::endl;
            return 0;
        }
    }
    bridge::BridgeOptions options;
    std::string error;
    if (!bridge::parseBridgeArguments(arguments, options, error)) {
        std::cerr << "tc-uhid-bridge: " << error << "\n" << bridge::bridgeUsage();
        return 2;
    }
    bridge::BridgedDevice device;
    if (!bridge::makeDevice(options, device, error)) {
        std::cerr << "tc-uhid-bridge: " << error << std::endl;
        return 2;
    }
    // Signals are blocked before the control channel opens and the device is plugged, so one
    // arriving during the plug waits in the signalfd until serving starts.
    const int signalFd = blockedSignals();
    bridge::ControlChannel control;
    if (!options.controlPath.empty() && !control.open(options.controlPath, error)) {
        std::cerr << "tc-uhid-bridge: " << error << std::endl;
        return 1;
    }
    int status = 0;
    {
        // The Bridge lives only in this block, so it is gone before the dump below is written.
        bridge::Bridge bridge(device.device, device.faults, options.verbose, std::cout);
        if (!plugAndAnnounce(bridge, options, device.faults.denyOpen))
            return 1;
        serveUntilEnd(bridge, device, options, options.controlPath.empty() ? nullptr : &control,
                      signalFd);
        std::cout << "bridge: served " << bridge.reportCount() << " reports since plugged"
                  << std::endl;
        std::cout << "bridge: set-feature sizes: " << bridge.setFeatureSizes() << std::endl;
    }
    // The dump is written only when a path was given and the device offers one; a failed write
    // turns the exit status into 1.
    if (!options.dumpPath.empty() && device.dump && !device.dump(options.dumpPath, error)) {
        std::cerr << "tc-uhid-bridge: " << error << std::endl;
        status = 1;
    }
    std::cout << "bridge: ended" << std::endl;
    return status;
}
