#pragma once

#include "platform/hid/Hid.h"
#include "platform/os/Clock.h"
#include "sim/SimDevice.h"

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace sim {

// One report as the simulated bus saw it, with the host clock's time.
struct LoggedReport {
    enum class Kind { SetFeature, GetFeature, Input };
    Kind kind;
    platform::Clock::TimePoint time;
    int node;
    std::vector<uint8_t> bytes; // as sent (S), as answered (G), as delivered (I)
};

// Switches that make a simulated device misbehave the way real ones do.
struct Faults {
    bool silent = false;            // get-feature answers are never given (the call fails)
    bool garbage = false;           // get-feature answers are random bytes
    long unplugAfterReports = -1;   // after this many reports the device is removed (< 0: never)
    bool denyOpen = false;          // opening a node fails for lack of permission
};

// The in-process HID backend over simulated devices. Node paths are "sim:<device>.<node>".
// Every report is logged; a device can be plugged and unplugged at run time, which the
// hot-plug monitors report like the kernel would.
class SimBackend final : public hid::Backend {
public:
    explicit SimBackend(platform::Clock& clock = platform::Clock::system());
    ~SimBackend() override;

    // Adds a device (plugged in); returns its index.
    int addDevice(std::shared_ptr<SimDevice> device, Faults faults = {});
    void unplug(int deviceIndex);
    void plug(int deviceIndex);
    bool isPlugged(int deviceIndex) const;
    std::string nodePath(int deviceIndex, int node) const;
    Faults& faults(int deviceIndex);

    std::vector<LoggedReport> log() const;
    void clearLog();

    // hid::Backend
    std::vector<hid::DeviceInfo> enumerate() override;
    hid::OpenResult open(const std::string& path, hid::Access access) override;
    std::unique_ptr<hid::HotplugMonitor> watch(hid::HotplugCallback callback) override;

    struct State; // shared with the open device handles

private:
    std::shared_ptr<State> m_state;
};

} // namespace sim
