// Button functions into the desktop through uinput against XTest, in one run:
//  1. press-to-event: from the simulated mouse's input report (a model 2 button bound to the
//     mute key) to the moment the first key event has been handed over (the uinput write has
//     returned, or XTest's request has been flushed to the X server), median and p99;
//  2. the timing error of each event of a 200-event macro played on absolute deadlines.
// The recording desktop (no system call at all) is the floor both are set against.
// A pipe stands in for /dev/uinput: each event group is written to it as struct input_event
// records, the same system calls without the kernel's input core. Where /dev/uinput can be
// written (the kernel test's machine with TC_KERNEL_TEST_MEASURE=1), the real device is measured
// in the same run against that stand-in, twice: when the write has returned, and when the
// kernel stamped the event that a reader of the device's event node gets (the desktop's view).
// XTest needs $DISPLAY and is skipped without.
#include "mouse/app/ActionWorker.h"
#include "mouse/app/InputReader.h"
#include "mouse/app/MacroPlayer.h"
#include "mouse/app/SoftwareMacroPlayer.h"
#include "mouse/device/DeviceFunctionCodes.h"
#include "platform/input/FakeInput.h"
#include "platform/input/InputChoice.h"
#include "platform/input/UinputInput.h"
#include "platform/input/X11Input.h"
#include "sim/SimBackend.h"
#include "sim/SimMouse.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <linux/input.h>
#include <mutex>
#include <poll.h>
#include <string>
#include <sys/ioctl.h>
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

// Reads the key events of the virtual input device from its event node, as a desktop does,
// and keeps the kernel's time stamp of each (on the monotonic clock, that of Clock::system()).
class EventNodeReader {
public:
    explicit EventNodeReader(const char* deviceName) {
        for (int attempt = 0; attempt < 500 && m_fd < 0; ++attempt) {
            m_fd = openByName(deviceName);
            if (m_fd < 0)
                std::this_thread::sleep_for(milliseconds(10)); // the node comes a moment later
        }
        if (m_fd < 0)
            return;
        int clock = CLOCK_MONOTONIC;
        ioctl(m_fd, EVIOCSCLOCKID, &clock);
        m_thread = std::thread([this] { run(); });
    }
    ~EventNodeReader() {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_fd >= 0)
            close(m_fd);
    }
    EventNodeReader(const EventNodeReader&) = delete;
    EventNodeReader& operator=(const EventNodeReader&) = delete;

    bool open() const { return m_fd >= 0; }
    // The stamps of the key events with VALUE (1 down, 0 up, -1 both) read so far, once at
    // least COUNT of them have come or two seconds have passed.
    std::vector<TimePoint> take(size_t count, int value) {
        const auto deadline = steady_clock::now() + seconds(2);
        for (;;) {
            {
                std::lock_guard lock(m_mutex);
                std::vector<TimePoint> matching;
                for (const auto& [stamp, v] : m_events)
                    if (value < 0 || v == value)
                        matching.push_back(stamp);
                if (matching.size() >= count || steady_clock::now() >= deadline) {
                    m_events.clear();
                    return matching;
                }
            }
            std::this_thread::sleep_for(milliseconds(1));
        }
    }

private:
    static int openByName(const char* deviceName) {
        DIR* folder = opendir("/dev/input");
        if (!folder)
            return -1;
        int found = -1;
        while (dirent* entry = readdir(folder)) {
            if (std::strncmp(entry->d_name, "event", 5) != 0)
                continue;
            const std::string node = std::string("/dev/input/") + entry->d_name;
            const int fd = ::open(node.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            char name[256] = {};
            if (fd >= 0 && ioctl(fd, EVIOCGNAME(sizeof name - 1), name) >= 0 &&
                std::strcmp(name, deviceName) == 0) {
                found = fd;
                break;
            }
            if (fd >= 0)
                close(fd);
        }
        closedir(folder);
        return found;
    }
    void run() {
        pollfd wait{m_fd, POLLIN, 0};
        while (!m_stop) {
            if (poll(&wait, 1, 20) <= 0)
                continue;
            input_event events[64];
            const ssize_t got = read(m_fd, events, sizeof events);
            if (got <= 0)
                continue;
            std::lock_guard lock(m_mutex);
            for (size_t i = 0; i < static_cast<size_t>(got) / sizeof(input_event); ++i)
                if (events[i].type == EV_KEY)
                    m_events.emplace_back(
                        TimePoint(duration_cast<platform::Clock::Duration>(
                            seconds(events[i].input_event_sec) +
                            microseconds(events[i].input_event_usec))),
                        events[i].value);
        }
    }

    int m_fd = -1;
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    std::vector<std::pair<TimePoint, int>> m_events;
    std::thread m_thread;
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

// A model 2 mouse: the one whose button functions the program plays into the desktop. (Another
// model reports a release under the button's own code, which the model 2 reader would take
// for a second press.)
sim::SimMouse::Options model2() {
    sim::SimMouse::Options options;
    options.model = 2;
    return options;
}

struct Rig {
    Rig()
        : mouse(std::make_shared<sim::SimMouse>(model2())), link(backend),
          commands(link), store("/nonexistent/config.ini", product, 2, true) {
        backend.addDevice(mouse);
        link.open();
        product.buttonCount = 1;
        product.deviceButton[0] = 6;
        store.update([](mouse::MouseProfile& p) { p.buttonCodes[0] = 28; }); // the mute key
        // A model 2 mouse reports a button only once it is told that the computer plays its
        // function, as sending the profile does.
        commands.sendButtonFunction(6, mouse::deviceFunctionModel2(28).code);
    }
    sim::SimBackend backend;
    std::shared_ptr<sim::SimMouse> mouse;
    mouse::MouseLink link;
    mouse::MouseCommands commands;
    mouse::ProductInfo product;
    mouse::ProfileStore store;
};

// Press-to-event through the event-driven reader and action threads of a model 2 mouse; with
// the device's event NODE, also to the kernel's stamp of the key going down (readBack).
Figures pressToEvent(Rig& rig, input::InputSynthesizer& desktop, int rounds,
                     EventNodeReader* node = nullptr, Figures* readBack = nullptr) {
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
    std::vector<TimePoint> presses;
    if (node)
        node->take(0, -1);
    for (int i = 0; i < rounds; ++i) {
        timing.takeTimes();
        const TimePoint pressed = platform::Clock::system().now();
        presses.push_back(pressed);
        rig.mouse->pressButton(6);
        while (timing.count() < 2) // the mute key goes down and up
            std::this_thread::yield();
        samples.push_back(duration<double, std::micro>(timing.takeTimes()[0] - pressed).count());
        rig.mouse->releaseButton(6);
        std::this_thread::sleep_for(microseconds(3000 + 700 * (i % 3)));
    }
    reader.stop();
    action.stop();
    if (node && readBack) {
        // Each press with the first key going down after it and before the next press.
        const std::vector<TimePoint> downs = node->take(presses.size(), 1);
        std::vector<double> latencies;
        size_t next = 0;
        for (size_t i = 0; i < presses.size(); ++i) {
            while (next < downs.size() && downs[next] < presses[i])
                ++next;
            if (next < downs.size() && (i + 1 == presses.size() || downs[next] < presses[i + 1]))
                latencies.push_back(duration<double, std::micro>(downs[next] - presses[i]).count());
        }
        if (latencies.size() != presses.size() || downs.size() != presses.size())
            std::printf("read back %zu key presses for %zu presses, %zu of them in time\n",
                        downs.size(), presses.size(), latencies.size());
        if (!latencies.empty())
            *readBack = figures(latencies);
    }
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

// Error of each event of TIMES against the macro's schedule that starts at its first event.
Figures scheduleError(const macros::MouseMacro& macro, const std::vector<TimePoint>& times) {
    std::vector<double> errors;
    platform::Clock::Duration scheduled{};
    for (size_t j = 0; j < 200 && j < times.size(); ++j) {
        errors.push_back(
            std::abs(duration<double, std::micro>(times[j] - times[0] - scheduled).count()));
        scheduled += mouse::eventPause(macro, static_cast<int>(j));
    }
    if (errors.size() < 200)
        std::printf("only %zu of 200 macro events were seen\n", errors.size());
    return errors.empty() ? Figures{} : figures(errors);
}

// The macro's timing error when each event's call returned; with a READER, also as the kernel
// stamped the events that reach a reader of the device (readBack).
Figures macroTiming(input::InputSynthesizer& desktop, EventNodeReader* reader = nullptr,
                    Figures* readBack = nullptr) {
    TimingSynthesizer timing(desktop);
    mouse::PressFlags flags;
    const macros::MouseMacro macro = twoHundredEvents();
    if (reader)
        reader->take(0, -1);
    mouse::SoftwareMacroPlayer(timing, flags, platform::Clock::system()).play(macro);
    if (reader && readBack)
        *readBack = scheduleError(macro, reader->take(200, -1));
    return scheduleError(macro, timing.takeTimes());
}

void print(const char* what, const char* name, const Figures& f) {
    std::printf("%s, %-16s: median %7.1f us, p99 %7.1f us\n", what, name, f.median, f.p99);
}

} // namespace

int main() {
    constexpr int kRounds = 200;
    std::string problem;
    const bool realUinput = input::probeUinput(problem);
    input::UinputInput pipe([](std::string&) -> std::unique_ptr<input::EventSink> {
        return std::make_unique<PipeSink>();
    });
    pipe.prepare();
    std::unique_ptr<input::UinputInput> uinput;
    std::unique_ptr<EventNodeReader> reader;
    if (realUinput) {
        uinput = std::make_unique<input::UinputInput>();
        if (!uinput->prepare()) {
            std::printf("cannot make the uinput device: %s\n", uinput->error().c_str());
            return 1;
        }
        reader = std::make_unique<EventNodeReader>("caliper virtual input");
        if (!reader->open())
            std::printf("uinput: the device's event node cannot be read; no read-back figures\n");
    } else {
        std::printf("uinput: only the pipe that stands in for it (%s)\n", problem.c_str());
    }
    EventNodeReader* readBack = reader && reader->open() ? reader.get() : nullptr;
    auto x11 = input::X11Input::open();
    if (!x11.input)
        std::printf("xtest: skipped (%s)\n", x11.error.c_str());
    input::FakeInput floor;

    Rig rig;
    const Figures pressFloor = pressToEvent(rig, floor, kRounds);
    const Figures pressPipe = pressToEvent(rig, pipe, kRounds);
    Figures pressUinput, pressUinputRead, pressXTest;
    if (uinput)
        pressUinput = pressToEvent(rig, *uinput, kRounds, readBack, &pressUinputRead);
    if (x11.input)
        pressXTest = pressToEvent(rig, *x11.input, kRounds);

    const Figures macroFloor = macroTiming(floor);
    const Figures macroPipe = macroTiming(pipe);
    Figures macroUinput, macroUinputRead, macroXTest;
    if (uinput)
        macroUinput = macroTiming(*uinput, readBack, &macroUinputRead);
    if (x11.input)
        macroXTest = macroTiming(*x11.input);

    const auto ratio = [](double a, double b) { return a / std::max(b, 0.1); };
    print("press-to-event", "none", pressFloor);
    print("press-to-event", "pipe", pressPipe);
    if (uinput) {
        print("press-to-event", "uinput", pressUinput);
        if (readBack)
            print("press-to-event", "uinput read back", pressUinputRead);
    }
    if (x11.input)
        print("press-to-event", "xtest", pressXTest);
    print("200-event macro error", "none", macroFloor);
    print("200-event macro error", "pipe", macroPipe);
    if (uinput) {
        print("200-event macro error", "uinput", macroUinput);
        if (readBack)
            print("200-event macro error", "uinput read back", macroUinputRead);
    }
    if (x11.input)
        print("200-event macro error", "xtest", macroXTest);
    std::printf("ratio press-to-event median pipe / none: %.2f\n",
                ratio(pressPipe.median, pressFloor.median));
    if (uinput) {
        std::printf("ratio press-to-event median uinput / pipe: %.2f, p99 %.2f\n",
                    ratio(pressUinput.median, pressPipe.median), ratio(pressUinput.p99, pressPipe.p99));
        std::printf("ratio macro error median uinput / pipe: %.2f, p99 %.2f\n",
                    ratio(macroUinput.median, macroPipe.median), ratio(macroUinput.p99, macroPipe.p99));
    }
    if (x11.input) {
        std::printf("ratio press-to-event median pipe / xtest: %.2f, p99 %.2f\n",
                    ratio(pressPipe.median, pressXTest.median), ratio(pressPipe.p99, pressXTest.p99));
        std::printf("ratio macro error median pipe / xtest: %.2f, p99 %.2f\n",
                    ratio(macroPipe.median, macroXTest.median), ratio(macroPipe.p99, macroXTest.p99));
    }
    std::printf("ratio macro error p99 pipe / none: %.2f\n", ratio(macroPipe.p99, macroFloor.p99));
    return 0;
}
