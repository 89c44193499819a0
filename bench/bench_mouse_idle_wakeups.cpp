// Wake-ups per second of an idle program with the mouse open and its worker threads running,
// against two threads that poll every 2 ms, counted from the kernel's context switches.
#include "mouse/app/ActionWorker.h"
#include "mouse/app/InputReader.h"
#include "sim/SimBackend.h"
#include "sim/SimMouse.h"

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace {

// Voluntary and involuntary context switches of every thread of this process.
long contextSwitches() {
    // The sum runs over every entry of /proc/self/task, so the threads started by the reader and
    // action workers are counted along with the main thread.
    long total = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream status(task.path() / "status");
        std::string key;
        long value = 0;
        // The status file is read word by word; when a word is one of the two counter keys, the
        // next word is its count, so both counts of each thread are added. A thread that ended
        // between the listing and the open gives a failed stream, ends this loop at once and adds
        // nothing.
        while (status >> key) {
            if (key == "voluntary_ctxt_switches:" || key == "nonvoluntary_ctxt_switches:") {
                status >> value;
                total += value;
            }
        }
    }
    return total;
}

double perSecondOver(std::chrono::milliseconds span) {
    const long before = contextSwitches();
    std::this_thread::sleep_for(span);
    // One switch is taken off the difference, the one the measuring thread's own sleep makes.
    // Example: 301 switches over 3000 ms gives 300 * 1000 / 3000 = 100 per second.
    return (contextSwitches() - before - 1) * 1000.0 / static_cast<double>(span.count());
}

} // namespace

int main() {
    sim::SimBackend backend;
    backend.addDevice(std::make_shared<sim::SimMouse>(sim::SimMouse::Options{}));
    mouse::MouseLink link(backend);
    link.open();
    mouse::MouseCommands commands(link);
    mouse::ProductInfo product;
    product.buttonCount = 1;
    mouse::ProfileStore store("/nonexistent/config.ini", product, 0, true);
    mouse::ButtonTable buttons;
    mouse::ConstantMacros constants;
    mouse::PressFlags flags;
    // Both runs count over the same 3 s span, so their rates compare directly.
    const auto span = std::chrono::milliseconds(3000);

    double idle = 0;
    {
        mouse::InputReader reader(link, flags, store, mouse::WorkerKind::DeviceKeyed);
        mouse::ActionWorker action({flags, product, store, buttons, constants, nullptr, commands,
                                    nullptr, nullptr, platform::Clock::system(), {}},
                                   mouse::WorkerKind::DeviceKeyed);
        reader.start();
        action.start();
        // The 100 ms pause lets both workers start and settle into waiting, so their start-up
        // switches stay out of the count.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        idle = perSecondOver(span);
        // Both workers are stopped before the block closes, so none of their threads are left to
        // be counted during the polling run.
        reader.stop();
        action.stop();
    }
    double polling = 0;
    {
        std::atomic<bool> stop{false};
        auto poll = [&] {
            uint8_t report[64];
            while (!stop) {
                // Each thread wakes every 2 ms whether a report is there or not, about 500
                // wake-ups per second per thread and about 1000 for the pair.
                link.readInput(report, sizeof report, 0);
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        };
        std::thread first(poll), second(poll);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        polling = perSecondOver(span);
        // Each loop sees the atomic flag after at most one more 2 ms sleep, so both joins return
        // shortly.
        stop = true;
        first.join();
        second.join();
    }
    std::printf("idle wake-ups per second, event-driven workers: %.1f\n", idle);
    std::printf("idle wake-ups per second, 2 ms polling workers: %.1f\n", polling);
    // The 0.1 floor keeps the ratio finite when the idle run counts no wake-ups or comes out
    // negative after the minus one; idle 0 and polling 1000 prints 10000.
    std::printf("ratio polling / event-driven: %.0f\n", polling / std::max(idle, 0.1));
    return 0;
}
