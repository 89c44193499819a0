/*
 * Runs serve: starts a session with its workers, sleeps until SIGINT or SIGTERM arrives or the
 * mouse is reported gone, then shuts down in a fixed order. Three sources feed one StopReason: the
 * session's gone callback, the hotplug monitor's Removed result and a thread that sigwaits for the
 * signals.
 */
#include "mouse/cli/MouseCliContext.h"

#include <condition_variable>
#include <csignal>
#include <mutex>
#include <pthread.h>
#include <thread>

namespace mousecli {
namespace {

// Ends serve: an interrupt or terminate signal, or the mouse going away.
struct StopReason {
    std::mutex mutex;
    std::condition_variable changed;
    bool signalled = false;
    bool removed = false;
    // Takes one of the two flags by reference. Setting it and notifying under the mutex means the
    // main thread, which checks both flags under that mutex, cannot miss the change.
    void set(bool& which) {
        std::lock_guard lock(mutex);
        which = true;
        changed.notify_all();
    }
};

} // namespace

int runServe(CliContext& context, const std::vector<std::string>& args) {
    if (!args.empty()) {
        *context.err << "caliperctl: serve takes no arguments\n";
        return 2;
    }
    // The signals are taken by one waiting thread only; every other thread keeps them blocked.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // Blocked before the session starts, so any worker thread it creates inherits the mask and the
    // signals reach only the sigwait below.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    StopReason reason;
    mouse::MouseSession session(context.setup(true));
    session.setGoneCallback([&] { reason.set(reason.removed); });
    const mouse::StartResult started = session.start();
    if (!started.ok) {
        *context.err << "caliperctl: " << started.error << "\n";
        return 1;
    }
    auto monitor = context.backend->watch([&](const hid::HotplugEvent& event) {
        if (session.handleDeviceChange(event) == mouse::MouseLink::ChangeResult::Removed)
            reason.set(reason.removed);
    });
    std::thread waiter([&] {
        int received = 0;
        sigwait(&signals, &received);
        reason.set(reason.signalled);
    });
    *context.out << "serving profile " << session.store().currentNumber() << " (model "
                 << session.link().model() << "); stop with Ctrl+C\n";
    context.out->flush();
    {
        std::unique_lock lock(reason.mutex);
        reason.changed.wait(lock, [&] { return reason.signalled || reason.removed; });
    }
    if (!reason.signalled)
        kill(getpid(), SIGTERM); // lets the waiting thread end
    // Join the waiter, then stop the hotplug monitor, whose callback touches session and reason,
    // and only then run the session's exit sequence.
    waiter.join();
    monitor.reset();
    session.exitSequence();
    *context.out << (reason.removed ? "the mouse was removed; " : "") << "stopped\n";
    return 0;
}

} // namespace mousecli
