#pragma once

#include "mouse/device/MouseModels.h"
#include "platform/hid/Hid.h"
#include "platform/os/Clock.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace mouse {

// The link to the mouse: finds it among the HID nodes, tells its model from the identifier
// pair, and opens its two vendor collections, whether they sit on one node or on two: the
// command collection (usage page 0xFF01, usage 1) takes every setting as feature report 7,
// the input collection (0xFF00, usage 1) reports the presses of buttons the program handles
// as input report 6.
//
// All commands share one frame: a command writes only the bytes it names and every other
// byte keeps what the previous command left, which the mouse relies on. command() builds and
// sends a frame as one step under the link's lock, so the window thread and the action thread
// never interleave frames.
class MouseLink {
public:
    static constexpr int kMaxInterfaces = 100;
    static constexpr size_t kFirstExchangeLength = 8;

    explicit MouseLink(hid::Backend& backend, platform::Clock& clock = platform::Clock::system());
    ~MouseLink();
    MouseLink(const MouseLink&) = delete;
    MouseLink& operator=(const MouseLink&) = delete;

    // Searches every HID node; true when an accepted mouse was found.
    bool open();
    // Closes both handles (the mouse is lent to another program); open() takes it again.
    void close();
    bool isPresent() const { return m_present; }
    MouseModel model() const { return m_model; }
    void setModel(MouseModel model) { m_model = model; }
    int dpiSteps() const { return dpiStepCount(m_model); }
    const std::string& devicePath() const { return m_devicePath; }
    bool hasCommandHandle() const;
    bool hasInputHandle() const;
    size_t featureReportLength() const { return m_featureLength; }
    size_t inputReportLength() const { return m_inputLength; }
    // Nodes of the mouse that this user may not open, for a clear message.
    const std::vector<std::string>& deniedPaths() const { return m_deniedPaths; }

    // The level query and, for a model 0 mouse with level byte 8 or more, the switch to
    // model 3. Returns the level byte (0 when the mouse did not answer). An answer that is
    // not report 7 (a failing or garbled mouse) is not taken: the model stays as it is and
    // levelAnswered() says so.
    uint8_t firstExchange();
    bool levelAnswered() const { return m_levelAnswered; }

    // Builds one command in the shared frame (byte 0 is set to 7 first) and sends it with the
    // command collection's feature report length, as one step. Without a command handle the
    // frame is still built, and the command is lost, as with the real mouse. False when the
    // command did not reach the mouse (no handle, or the system refused the report); every
    // such loss also counts in failedSends(), so a caller can check a whole sequence at once.
    bool command(const std::function<void(std::span<uint8_t> frame)>& build);
    // Commands and reads that did not reach the mouse since the link was made.
    uint64_t failedSends() const;
    // Runs several commands (or other work that must not interleave) under the same lock.
    void locked(const std::function<void()>& work);

    // One input report from the input collection (see hid::Device::readInput). -1 without
    // an input handle.
    int readInput(uint8_t* data, size_t length, int timeoutMs);
    void interruptInput();

    // Arrival and removal of HID nodes. Removal of one of the mouse's nodes returns Removed:
    // the caller runs its exit sequence and ends.
    enum class ChangeResult { Ignored, Reopened, ReopenFailed, Removed };
    ChangeResult handleDeviceChange(const hid::HotplugEvent& event);

    std::vector<uint8_t> frame() const;
    platform::Clock& clock() { return m_clock; }

private:
    bool examine(const hid::DeviceInfo& info);
    void openCollection(const hid::DeviceInfo& info, const hid::Capabilities& caps);
    bool sendLocked(size_t length);

    hid::Backend& m_backend;
    platform::Clock& m_clock;
    mutable std::recursive_mutex m_mutex;
    std::shared_ptr<hid::Device> m_commandHandle;
    std::shared_ptr<hid::Device> m_inputHandle;
    std::vector<uint8_t> m_frame;
    size_t m_featureLength = 0;
    size_t m_inputLength = 0;
    std::string m_devicePath;
    std::vector<std::string> m_nodePaths;
    std::vector<std::string> m_deniedPaths;
    MouseModel m_model = kNoModel;
    bool m_present = false;
    bool m_levelAnswered = false;
    uint64_t m_failedSends = 0;
};

} // namespace mouse
