// tc-hid-watch: prints every arrival and removal of a HID node that the real backend's
// hot-plug monitor reports, one line each, until SIGTERM or SIGINT. The kernel test runs it
// to see the programs' libudev monitor at work.
#include "platform/hid/Hid.h"

#include <csignal>
#include <cstdio>
#include <mutex>

int main() {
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
