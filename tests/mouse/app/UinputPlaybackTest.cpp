// A model 2 macro played into the virtual input device: the exact events in their order, each
// group closed by SYN_REPORT, and the player's final release of what the macro left down,
// which with uinput rests on the device's own idea of its held buttons.
#include "mouse/app/PressFlags.h"
#include "mouse/app/SoftwareMacroPlayer.h"
#include "platform/input/UinputInput.h"
#include "platform/os/Clock.h"

#include <gtest/gtest.h>
#include <linux/input.h>
#include <string>
#include <vector>

namespace {

class RecordingSink final : public input::EventSink {
public:
    explicit RecordingSink(std::vector<std::string>& events) : m_events(events) {}
    bool write(uint16_t type, uint16_t code, int32_t value) override {
        m_events.push_back(type == EV_SYN ? std::string("syn")
                           : type == EV_KEY
                               ? "key " + std::to_string(code) + " " + std::to_string(value)
                               : "rel " + std::to_string(code) + " " + std::to_string(value));
        return true;
    }

private:
    std::vector<std::string>& m_events;
};

} // namespace

TEST(UinputPlayback, MacroEventsReachTheDeviceInOrderAndWhatItHeldIsReleased) {
    using namespace macros::mousetype;
    struct Event {
        uint8_t code;
        uint8_t type;
    };
    const Event events[] = {
        {0xE0, Down},    // left Ctrl held over the rest
        {0xF0, Down},    // left button
        {0xF0, Down},    // already down: not pressed twice
        {10, MoveRight},
        {5, MoveUp},
        {0xAD, Down},    // a recorded mute key
        {0xAD, Up},
        {0xF1, Up},      // right button was never down: nothing
    };
    macros::MouseMacro macro{};
    for (const Event& event : events) {
        macro.code[macro.eventCount] = event.code;
        macro.type[macro.eventCount] = event.type;
        macro.pause[macro.eventCount] = 20;
        ++macro.eventCount;
    }
    std::vector<std::string> written;
    input::UinputInput device(
        [&](std::string&) { return std::make_unique<RecordingSink>(written); });
    mouse::PressFlags flags;
    platform::FakeClock clock;
    mouse::SoftwareMacroPlayer(device, flags, clock).play(macro);

    const std::vector<std::string> expected = {
        "key 29 1",
        "syn",
        "key 272 1",
        "syn",
        "rel 0 10",
        "syn",
        "rel 1 -5",
        "syn",
        "key 113 1",
        "syn",
        "key 113 0",
        "syn",
        // the player's final release: the button, then the key the macro left down
        "key 272 0",
        "syn",
        "key 29 0",
        "syn",
    };
    EXPECT_EQ(written, expected);
    EXPECT_FALSE(device.isButtonDown(input::MouseButton::Left));
    EXPECT_EQ(clock.now().time_since_epoch(), std::chrono::milliseconds(20 * 8))
        << "each pause kept once, on the fake clock";
}
