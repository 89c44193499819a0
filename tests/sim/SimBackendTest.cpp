/*
 * Drives the simulated HID backend through one simulated keyboard. Fault switches decide whether a
 * command node answers and with what, a report count unplugs the device and tells the hotplug
 * monitor, and input reads block until a time-out, an interrupt or a removal. The keyboard refuses
 * writes to its identity and above its memory top, and the text options are checked one at a time.
 */
#include "sim/SimBackend.h"
#include "sim/SimKeyboard.h"
#include "sim/SimOptions.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

using Layout = sim::SimKeyboard::NodeLayout;

// Holds one keyboard added to the backend with the given faults; index names that device in
// nodePath, faults, plug and unplug calls.
struct Bus {
    platform::FakeClock clock;
    // Declared after clock, so the clock is built first and destroyed last.
    sim::SimBackend backend{clock};
    std::shared_ptr<sim::SimKeyboard> keyboard;
    int index = 0;

    explicit Bus(sim::Faults faults = {}, sim::SimKeyboard::Options options = {}) {
        keyboard = std::make_shared<sim::SimKeyboard>(options);
        index = backend.addDevice(keyboard, faults);
    }
    std::unique_ptr<hid::Device> openCommandNode() {
        // Node 1 is the command node, opened for writing; node 0 is read from in the input test.
        return backend.open(backend.nodePath(index, 1), hid::Access::Write).device;
    }
};

// A read request asks for one byte; the next get-feature answers it in byte 1.
std::vector<uint8_t> readRequestAt(int address) {
    std::vector<uint8_t> frame(33, 0);
    frame[0] = 0x07;
    frame[1] = 0x18;
    frame[2] = 0x05;
    // The address goes in little-endian order: 0x0100 puts 0x00 in byte 4 and 0x01 in byte 5.
    frame[4] = static_cast<uint8_t>(address & 0xFF);
    frame[5] = static_cast<uint8_t>(address >> 8);
    return frame;
}

TEST(SimBackend, FaultSwitchesChangeTheAnswers) {
    struct Case {
        const char* name;
        sim::Faults faults;
        bool answered;
    };
    for (const Case& c : {Case{"healthy", {}, true}, Case{"silent", {.silent = true}, false},
                          Case{"garbage", {.garbage = true}, true}}) {
        Bus bus(c.faults);
        bus.keyboard->pokeMemory(0x0100, {0xAB});
        auto node = bus.openCommandNode();
        ASSERT_TRUE(node) << c.name;
        auto frame = readRequestAt(0x0100);
        EXPECT_TRUE(node->setFeature(frame.data(), frame.size())) << c.name;
        std::vector<uint8_t> answer(33, 0);
        // The answer buffer starts with the same first byte as the request.
        answer[0] = 0x07;
        EXPECT_EQ(node->getFeature(answer.data(), answer.size()), c.answered) << c.name;
        // Only the healthy case checks the byte it read; garbage must answer, whatever it holds.
        if (std::string(c.name) == "healthy") {
            EXPECT_EQ(answer[1], 0xAB);
        }
    }
}

TEST(SimBackend, UnplugAfterReportsFailsEveryLaterCallAndTellsTheMonitor) {
    // The device goes away once it has taken two reports.
    Bus bus({.unplugAfterReports = 2});
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<hid::HotplugEvent> events;
    auto monitor = bus.backend.watch([&](const hid::HotplugEvent& event) {
        std::lock_guard lock(mutex);
        events.push_back(event);
        changed.notify_all();
    });
    auto node = bus.openCommandNode();
    auto frame = readRequestAt(0);
    EXPECT_TRUE(node->setFeature(frame.data(), frame.size()));
    EXPECT_TRUE(node->setFeature(frame.data(), frame.size())); // the second report pulls the plug
    EXPECT_FALSE(node->setFeature(frame.data(), frame.size()));
    // The unplugged keyboard is no longer listed.
    EXPECT_TRUE(bus.backend.enumerate().empty());
    std::unique_lock lock(mutex);
    // Waits up to five seconds for two events, of which only the first is checked to be a removal.
    ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(5), [&] { return events.size() == 2; }));
    EXPECT_EQ(events[0].kind, hid::HotplugKind::Removal);
    lock.unlock();

    // Plugged in again, the old handle stays dead and a new one works.
    bus.backend.faults(bus.index).unplugAfterReports = -1;
    bus.backend.plug(bus.index);
    EXPECT_FALSE(node->setFeature(frame.data(), frame.size()));
    EXPECT_TRUE(bus.openCommandNode()->setFeature(frame.data(), frame.size()));
}

TEST(SimBackend, InputReadWaitsForInterruptOrRemoval) {
    Bus bus;
    auto readNode = bus.backend.open(bus.backend.nodePath(bus.index, 0), hid::Access::Read).device;
    ASSERT_TRUE(readNode);
    uint8_t buffer[9];
    // With a 10 ms time-out and no input, the read returns 0.
    EXPECT_EQ(readNode->readInput(buffer, sizeof(buffer), 10), 0); // time-out

    std::thread interrupter([&] { readNode->interrupt(); });
    // A wait with no time-out (-1) ends with 0 when another thread interrupts it, and with -1
    // below when the device is unplugged.
    EXPECT_EQ(readNode->readInput(buffer, sizeof(buffer), -1), 0);
    interrupter.join();

    std::thread unplugger([&] { bus.backend.unplug(bus.index); });
    EXPECT_EQ(readNode->readInput(buffer, sizeof(buffer), -1), -1);
    unplugger.join();
}

TEST(SimKeyboard, IdentityAndMissingMemoryCannotBeWritten) {
    // A memory top of 511 makes address 600 lie outside the memory.
    Bus bus({}, {.productId = 0x2350, .memoryTop = 511, .identity = "ID"});
    auto node = bus.openCommandNode();
    auto send = [&](std::vector<uint8_t> frame) {
        frame.resize(33, 0);
        node->setFeature(frame.data(), frame.size());
    };
    // For each address, a write of 0x5A followed by a second command frame.
    for (int address : {448, 600, 100}) { // identity, above the top, ordinary memory
        send({0x07, 0x18, 0x03, 0x00, static_cast<uint8_t>(address & 0xFF),
              static_cast<uint8_t>(address >> 8), 0x5A, 0x00});
        send({0x07, 0x18, 0x09, 0x00, static_cast<uint8_t>(address & 0xFF),
              static_cast<uint8_t>(address >> 8), 0x00, 0x00});
    }
    const auto memory = bus.keyboard->memory();
    // The identity keeps its first byte, memory above the top reads 0xFF and ordinary memory takes
    // the written value.
    EXPECT_EQ(memory[448], 'I');
    EXPECT_EQ(memory[600], 0xFF);
    EXPECT_EQ(memory[100], 0x5A);
}

TEST(SimOptions, KeyboardOptionsAreCheckedOneByOne) {
    struct Case {
        std::string text;
        bool ok;
    };
    // Refused: that product id, a top of 70000, an unknown layout, an unknown key and an empty
    // key.
    for (const Case& c : {Case{"product=0x2130,top=8191,base=0x400,layout=one-node", true},
                          Case{"silent,garbage,unplug-after=10,deny,identity=X", true},
                          Case{"product=0x1234", false}, Case{"top=70000", false},
                          Case{"layout=three", false}, Case{"colour=red", false},
                          Case{"=1", false}}) {
        std::map<std::string, std::string> options;
        sim::SimKeyboard::Options keyboard;
        sim::Faults faults;
        std::string error;
        // keyboardOptions runs only when the list parsed.
        const bool ok = sim::parseOptionList(c.text, options, error) &&
                        sim::keyboardOptions(options, "default", keyboard, faults, error);
        EXPECT_EQ(ok, c.ok) << c.text << ": " << error;
        if (!ok) {
            // Every refusal must give a reason.
            EXPECT_FALSE(error.empty()) << c.text;
        }
    }
}

} // namespace
