// Button functions into the desktop through uinput against XTest, in one run:
//  1. press-to-event: from the simulated mouse's input report (a model 2 button bound to the
//     mute key) to the moment the first key event has been handed over (the uinput write has
//     returned, or XTest's request has been flushed to the X server), median and p99;
//  2. the timing error of each event of a 200-event macro played on absolute deadlines.
// The recording desktop (no system call at all) is the floor both are set against.
// uinput is the real /dev/uinput when it can be written; otherwise each event group is
// written to a pipe as struct input_event records, the same system calls without the
// kernel's input core, and the output says so. XTest needs $DISPLAY and is skipped without.
#include "mouse/app/ActionWorker.h"
#include "mouse/app/InputReader.h"
#include "mouse/app/MacroPlayer.h"
#include "mouse/app/SoftwareMacroPlayer.h"
#include "platform/input/FakeInput.h"
#include "platform/input/InputChoice.h"
#include "platform/input/UinputInput.h"
#include "platform/input/X11Input.h"
#include "sim/SimBackend.h"
#include "sim/SimMouse.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fcntl.h>
#include <linux/input.h>
#include <mutex>
#include <thread>
#include <utility>
#include <unistd.h>
#include <vector>

using namespace std::chrono;
using TimePoint = platform::Clock::TimePoint;

namespace {

// Stands in for /dev/uinput where the host has none: one write(2) per event.
class PipeSink final : public input::EventSink {
public:
    PipeSink() {
        if (pipe2(m_fds, O_CLOEXEC | O_NONBLOCK) != 0)
            m_fds[0] = m_fds[1] = -1;
    }
    ~PipeSink() override {
        for (int fd : m_fds)
            if (fd >= 0)
                close(fd);
    }
    bool write(uint16_t type, uint16_t code, int32_t value) override {
        input_event event{};
        event.type = type;
        event.code = code;
        event.value = value;
        if (::write(m_fds[1], &event, sizeof event) != static_cast<ssize_t>(sizeof event)) {
            drain(); // full: empty it the way a reading compositor would, and try once more
            return ::write(m_fds[1], &event, sizeof event) == static_cast<ssize_t>(sizeof event);
        }
        return true;
    }
    void drain() {
        char buffer[4096];
        while (read(m_fds[0], buffer, sizeof buffer) > 0) {
        }
    }

private:
    int m_fds[2] = {-1, -1};
};

// Notes when each key call has returned, that is when the event has left the program.
class TimingSynthesizer final : public input::InputSynthesizer {
public:
    explicit TimingSynthesizer(input::InputSynthesizer& inner) : m_inner(inner) {}
    void key(uint8_t usage, bool down) override {
        m_inner.key(usage, down);
        std::lock_guard lock(m_mutex);
        m_times.push_back(platform::Clock::system().now());
    }
    void button(input::MouseButton which, bool down) override { m_inner.button(which, down); }
    bool isButtonDown(input::MouseButton which) override { return m_inner.isButtonDown(which); }
    void move(int dx, int dy) override { m_inner.move(dx, dy); }
    std::vector<TimePoint> takeTimes() {
        std::lock_guard lock(m_mutex);
        return std::exchange(m_times, {});
    }
    size_t count() {
        std::lock_guard lock(m_mutex);
        return m_times.size();
    }

private:
    input::InputSynthesizer& m_inner;
    std::mutex m_mutex;
    std::vector<TimePoint> m_times;
};

struct Figures {
    double median = 0;
    double p99 = 0;
};

Figures figures(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return {values[values.size() / 2], values[values.size() * 99 / 100]};
}

struct Rig {
    Rig()
        : mouse(std::make_shared<sim::SimMouse>(sim::SimMouse::Options{})), link(backend),
          commands(link), store("/nonexistent/config.ini", product, 2, true) {
        backend.addDevice(mouse);
        link.open();
        product.buttonCount = 1;
        product.deviceButton[0] = 6;
        store.update([](mouse::MouseProfile& p) { p.buttonCodes[0] = 28; }); // the mute key
    }
    sim::SimBackend backend;
    std::shared_ptr<sim::SimMouse> mouse;
    mouse::MouseLink link;
    mouse::MouseCommands commands;
    mouse::ProductInfo product;
    mouse::ProfileStore store;
};

// Press-to-event through the event-driven reader and action threads of a model 2 mouse.
Figures pressToEvent(Rig& rig, input::InputSynthesizer& desktop, int rounds) {
    TimingSynthesizer timing(desktop);
    mouse::PressFlags flags;
    mouse::ButtonTable buttons;
    mouse::ConstantMacros constants;
    mouse::InputReader reader(rig.link, flags, rig.store, mouse::WorkerKind::Software);
    mouse::ActionWorker action({flags,
                                rig.product,
                                rig.store,
                                buttons,
                                constants,
                                nullptr,
                                rig.commands,
                                &timing,
                                nullptr,
                                platform::Clock::system(),
                                {}},
                               mouse::WorkerKind::Software);
    reader.start();
    action.start();
    std::vector<double> samples;
    for (int i = 0; i < rounds; ++i) {
        timing.takeTimes();
        const TimePoint pressed = platform::Clock::system().now();
        rig.mouse->pressButton(6);
        while (timing.count() < 2) // the mute key goes down and up
            std::this_thread::yield();
        samples.push_back(duration<double, std::micro>(timing.takeTimes()[0] - pressed).count());
        rig.mouse->releaseButton(6);
        std::this_thread::sleep_for(microseconds(3000 + 700 * (i % 3)));
    }
    reader.stop();
    action.stop();
    return figures(samples);
}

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

// Error of each event of the macro against the schedule that starts at its first event.
Figures macroTiming(input::InputSynthesizer& desktop) {
    TimingSynthesizer timing(desktop);
    mouse::PressFlags flags;
    const macros::MouseMacro macro = twoHundredEvents();
    mouse::SoftwareMacroPlayer(timing, flags, platform::Clock::system()).play(macro);
    const std::vector<TimePoint> times = timing.takeTimes();
    std::vector<double> errors;
    platform::Clock::Duration scheduled{};
    for (size_t j = 0; j < 200 && j < times.size(); ++j) {
        errors.push_back(
            std::abs(duration<double, std::micro>(times[j] - times[0] - scheduled).count()));
        scheduled += mouse::eventPause(macro, static_cast<int>(j));
    }
    return figures(errors);
}

void print(const char* what, const char* name, const Figures& f) {
    std::printf("%s, %-6s: median %7.1f us, p99 %7.1f us\n", what, name, f.median, f.p99);
}

} // namespace

int main() {
    constexpr int kRounds = 200;
    std::string problem;
    const bool realUinput = input::probeUinput(problem);
    input::UinputInput uinput(realUinput ? input::uinputDeviceFactory()
                                         : [](std::string&) -> std::unique_ptr<input::EventSink> {
        return std::make_unique<PipeSink>();
    });
    if (!uinput.prepare()) {
        std::printf("cannot make the uinput device: %s\n", uinput.error().c_str());
        return 1;
    }
    std::printf("uinput: %s\n",
                realUinput ? "/dev/uinput" : "a pipe in place of /dev/uinput (this host has none)");
    auto x11 = input::X11Input::open();
    if (!x11.input)
        std::printf("xtest: skipped (%s)\n", x11.error.c_str());
    input::FakeInput floor;

    Rig rig;
    const Figures pressFloor = pressToEvent(rig, floor, kRounds);
    const Figures pressUinput = pressToEvent(rig, uinput, kRounds);
    Figures pressXTest;
    if (x11.input)
        pressXTest = pressToEvent(rig, *x11.input, kRounds);

    const Figures macroFloor = macroTiming(floor);
    const Figures macroUinput = macroTiming(uinput);
    Figures macroXTest;
    if (x11.input)
        macroXTest = macroTiming(*x11.input);

    print("press-to-event", "none", pressFloor);
    print("press-to-event", "uinput", pressUinput);
    if (x11.input)
        print("press-to-event", "xtest", pressXTest);
    print("200-event macro error", "none", macroFloor);
    print("200-event macro error", "uinput", macroUinput);
    if (x11.input)
        print("200-event macro error", "xtest", macroXTest);
    std::printf("ratio press-to-event median uinput / none: %.2f\n",
                pressUinput.median / std::max(pressFloor.median, 0.1));
    if (x11.input) {
        std::printf("ratio press-to-event median uinput / xtest: %.2f\n",
                    pressUinput.median / std::max(pressXTest.median, 0.1));
        std::printf("ratio press-to-event p99 uinput / xtest: %.2f\n",
                    pressUinput.p99 / std::max(pressXTest.p99, 0.1));
        std::printf("ratio macro error p99 uinput / xtest: %.2f\n",
                    macroUinput.p99 / std::max(macroXTest.p99, 0.1));
    }
    std::printf("ratio macro error p99 uinput / none: %.2f\n",
                macroUinput.p99 / std::max(macroFloor.p99, 0.1));
    return 0;
}
