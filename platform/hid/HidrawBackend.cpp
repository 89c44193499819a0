/*
 * Finds, opens and watches Linux hidraw nodes through libudev and the hidraw ioctls. enumerate
 * scans all hidraw nodes and describes each one through its own ioctls, or through sysfs when it
 * cannot be opened. It rescans for up to two seconds while udev is still setting up a fresh node.
 * open wraps a node's descriptor in a HidrawDevice, whose readInput polls the node together with
 * an eventfd so that interrupt() can wake it. watch starts a UdevMonitor thread that reports add
 * and remove events until the monitor is destroyed, which signals a second eventfd and joins the
 * thread.
 */
#include "platform/hid/Hid.h"
#include "platform/hid/ReportDescriptor.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <cstdio>
#include <iterator>
#include <linux/hidraw.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <thread>
#include <utility>
#include <libudev.h>
#include <time.h>
#include <unistd.h>

namespace hid {
namespace {

// Owns one file descriptor and closes it on reset or destruction. A move leaves the source at -1,
// so each descriptor is closed once.
class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : m_fd(fd) {}
    UniqueFd(UniqueFd&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept {
        // Closes the descriptor this object held before taking over the other's.
        reset(std::exchange(other.m_fd, -1));
        return *this;
    }
    ~UniqueFd() { reset(); }
    void reset(int fd = -1) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }
    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

// HID_ID is "bus:vendor:product" in hex, each padded to eight digits.
bool parseHidId(const char* text, uint16_t& vendor, uint16_t& product) {
    // The bus field is parsed only to reach the two identifiers and is then dropped. Identifiers
    // wider than 16 bits are cut. For example, "0003:00001234:00005678" gives vendor 0x1234 and
    // product 0x5678.
    unsigned bus = 0, v = 0, p = 0;
    if (!text || std::sscanf(text, "%x:%x:%x", &bus, &v, &p) != 3)
        return false;
    vendor = static_cast<uint16_t>(v);
    product = static_cast<uint16_t>(p);
    return true;
}

std::vector<uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // Gives an empty vector when the file cannot be read.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

OpenError errorFromErrno(int error) {
    // Maps open() failures onto OpenError: rights problems become PermissionDenied, and a missing
    // node or device becomes NotFound.
    if (error == EACCES || error == EPERM)
        return OpenError::PermissionDenied;
    if (error == ENOENT || error == ENODEV || error == ENXIO)
        return OpenError::NotFound;
    return OpenError::Other;
}

// Fills identifiers and collections through the node itself when it can be opened, and from
// sysfs otherwise, so that a node we may not open still shows up (and can be reported).
void describeNode(udev_device* node, DeviceInfo& info) {
    UniqueFd fd(::open(info.path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    // errno is read straight after the failed open. Only rights problems mark the node
    // inaccessible; other failures leave accessible true and fall back to sysfs.
    if (!fd.valid() && (errno == EACCES || errno == EPERM))
        info.accessible = false;
    bool described = false;
    if (fd.valid()) {
        hidraw_devinfo raw{};
        int descriptorSize = 0;
        hidraw_report_descriptor descriptor{};
        // The node's answers are used only if all three ioctls succeed and the size fits the fixed
        // descriptor buffer of HID_MAX_DESCRIPTOR_SIZE bytes.
        if (ioctl(fd.get(), HIDIOCGRAWINFO, &raw) >= 0 &&
            ioctl(fd.get(), HIDIOCGRDESCSIZE, &descriptorSize) >= 0 && descriptorSize >= 0 &&
            descriptorSize <= HID_MAX_DESCRIPTOR_SIZE) {
            descriptor.size = static_cast<uint32_t>(descriptorSize);
            if (ioctl(fd.get(), HIDIOCGRDESC, &descriptor) >= 0) {
                info.vendorId = static_cast<uint16_t>(raw.vendor);
                info.productId = static_cast<uint16_t>(raw.product);
                info.collections = parseReportDescriptor(
                    std::span<const uint8_t>(descriptor.value, descriptor.size));
                described = true;
            }
        }
        char name[256] = {};
        // One byte is kept back so the zeroed buffer always ends in a terminating zero. The name
        // is read even when the descriptor ioctls failed.
        if (ioctl(fd.get(), HIDIOCGRAWNAME(sizeof(name) - 1), name) >= 0)
            info.productName = name;
    }
    if (described)
        return;
    // The sysfs fallback reads from the parent device in the hid subsystem. Without one, the info
    // keeps its defaults apart from any name already read.
    udev_device* hidParent = udev_device_get_parent_with_subsystem_devtype(node, "hid", nullptr);
    if (!hidParent)
        return;
    parseHidId(udev_device_get_property_value(hidParent, "HID_ID"), info.vendorId, info.productId);
    if (const char* name = udev_device_get_property_value(hidParent, "HID_NAME"))
        info.productName = name;
    const std::string syspath = udev_device_get_syspath(hidParent);
    const auto descriptor = readFile(syspath + "/report_descriptor");
    info.collections = parseReportDescriptor(descriptor);
}

// An open hidraw node, plus an eventfd that lets interrupt() wake a blocked readInput.
class HidrawDevice final : public Device {
public:
    HidrawDevice(std::string path, UniqueFd fd)
        : m_path(std::move(path)), m_fd(std::move(fd)),
          m_wake(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

    const std::string& path() const override { return m_path; }

    bool setFeature(const uint8_t* data, size_t length) override {
        // length is the whole buffer, with the report id in byte 0.
        return ioctl(m_fd.get(), HIDIOCSFEATURE(length), data) >= 0;
    }

    bool getFeature(uint8_t* data, size_t length) override {
        // The ioctl works on a copy, so data stays untouched when it fails.
        std::vector<uint8_t> answer(data, data + length);
        const int received = ioctl(m_fd.get(), HIDIOCGFEATURE(length), answer.data());
        if (received < 0)
            return false;
        // The ioctl returns the byte count received. At most length bytes are copied back.
        std::memcpy(data, answer.data(), std::min<size_t>(static_cast<size_t>(received), length));
        return true;
    }

    int readInput(uint8_t* data, size_t length, int timeoutMs) override {
        pollfd fds[2] = {{m_fd.get(), POLLIN, 0}, {m_wake.get(), POLLIN, 0}};
        for (;;) {
            const int ready = poll(fds, 2, timeoutMs);
            if (ready < 0 && errno == EINTR)
                continue;
            if (ready < 0)
                return -1;
            if (ready == 0)
                return 0;
            // A wake-up takes precedence over pending input. Reading the eventfd resets its
            // counter, so several interrupt() calls before one wait give a single return of 0.
            if (fds[1].revents & POLLIN) {
                uint64_t count = 0;
                [[maybe_unused]] auto drained = ::read(m_wake.get(), &count, sizeof(count));
                return 0;
            }
            if (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL))
                return -1;
            const ssize_t got = ::read(m_fd.get(), data, length);
            // A spurious readiness or a signal during read goes back to poll instead of reporting
            // failure.
            if (got < 0 && (errno == EAGAIN || errno == EINTR))
                continue;
            return got < 0 ? -1 : static_cast<int>(got);
        }
    }

    void interrupt() override {
        const uint64_t one = 1;
        // Adds one to the eventfd counter, which makes it readable for the poll in readInput.
        [[maybe_unused]] auto written = ::write(m_wake.get(), &one, sizeof(one));
    }

private:
    std::string m_path;
    UniqueFd m_fd;
    UniqueFd m_wake;
};

class UdevMonitor final : public HotplugMonitor {
public:
    // If any setup step fails, no thread is started and the monitor reports nothing.
    explicit UdevMonitor(HotplugCallback callback)
        : m_callback(std::move(callback)), m_stop(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
        m_udev = udev_new();
        if (!m_udev)
            return;
        m_monitor = udev_monitor_new_from_netlink(m_udev, "udev");
        if (!m_monitor)
            return;
        udev_monitor_filter_add_match_subsystem_devtype(m_monitor, "hidraw", nullptr);
        if (udev_monitor_enable_receiving(m_monitor) < 0)
            return;
        // The thread starts last, so run() sees the monitor already receiving.
        m_thread = std::thread([this] { run(); });
    }

    ~UdevMonitor() override {
        const uint64_t one = 1;
        // Wakes run() through the stop eventfd and joins it before the udev objects are released,
        // so the thread never uses a freed monitor.
        [[maybe_unused]] auto written = ::write(m_stop.get(), &one, sizeof(one));
        if (m_thread.joinable())
            m_thread.join();
        if (m_monitor)
            udev_monitor_unref(m_monitor);
        if (m_udev)
            udev_unref(m_udev);
    }

private:
    void run() {
        pollfd fds[2] = {{udev_monitor_get_fd(m_monitor), POLLIN, 0}, {m_stop.get(), POLLIN, 0}};
        for (;;) {
            if (poll(fds, 2, -1) < 0) {
                if (errno == EINTR)
                    continue;
                return;
            }
            // Any event on the stop descriptor ends the thread, even if device events are still
            // waiting.
            if (fds[1].revents)
                return;
            udev_device* device = udev_monitor_receive_device(m_monitor);
            if (!device)
                continue;
            const char* action = udev_device_get_action(device);
            const char* node = udev_device_get_devnode(device);
            // Only add and remove actions reach the callback; other actions and events without a
            // device node are dropped.
            if (action && node) {
                if (std::strcmp(action, "add") == 0)
                    m_callback({HotplugKind::Arrival, node});
                else if (std::strcmp(action, "remove") == 0)
                    m_callback({HotplugKind::Removal, node});
            }
            udev_device_unref(device);
        }
    }

    HotplugCallback m_callback;
    UniqueFd m_stop;
    udev* m_udev = nullptr;
    udev_monitor* m_monitor = nullptr;
    std::thread m_thread;
};

// udev finishes a node the kernel has just made (its access rights for the logged-in user
// among others) a moment later; until then the node may refuse this user, and a program
// started right after the device was plugged in would report it as missing or forbidden.
// So a search waits, within this limit, for nodes udev is still setting up.
constexpr auto kSettleLimit = std::chrono::milliseconds(2000);
// The pause between scans, giving at most about a hundred scans within the limit.
constexpr auto kSettlePoll = std::chrono::milliseconds(20);

// A system without this file is treated as running no udev, and a search then never waits.
bool udevRuns() { return ::access("/run/udev/control", F_OK) == 0; }

// A node udev has no record of yet counts as being set up only while it is younger than the
// settle limit, so that a node udev never takes up costs a search nothing.
bool beingSetUp(udev_device* node, const char* devnode) {
    // A node udev has finished is settled.
    if (udev_device_get_is_initialized(node))
        return false;
    // A node that cannot be stat'ed is not waited for.
    struct stat status {};
    if (::stat(devnode, &status) != 0)
        return false;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    // The age is measured from the node's status-change time. For example, a node created 0.5 s
    // ago counts as being set up, and one created 3 s ago does not.
    const auto age = std::chrono::seconds(now.tv_sec - status.st_ctim.tv_sec) +
                     std::chrono::nanoseconds(now.tv_nsec - status.st_ctim.tv_nsec);
    return age < kSettleLimit;
}

class HidrawBackend final : public Backend {
public:
    // Rescans until no node is being set up or the deadline passes. After the deadline it returns
    // the last scan as it stands.
    std::vector<DeviceInfo> enumerate() override {
        const auto deadline = std::chrono::steady_clock::now() + kSettleLimit;
        for (;;) {
            std::string unsettled;
            std::vector<DeviceInfo> devices = scan(unsettled);
            if (unsettled.empty() || std::chrono::steady_clock::now() >= deadline)
                return devices;
            // m_announcedWait outlives the call, so the wait message is printed once for each node
            // name, even across several enumerate calls.
            if (m_announcedWait != unsettled) {
                std::fprintf(stderr, "waiting for udev to finish setting up %s\n", unsettled.c_str());
                m_announcedWait = unsettled;
            }
            std::this_thread::sleep_for(kSettlePoll);
        }
    }

    OpenResult open(const std::string& path, Access access) override {
        // Write and ReadWrite both open read-write. Unlike describeNode, the descriptor blocks;
        // readInput's poll does the waiting.
        const int flags = (access == Access::Read ? O_RDONLY : O_RDWR) | O_CLOEXEC;
        UniqueFd fd(::open(path.c_str(), flags));
        OpenResult result;
        if (!fd.valid()) {
            // errno is saved before the message is built, since building it may change errno.
            const int error = errno;
            result.error = errorFromErrno(error);
            result.message = result.error == OpenError::PermissionDenied
                                 ? "no permission to open " + path +
                                       " (a udev rule must give this user access to the device)"
                                 : "cannot open " + path + ": " + std::strerror(error);
            return result;
        }
        result.device = std::make_unique<HidrawDevice>(path, std::move(fd));
        return result;
    }

    std::unique_ptr<HotplugMonitor> watch(HotplugCallback callback) override {
        return std::make_unique<UdevMonitor>(std::move(callback));
    }

private:
    // One pass over the hidraw nodes; unsettled names a node udev is still setting up.
    static std::vector<DeviceInfo> scan(std::string& unsettled) {
        std::vector<DeviceInfo> devices;
        // Each pass uses a fresh udev context and frees it before returning.
        udev* context = udev_new();
        if (!context)
            return devices;
        const bool settling = udevRuns();
        udev_enumerate* enumeration = udev_enumerate_new(context);
        udev_enumerate_add_match_subsystem(enumeration, "hidraw");
        udev_enumerate_scan_devices(enumeration);
        udev_list_entry* entry = nullptr;
        udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(enumeration)) {
            udev_device* node = udev_device_new_from_syspath(context, udev_list_entry_get_name(entry));
            if (!node)
                continue;
            // Entries without a device node are left out of the list.
            if (const char* devnode = udev_device_get_devnode(node)) {
                // Only the first node still being set up is recorded, and only when udev runs. The
                // node is still described and listed in this pass.
                if (settling && unsettled.empty() && beingSetUp(node, devnode))
                    unsettled = devnode;
                DeviceInfo info;
                info.path = devnode;
                describeNode(node, info);
                devices.push_back(std::move(info));
            }
            udev_device_unref(node);
        }
        udev_enumerate_unref(enumeration);
        udev_unref(context);
        return devices;
    }

    std::string m_announcedWait;
};

} // namespace

// Each call creates a separate backend with its own wait-announcement state.
std::unique_ptr<Backend> makeHidrawBackend() {
    return std::make_unique<HidrawBackend>();
}

} // namespace hid
