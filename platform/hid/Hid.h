#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace hid {

// What the programs know of one top-level collection of a HID interface: the usage that names
// it and the report lengths the Windows HID parser would report for it. Report lengths count
// the report-id byte: the largest report of that kind in the collection, plus one.
struct Capabilities {
    uint16_t usagePage = 0;
    uint16_t usage = 0;
    uint16_t inputReportByteLength = 0;
    uint16_t outputReportByteLength = 0;
    uint16_t featureReportByteLength = 0;
};

// One HID interface (one hidraw node on Linux). Several top-level collections of one interface
// share the node, so a device whose two vendor collections sit on one interface shows as one
// node with two capability records.
struct DeviceInfo {
    std::string path; // /dev/hidrawN, or a simulated node name
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    std::string productName;
    std::vector<Capabilities> collections;
    // False when the node is there but this user may not open it; identifiers and
    // collections then come from what the system publishes about the node.
    bool accessible = true;
};

enum class Access { Read, Write, ReadWrite };

enum class OpenError {
    None,
    NotFound,
    PermissionDenied, // the node exists but this user may not open it
    Other,
};

struct OpenResult;

// An open HID node. Buffers hold the report id in byte 0 on the way out and on the way in,
// as the Windows calls did; length is the whole buffer including that byte.
class Device {
public:
    virtual ~Device() = default;
    virtual const std::string& path() const = 0;
    // One set-feature report. False when the system refused it (unplugged, rejected).
    virtual bool setFeature(const uint8_t* data, size_t length) = 0;
    // One get-feature report: data[0] holds the report id on entry; on success the answer
    // overwrites data from byte 0 (report id first). False on failure, data unchanged.
    virtual bool getFeature(uint8_t* data, size_t length) = 0;
    // Waits for one input report. timeoutMs < 0 waits until a report comes, the device goes
    // away or interrupt() is called. Returns the byte count (report id in byte 0), 0 on
    // timeout or interrupt, -1 when the device is gone or failed.
    virtual int readInput(uint8_t* data, size_t length, int timeoutMs) = 0;
    // Wakes a readInput blocked in another thread; safe to call from any thread.
    virtual void interrupt() = 0;
};

struct OpenResult {
    std::unique_ptr<Device> device;
    OpenError error = OpenError::None;
    std::string message; // for the user, when device is null
};

enum class HotplugKind { Arrival, Removal };
struct HotplugEvent {
    HotplugKind kind;
    std::string path;
};
using HotplugCallback = std::function<void(const HotplugEvent&)>;

// Watches HID nodes coming and going. The callback runs on the monitor's own thread; callers
// post it on to the thread that owns their state. Destroying the monitor stops it.
class HotplugMonitor {
public:
    virtual ~HotplugMonitor() = default;
};

// Where devices come from: the kernel's hidraw nodes, or simulated devices in the process.
class Backend {
public:
    virtual ~Backend() = default;
    virtual std::vector<DeviceInfo> enumerate() = 0;
    virtual OpenResult open(const std::string& path, Access access) = 0;
    virtual std::unique_ptr<HotplugMonitor> watch(HotplugCallback callback) = 0;
};

// The real backend: libudev enumeration of subsystem hidraw and the hidraw ioctls.
std::unique_ptr<Backend> makeHidrawBackend();

} // namespace hid
