// The uinput backend against a recording sink in place of /dev/uinput: which events each call
// writes, in which groups, when the device is made, and what happens when it cannot be.
#include "platform/input/UinputInput.h"

#include "platform/input/UsageKeycodes.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <linux/input.h>
#include <string>
#include <vector>

namespace {

// What reached the "device", one line per event: "key 30 1", "rel 0 -5", "syn".
struct DeviceLog {
    // One formatted line per accepted event, in write order.
    std::vector<std::string> events;
    // How many devices the factory has made.
    int made = 0;
    // When set, writes are refused and nothing is recorded.
    bool refuseWrites = false;
};

// SYN_REPORT prints as "syn", and key and relative events print as kind, code and value. Any other
// type prints as "type" plus its number, so an unexpected event still shows up in a failed
// comparison.
std::string line(uint16_t type, uint16_t code, int32_t value) {
    if (type == EV_SYN && code == SYN_REPORT)
        return "syn";
    const std::string kind = type == EV_KEY   ? "key"
                             : type == EV_REL ? "rel"
                                              : "type" + std::to_string(type);
    return kind + " " + std::to_string(code) + " " + std::to_string(value);
}

class RecordingSink final : public input::EventSink {
public:
    explicit RecordingSink(DeviceLog& log) : m_log(log) {}
    bool write(uint16_t type, uint16_t code, int32_t value) override {
        // A refused write records nothing and returns false, so the synthesizer sees the failure.
        if (m_log.refuseWrites)
            return false;
        m_log.events.push_back(line(type, code, value));
        return true;
    }

private:
    DeviceLog& m_log;
};

// Each call counts one device made and gives a sink that writes into the shared log.
input::EventSinkFactory recordingFactory(DeviceLog& log) {
    return [&log](std::string&) -> std::unique_ptr<input::EventSink> {
        ++log.made;
        return std::make_unique<RecordingSink>(log);
    };
}

using input::MouseButton;

} // namespace

TEST(UinputInput, EachCallIsOneEventGroupEndedBySynReport) {
    struct Case {
        const char* name;
        std::function<void(input::UinputInput&)> calls;
        std::vector<std::string> expected;
    };
    // Keys are given as keyboard-page usages, and the expected Linux codes show the mapping. For
    // example, 0x04 (A) becomes 30, 0xE0 (left Ctrl) becomes 29 and 0x06 (C) becomes 46.
    const Case cases[] = {
        {"letter A down and up",
         [](auto& in) {
             in.key(0x04, true);
             in.key(0x04, false);
         },
         {"key 30 1", "syn", "key 30 0", "syn"}},
        {"Ctrl + C as the copy function presses it",
         [](auto& in) {
             in.key(0xE0, true);
             in.key(0x06, true);
             in.key(0x06, false);
             in.key(0xE0, false);
         },
         {"key 29 1", "syn", "key 46 1", "syn", "key 46 0", "syn", "key 29 0", "syn"}},
        {"mute key of the keyboard page",
         [](auto& in) {
             in.key(0x7F, true);
             in.key(0x7F, false);
         },
         {"key 113 1", "syn", "key 113 0", "syn"}},
        {"recorded play/pause media key",
         [](auto& in) {
             in.key(0xB3, true);
             in.key(0xB3, false);
         },
         {"key 164 1", "syn", "key 164 0", "syn"}},
        {"a code that names no key writes nothing",
         [](auto& in) {
             // Codes the table maps to no key are skipped: nothing is written and no report is
             // added.
             in.key(0x00, true);
             in.key(0x01, true);
             in.key(0xA0, true);
             in.key(0xF0, true);
         },
         {}},
        {"left, right and middle buttons",
         [](auto& in) {
             // Left, right and middle map to BTN_LEFT, BTN_RIGHT and BTN_MIDDLE (272, 273, 274).
             // Each press or release is its own group.
             in.button(MouseButton::Left, true);
             in.button(MouseButton::Left, false);
             in.button(MouseButton::Right, true);
             in.button(MouseButton::Middle, true);
         },
         {"key 272 1", "syn", "key 272 0", "syn", "key 273 1", "syn", "key 274 1", "syn"}},
        {"a diagonal move is one group with both axes",
         [](auto& in) { in.move(7, -3); },
         {"rel 0 7", "rel 1 -3", "syn"}},
        {"a move along one axis writes only that axis",
         [](auto& in) {
             // A zero axis is left out of the group rather than written as zero.
             in.move(-12, 0);
             in.move(0, 255);
         },
         {"rel 0 -12", "syn", "rel 1 255", "syn"}},
        {"no move writes nothing", [](auto& in) { in.move(0, 0); }, {}},
    };
    for (const Case& c : cases) {
        DeviceLog log;
        input::UinputInput synthesizer(recordingFactory(log));
        c.calls(synthesizer);
        EXPECT_EQ(log.events, c.expected) << c.name;
        // However many calls a row makes, at most one device is made.
        EXPECT_LE(log.made, 1) << c.name;
    }
}

TEST(UinputInput, DeviceIsMadeOnceWhenTheFirstEventNeedsIt) {
    DeviceLog log;
    {
        input::UinputInput synthesizer(recordingFactory(log));
        EXPECT_EQ(log.made, 0) << "no device before any event";
        // Both calls write nothing, so they must not make the device either.
        synthesizer.key(0x00, true);
        synthesizer.move(0, 0);
        EXPECT_EQ(log.made, 0) << "events that write nothing make no device";
        synthesizer.key(0x04, true);
        synthesizer.button(MouseButton::Left, true);
        synthesizer.move(1, 1);
        EXPECT_EQ(log.made, 1);
    }
    DeviceLog prepared;
    input::UinputInput synthesizer(recordingFactory(prepared));
    // A second prepare reuses the device instead of making another.
    EXPECT_TRUE(synthesizer.prepare());
    EXPECT_TRUE(synthesizer.prepare());
    synthesizer.key(0x04, true);
    EXPECT_EQ(prepared.made, 1) << "prepare makes the device the events then use";
    // The key event and its report went to the device that prepare made.
    EXPECT_EQ(prepared.events.size(), 2u);
}

TEST(UinputInput, DeviceThatCannotBeMadeIsReportedOnceAndEventsAreDropped) {
    int attempts = 0;
    std::vector<std::string> problems;
    input::UinputInput synthesizer(
        [&](std::string& error) -> std::unique_ptr<input::EventSink> {
            ++attempts;
            error = "cannot open /dev/uinput: Permission denied";
            return nullptr;
        },
        [&](const std::string& message) { problems.push_back(message); });
    synthesizer.key(0x04, true);
    synthesizer.key(0x04, false);
    synthesizer.button(MouseButton::Left, true);
    synthesizer.move(3, 3);
    // prepare after the failure does not retry; attempts stays at one.
    EXPECT_FALSE(synthesizer.prepare());
    EXPECT_EQ(attempts, 1) << "one attempt, not one per event";
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("Permission denied"), std::string::npos) << problems[0];
    // The single report gives the cause and says the events are off.
    EXPECT_NE(problems[0].find("are off"), std::string::npos) << problems[0];
    EXPECT_EQ(synthesizer.error(), "cannot open /dev/uinput: Permission denied");
    // A press dropped for lack of a device does not count as a held button.
    EXPECT_FALSE(synthesizer.isButtonDown(MouseButton::Left))
        << "a button that never went down is not reported held";
}

TEST(UinputInput, RefusedWritesAreReportedOnce) {
    DeviceLog log;
    std::vector<std::string> problems;
    input::UinputInput synthesizer(
        recordingFactory(log), [&](const std::string& message) { problems.push_back(message); });
    synthesizer.key(0x04, true);
    // The first key went through, so the device exists before writes start failing.
    log.refuseWrites = true;
    synthesizer.key(0x04, false);
    synthesizer.move(1, 0);
    // Two refused calls, yet only one report.
    EXPECT_EQ(problems.size(), 1u);
    // error() holds only a failure to make the device, so write failures leave it empty.
    EXPECT_TRUE(synthesizer.error().empty()) << "the device itself was made";
}

// Held state follows the presses and releases written to the virtual device, one button at a time.
TEST(UinputInput, ButtonsHeldAreThoseOfTheVirtualDevice) {
    DeviceLog log;
    input::UinputInput synthesizer(recordingFactory(log));
    for (MouseButton which : {MouseButton::Left, MouseButton::Right, MouseButton::Middle})
        EXPECT_FALSE(synthesizer.isButtonDown(which));
    synthesizer.button(MouseButton::Right, true);
    EXPECT_TRUE(synthesizer.isButtonDown(MouseButton::Right));
    EXPECT_FALSE(synthesizer.isButtonDown(MouseButton::Left));
    EXPECT_FALSE(synthesizer.isButtonDown(MouseButton::Middle));
    synthesizer.button(MouseButton::Right, false);
    EXPECT_FALSE(synthesizer.isButtonDown(MouseButton::Right));
}

// The kernel drops events of codes a device did not declare, silently: every code the key
// table can name, and every button and axis written, must be declared.
TEST(UinputInput, DeviceDeclaresEveryCodeItWrites) {
    // The list of (type, code) pairs the device declares.
    const auto capabilities = input::uinputCapabilities();
    auto declared = [&](uint16_t type, uint16_t code) {
        return std::any_of(capabilities.begin(), capabilities.end(), [&](const auto& entry) {
            return entry.type == type && entry.code == code;
        });
    };
    // Every byte value is tried. A zero result means no key, so only codes the table can actually
    // produce must be declared.
    for (int usage = 0; usage < 256; ++usage) {
        if (const uint16_t key = input::linuxKeyForUsage(static_cast<uint8_t>(usage))) {
            EXPECT_TRUE(declared(EV_KEY, key)) << "usage " << usage << " key " << key;
        }
    }
    for (uint16_t button : {BTN_LEFT, BTN_RIGHT, BTN_MIDDLE})
        EXPECT_TRUE(declared(EV_KEY, button)) << button;
    // A pointer device needs both axes, and the wheels make it a full mouse to the desktop.
    for (uint16_t axis : {REL_X, REL_Y, REL_WHEEL, REL_HWHEEL})
        EXPECT_TRUE(declared(EV_REL, axis)) << axis;
    // No pair may be declared twice.
    for (const auto& entry : capabilities) {
        const auto copies =
            std::count_if(capabilities.begin(), capabilities.end(), [&](const auto& other) {
                return other.type == entry.type && other.code == entry.code;
            });
        EXPECT_EQ(copies, 1) << "declared twice: " << entry.type << " " << entry.code;
    }
}
