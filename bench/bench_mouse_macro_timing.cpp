// Timing error per event of a 200-event macro played through the simulated mouse: when each
// key report reaches the bus against when the recorded pauses say it should. The player keeps
// absolute deadlines; the baseline sleeps each pause after sending, as a relative sleep does.
#include "mouse/app/MacroPlayer.h"
#include "sim/SimBackend.h"
#include "sim/SimMouse.h"

#include <algorithm>
#include <cstdio>
#include <thread>
#include <vector>

using namespace std::chrono;

namespace {

macros::MouseMacro twoHundredEvents() {
    macros::MouseMacro macro{};
    macro.eventCount = 200;
    for (size_t j = 0; j < 200; ++j) {
        macro.code[j] = static_cast<uint8_t>(0x04 + (j / 2) % 20);
        macro.type[j] = j % 2 == 0 ? 1 : 2;
        macro.pause[j] = static_cast<uint16_t>(15 + j % 4);
    }
    return macro;
}

// Error of each event against the schedule that starts at the first event.
std::vector<double> errors(const std::vector<sim::LoggedReport>& log,
                           const macros::MouseMacro& macro) {
    std::vector<platform::Clock::TimePoint> times;
    for (const auto& report : log)
        if (report.kind == sim::LoggedReport::Kind::SetFeature && report.bytes[1] == 0x15)
            times.push_back(report.time);
    std::vector<double> result;
    platform::Clock::Duration scheduled{};
    for (size_t j = 0; j < 200 && j < times.size(); ++j) {
        result.push_back(std::abs(duration<double, std::micro>(times[j] - times[0] - scheduled).count()));
        scheduled += mouse::eventPause(macro, static_cast<int>(j));
    }
    std::sort(result.begin(), result.end());
    return result;
}

void print(const char* name, const std::vector<double>& sorted) {
    std::printf("%s: median %.0f us, p99 %.0f us, last event %.0f us off\n", name,
                sorted[sorted.size() / 2], sorted[sorted.size() * 99 / 100], sorted.back());
}

} // namespace

int main() {
    sim::SimBackend backend;
    backend.addDevice(std::make_shared<sim::SimMouse>(sim::SimMouse::Options{}));
    mouse::MouseLink link(backend);
    link.open();
    mouse::MouseCommands commands(link);
    mouse::PressFlags flags;
    const macros::MouseMacro macro = twoHundredEvents();

    backend.clearLog();
    mouse::MacroPlayer(commands, nullptr, flags, platform::Clock::system()).play(macro, mouse::RepeatRule::Once);
    const auto deadlines = errors(backend.log(), macro);

    backend.clearLog();
    for (int j = 0; j < 200; ++j) {
        commands.sendKeyEvent(macro.code[static_cast<size_t>(j)], macro.type[static_cast<size_t>(j)]);
        std::this_thread::sleep_for(mouse::eventPause(macro, j));
    }
    const auto relative = errors(backend.log(), macro);

    print("absolute deadlines", deadlines);
    print("relative sleeps   ", relative);
    std::printf("ratio of p99 errors relative / absolute: %.1f\n",
                relative[relative.size() * 99 / 100] / std::max(deadlines[deadlines.size() * 99 / 100], 1.0));
    return 0;
}
