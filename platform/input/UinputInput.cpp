/*
 * Builds the uinput backend from three pieces: the capability list from the key tables, a libevdev
 * sink when the build has libevdev (otherwise a factory that always fails with a reason), and
 * UinputInput, which makes the sink lazily under one mutex. Every key, button and move goes
 * through writeGroupLocked, which first calls readyLocked. A failed creation and a refused write
 * are each reported once per object; after that, events are dropped or lost silently.
 */
#include "platform/input/UinputInput.h"

#include "platform/input/UsageKeycodes.h"

#include <cstdio>
#include <cstring>
#include <linux/input.h>
#include <set>

#ifdef TC_HAVE_LIBEVDEV
#include <libevdev/libevdev-uinput.h>
#include <libevdev/libevdev.h>
#endif

namespace input {
namespace {

// The name desktops show for the device in their input settings and logs.
constexpr const char* kDeviceName = "caliper virtual input";

// Right maps to BTN_RIGHT; every other value, Middle included, maps to BTN_MIDDLE.
uint16_t buttonCode(MouseButton which) {
    return which == MouseButton::Left    ? BTN_LEFT
           : which == MouseButton::Right ? BTN_RIGHT
                                         : BTN_MIDDLE;
}

int buttonIndex(MouseButton which) {
    return which == MouseButton::Left ? 0 : which == MouseButton::Right ? 1 : 2;
}

#ifdef TC_HAVE_LIBEVDEV

class LibevdevSink final : public EventSink {
  public:
    LibevdevSink(libevdev* device, libevdev_uinput* uinput) : m_device(device), m_uinput(uinput) {}
    // Owns both handles: the uinput device is destroyed, then the libevdev description it was made
    // from is freed. Copying is deleted so no handle is freed twice.
    ~LibevdevSink() override {
        libevdev_uinput_destroy(m_uinput);
        libevdev_free(m_device);
    }
    LibevdevSink(const LibevdevSink&) = delete;
    LibevdevSink& operator=(const LibevdevSink&) = delete;

    bool write(uint16_t type, uint16_t code, int32_t value) override {
        // libevdev returns 0 on success and a negative error number otherwise.
        return libevdev_uinput_write_event(m_uinput, type, code, value) == 0;
    }

  private:
    libevdev* m_device;
    libevdev_uinput* m_uinput;
};

std::unique_ptr<EventSink> makeLibevdevSink(std::string& error) {
    libevdev* device = libevdev_new();
    if (!device) {
        error = "cannot make the virtual input device (out of memory)";
        return nullptr;
    }
    libevdev_set_name(device, kDeviceName);
    libevdev_set_id_bustype(device, BUS_VIRTUAL);
    for (const InputEventCode& event : uinputCapabilities()) {
        libevdev_enable_event_type(device, event.type);
        libevdev_enable_event_code(device, event.type, event.code, nullptr);
    }
    libevdev_uinput* uinput = nullptr;
    // The managed mode lets libevdev open /dev/uinput itself. A failure comes back as a negative
    // error number, hence strerror(-result), and the description is freed here since no sink will
    // own it.
    const int result =
        libevdev_uinput_create_from_device(device, LIBEVDEV_UINPUT_OPEN_MANAGED, &uinput);
    if (result != 0) {
        libevdev_free(device);
        error = std::string("cannot make the virtual input device through /dev/uinput: ") +
                std::strerror(-result);
        return nullptr;
    }
    return std::make_unique<LibevdevSink>(device, uinput);
}

#endif

} // namespace

std::vector<InputEventCode> uinputCapabilities() {
    // Usages 0-255 are run through the key tables with zeros skipped; the set drops repeats and
    // sorts. For example, usages 0x31 and 0x32 both give key 43, and 0x7F and 0xAD both give
    // KEY_MUTE, each declared once.
    std::set<uint16_t> keys;
    for (int usage = 0; usage < 256; ++usage)
        if (const uint16_t key = linuxKeyForUsage(static_cast<uint8_t>(usage)))
            keys.insert(key);
    std::vector<InputEventCode> result;
    for (uint16_t key : keys)
        result.push_back({EV_KEY, key});
    for (uint16_t button : {BTN_LEFT, BTN_RIGHT, BTN_MIDDLE})
        result.push_back({EV_KEY, button});
    for (uint16_t axis : {REL_X, REL_Y, REL_WHEEL, REL_HWHEEL})
        result.push_back({EV_REL, axis});
    return result;
}

EventSinkFactory uinputDeviceFactory() {
#ifdef TC_HAVE_LIBEVDEV
    return makeLibevdevSink;
#else
    // Without libevdev every attempt fails with this reason, which UinputInput reports once.
    return [](std::string& error) -> std::unique_ptr<EventSink> {
        error = "this build has no uinput support (libevdev was missing)";
        return nullptr;
    };
#endif
}

UinputInput::UinputInput(EventSinkFactory factory, ProblemHandler problem)
    : m_factory(std::move(factory)), m_problem(std::move(problem)) {
    if (!m_problem)
        m_problem = [](const std::string& message) {
            std::fprintf(stderr, "%s\n", message.c_str());
        };
}

UinputInput::~UinputInput() = default;

bool UinputInput::prepare() {
    std::lock_guard lock(m_mutex);
    return readyLocked();
}

std::string UinputInput::error() const {
    std::lock_guard lock(m_mutex);
    return m_error;
}

// One attempt only: without access to /dev/uinput a retry before every key would fail the
// same way, and the user is told once.
bool UinputInput::readyLocked() {
    if (m_sink)
        return true;
    if (m_tried)
        return false;
    m_tried = true;
    m_sink = m_factory(m_error);
    if (!m_sink) {
        // Fallback for when the factory failed without filling in a reason.
        if (m_error.empty())
            m_error = "cannot make the virtual input device";
        m_problem(m_error + "; key and pointer functions of the buttons are off");
    }
    return m_sink != nullptr;
}

void UinputInput::writeGroupLocked(const InputEventCode* codes, const int32_t* values, int count) {
    if (!readyLocked())
        return;
    bool written = true;
    // write() stands left of && so every event is still sent after an earlier one failed;
    // SYN_REPORT always closes the group.
    for (int i = 0; i < count; ++i)
        written = m_sink->write(codes[i].type, codes[i].code, values[i]) && written;
    written = m_sink->write(EV_SYN, SYN_REPORT, 0) && written;
    // m_writeFailed is never reset, so only the first refusal is reported.
    if (!written && !m_writeFailed) {
        m_writeFailed = true;
        m_problem("the virtual input device refused an event; keys or pointer moves were lost");
    }
}

void UinputInput::key(uint8_t usage, bool down) {
    const uint16_t code = linuxKeyForUsage(usage);
    // Usages with no Linux key return before locking and never cause the device to be made.
    if (code == 0)
        return;
    std::lock_guard lock(m_mutex);
    const InputEventCode event{EV_KEY, code};
    const int32_t value = down ? 1 : 0;
    writeGroupLocked(&event, &value, 1);
}

void UinputInput::button(MouseButton which, bool down) {
    std::lock_guard lock(m_mutex);
    const InputEventCode event{EV_KEY, buttonCode(which)};
    const int32_t value = down ? 1 : 0;
    writeGroupLocked(&event, &value, 1);
    // Held state changes only when a device exists, so a press dropped for lack of one never shows
    // as held.
    if (m_sink)
        m_buttons[buttonIndex(which)] = down;
}

bool UinputInput::isButtonDown(MouseButton which) {
    std::lock_guard lock(m_mutex);
    return m_buttons[buttonIndex(which)];
}

void UinputInput::move(int dx, int dy) {
    // A zero move writes nothing, not even SYN_REPORT, and does not make the device.
    if (dx == 0 && dy == 0)
        return;
    std::lock_guard lock(m_mutex);
    InputEventCode codes[2];
    int32_t values[2];
    int count = 0;
    // Only nonzero axes go in: move(10, 0) writes REL_X 10, then SYN_REPORT.
    if (dx != 0) {
        codes[count] = {EV_REL, REL_X};
        values[count++] = dx;
    }
    if (dy != 0) {
        codes[count] = {EV_REL, REL_Y};
        values[count++] = dy;
    }
    writeGroupLocked(codes, values, count);
}

} // namespace input
