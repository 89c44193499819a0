// tc-hid-watch: the kernel test's view of HID nodes through the programs' real backend.
//   tc-hid-watch                 prints every arrival and removal that the backend's hot-plug
//                                monitor reports, one line each, until SIGTERM or SIGINT
//   tc-hid-watch --usable NODE…  waits, up to ten seconds, until the backend's search lists
//                                every NODE with its identifiers and each opens for reading
//                                and writing; exit status 0 when they did, 1 when not
#include "platform/hid/Hid.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// Why NODE is not usable yet, or "" when it is.
std::string problemWith(hid::Backend& backend, const std::vector<hid::DeviceInfo>& listed,
                        const std::string& node) {
    bool found = false;
    for (const hid::DeviceInfo& info : listed)
        if (info.path == node) {
            found = true;
            if (info.vendorId == 0 || info.collections.empty())
                return "listed without identifiers or collections";
        }
    if (!found)
        return "not listed";
    const hid::OpenResult opened = backend.open(node, hid::Access::ReadWrite);
    return opened.device ? std::string() : opened.message;
}

int waitUsable(const std::vector<std::string>& nodes) {
    auto backend = hid::makeHidrawBackend();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::string problem;
    for (;;) {
        const auto listed = backend->enumerate();
        problem.clear();
        for (const std::string& node : nodes)
            if (std::string why = problemWith(*backend, listed, node); !why.empty()) {
                problem = node + ": " + why;
                break;
            }
        if (problem.empty()) {
            std::printf("usable\n");
            return 0;
        }
        if (std::chrono::steady_clock::now() >= deadline)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::printf("not usable after 10 s: %s\n", problem.c_str());
    return 1;
}

int watch() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    std::mutex printing;
    auto backend = hid::makeHidrawBackend();
    auto monitor = backend->watch([&](const hid::HotplugEvent& event) {
        std::lock_guard lock(printing);
        std::printf("%s %s\n", event.kind == hid::HotplugKind::Arrival ? "arrival" : "removal",
                    event.path.c_str());
        std::fflush(stdout);
    });
    {
        std::lock_guard lock(printing);
        std::printf("watching\n");
        std::fflush(stdout);
    }
    int received = 0;
    sigwait(&signals, &received);
    monitor.reset();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--usable") == 0)
        return waitUsable({argv + 2, argv + argc});
    return watch();
}
