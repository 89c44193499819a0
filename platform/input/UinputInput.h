#pragma once

#include "platform/input/InputSynthesizer.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace input {

// One kernel input event (struct input_event without its time, which the kernel stamps).
struct InputEventCode {
    uint16_t type;
    uint16_t code;
};

// Where the uinput backend writes: the virtual device, or a recording in the tests.
class EventSink {
public:
    virtual ~EventSink() = default;
    // False when the event did not reach the device.
    virtual bool write(uint16_t type, uint16_t code, int32_t value) = 0;
};

// Makes the sink when the first event is due; nullptr with the reason when it cannot.
using EventSinkFactory = std::function<std::unique_ptr<EventSink>(std::string& error)>;

// Every event type and code the virtual device declares: each key the key table can name,
// the three mouse buttons, the pointer axes and the two wheels. The desktop treats the device
// as a keyboard and a mouse at once, which is what the button functions play.
std::vector<InputEventCode> uinputCapabilities();

// The kernel's virtual input device through libevdev's uinput helpers: /dev/uinput opened
// for writing, one device with uinputCapabilities(). Fails cleanly without access to
// /dev/uinput or when this build has no libevdev.
EventSinkFactory uinputDeviceFactory();

// Input synthesis through one virtual input device of the kernel. X11, Wayland compositors
// and the text console all read it like a real keyboard and mouse. The device is made when
// the first event needs it (or at prepare()) and removed with this object; the kernel then
// lets go of any key or button it still held. Each key, button or movement is one event
// group closed by SYN_REPORT, written on the caller's thread, so a macro's timing is that of
// its player. A device that cannot be made is reported once through the problem handler,
// and the events are dropped.
class UinputInput final : public InputSynthesizer {
public:
    using ProblemHandler = std::function<void(const std::string& message)>;

    explicit UinputInput(EventSinkFactory factory = uinputDeviceFactory(),
                         ProblemHandler problem = {});
    ~UinputInput() override;

    // Makes the device now. A new input device is opened by the desktop a moment after it
    // appears, and events written before that reach nobody, so a program that is about to
    // play button functions makes it at start rather than losing its first keys.
    bool prepare();
    // Why the device could not be made; empty while it works or has not been tried.
    std::string error() const;

    void key(uint8_t usage, bool down) override;
    void button(MouseButton which, bool down) override;
    // Whether this device holds the button: a uinput device cannot see other mice, and the
    // programs only ask to avoid pressing or releasing their own button twice.
    bool isButtonDown(MouseButton which) override;
    void move(int dx, int dy) override;

private:
    bool readyLocked();
    void writeGroupLocked(const InputEventCode* codes, const int32_t* values, int count);

    mutable std::mutex m_mutex;
    EventSinkFactory m_factory;
    ProblemHandler m_problem;
    std::unique_ptr<EventSink> m_sink;
    std::string m_error;
    bool m_tried = false;
    bool m_writeFailed = false;
    bool m_buttons[3] = {false, false, false};
};

} // namespace input
