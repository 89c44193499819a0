// Press-to-action latency: from the simulated mouse's input report to the first command the
// program sends back (a consumer key), with the event-driven worker threads against a pair
// of threads that look at the reports and the flag every 2 ms, measured in the same run.
#include "mouse/app/ActionWorker.h"
#include "mouse/app/InputReader.h"
#include "sim/SimBackend.h"
#include "sim/SimMouse.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

using namespace std::chrono;

namespace {

// The store's initializer is given product, so product must stay declared above store to be
// constructed first; the same holds for backend before link and link before commands.
struct Rig {
    Rig() : mouse(std::make_shared<sim::SimMouse>(sim::SimMouse::Options{})), link(backend),
            commands(link), store("/nonexistent/config.ini", product, 0, true) {
        backend.addDevice(mouse);
        link.open();
        product.buttonCount = 1;
        product.deviceButton[0] = 6;
        // Profile button 0 is given code 28 and is mapped to device button 6, the button that
        // measureOnce presses to set off the command it waits for.
        store.update([](mouse::MouseProfile& p) { p.buttonCodes[0] = 28; });
        commands.sendButtonFunction(6, 0);
    }
    // Time from the press to the 0x17 report, read from the bus log.
    double measureOnce() {
        // The log is cleared first so only reports sent after this press are searched; a 0x17
        // report left from an earlier round would otherwise end the wait at once.
        backend.clearLog();
        const auto pressed = platform::Clock::system().now();
        mouse->pressButton(6);
        for (;;) {
            // The whole log is rescanned on each pass, and the first SetFeature whose second byte
            // is 0x17 ends the round; there is no time limit, and the loop yields and rescans
            // until such a report appears.
            for (const auto& report : backend.log())
                if (report.kind == sim::LoggedReport::Kind::SetFeature && report.bytes[1] == 0x17) {
                    // Releasing the button and pausing 5 ms before returning lets the workers
                    // finish this press before the next round presses again.
                    mouse->releaseButton(6);
                    std::this_thread::sleep_for(milliseconds(5));
                    return duration<double, std::micro>(report.time - pressed).count();
                }
            std::this_thread::yield();
        }
    }
    sim::SimBackend backend;
    std::shared_ptr<sim::SimMouse> mouse;
    mouse::MouseLink link;
    mouse::MouseCommands commands;
    mouse::ProductInfo product;
    mouse::ProfileStore store;
};

// The values are taken by copy, so sorting leaves the caller's samples in order; with an even
// count the upper of the two middle values is returned, and the vector must not be empty.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

std::vector<double> measure(Rig& rig, int rounds) {
    std::vector<double> samples;
    for (int i = 0; i < rounds; ++i) {
        samples.push_back(rig.measureOnce());
        // The pause cycles through 0, 700 and 1400 us, so presses land at different points of the
        // 2 ms polling period instead of always at the same phase.
        std::this_thread::sleep_for(microseconds(700 * (i % 3)));
    }
    return samples;
}

} // namespace

int main() {
    constexpr int kRounds = 200;
    Rig rig;
    mouse::PressFlags flags;
    mouse::ButtonTable buttons;
    mouse::ConstantMacros constants;
    double eventDriven = 0;
    {
        mouse::InputReader reader(rig.link, flags, rig.store, mouse::WorkerKind::DeviceKeyed);
        mouse::ActionWorker action({flags, rig.product, rig.store, buttons, constants, nullptr,
                                    rig.commands, nullptr, nullptr, platform::Clock::system(), {}},
                                   mouse::WorkerKind::DeviceKeyed);
        reader.start();
        action.start();
        eventDriven = median(measure(rig, kRounds));
        reader.stop();
        action.stop();
    }
    // Baseline: the reader polls with a 2 ms pause after each look, the action thread looks
    // at the pending flag every 2 ms.
    double polling = 0;
    {
        // A fresh PressFlags keeps any pending state of the event-driven run out of the baseline.
        // The reader and worker below are never started; the two threads call their handlers
        // directly.
        mouse::PressFlags pollFlags;
        mouse::InputReader handler(rig.link, pollFlags, rig.store, mouse::WorkerKind::DeviceKeyed);
        mouse::ActionWorker action({pollFlags, rig.product, rig.store, buttons, constants, nullptr,
                                    rig.commands, nullptr, nullptr, platform::Clock::system(), {}},
                                   mouse::WorkerKind::DeviceKeyed);
        std::atomic<bool> stop{false};
        std::thread reader([&] {
            uint8_t report[64];
            while (!stop) {
                const int count = rig.link.readInput(report, sizeof report, 0);
                // Only a read that returned data is handed to handleReport; a count of zero or
                // less is skipped.
                if (count > 0)
                    handler.handleReport(report, count);
                std::this_thread::sleep_for(milliseconds(2));
            }
        });
        std::thread actor([&] {
            while (!stop) {
                // A press can wait up to 2 ms here, on top of up to 2 ms in the reader thread.
                if (pollFlags.pending)
                    action.handlePendingPress();
                std::this_thread::sleep_for(milliseconds(2));
            }
        });
        polling = median(measure(rig, kRounds));
        stop = true;
        reader.join();
        actor.join();
    }
    std::printf("press-to-action median, event-driven: %.1f us\n", eventDriven);
    std::printf("press-to-action median, 2 ms polling: %.1f us\n", polling);
    std::printf("ratio polling / event-driven: %.1f\n", polling / eventDriven);
    return 0;
}
