/*
 * Simulates a HID bus in process. SimDevice models are registered as numbered entries in a State
 * that the backend, every open Handle and every SimMonitor share through shared_ptr, behind one
 * mutex. Host calls run Handle to State to device model, and each report is logged and counted
 * against the entry's Faults, which can fail, scramble or unplug it. Input runs the other way,
 * from the model's sink into the queues of matching Handles. A re-plug raises a generation so
 * older handles go dead, and plug changes reach monitors as one event per node.
 */
#include "sim/SimBackend.h"

#include "platform/hid/ReportDescriptor.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <random>
#include <thread>

namespace sim {

namespace {
struct Handle;
}

// Shared by the backend, the open handles and the monitors; the code reaches these fields only
// while holding mutex.
struct SimBackend::State {
    struct Entry {
        std::shared_ptr<SimDevice> device;
        Faults faults;
        bool plugged = true;
        long reports = 0;
        // Raised on each re-plug; a Handle records it when opened and counts as dead once it
        // differs, so unplugging and replugging never revives an old handle.
        int generation = 0;
    };

    explicit State(platform::Clock& c) : clock(c) {}

    platform::Clock& clock;
    std::mutex mutex;
    std::condition_variable inputArrived;
    std::vector<Entry> entries;
    std::vector<LoggedReport> log;
    std::vector<Handle*> handles;
    std::vector<std::function<void(const hid::HotplugEvent&)>*> monitors;
    // Fixed seed: the garbage fault yields the same byte sequence on every run.
    std::mt19937 random{12345};

    // Called with the mutex held: counts a report and pulls the plug when the fault says so.
    void countReport(int index);
    void setPlugged(int index, bool plugged);
    void notify(const hid::HotplugEvent& event);
};

namespace {

// Device 2, node 1 gives "sim:2.1"; parsePath reads that back and fails unless both numbers are
// present.
std::string pathFor(int device, int node) {
    return "sim:" + std::to_string(device) + "." + std::to_string(node);
}

bool parsePath(const std::string& path, int& device, int& node) {
    return std::sscanf(path.c_str(), "sim:%d.%d", &device, &node) == 2;
}

// An open node. It holds the State, so it stays usable after the SimBackend is destroyed, and
// registers itself in handles so the input sink can fill its queue.
struct Handle final : hid::Device {
    Handle(std::shared_ptr<SimBackend::State> state, int deviceIndex, int nodeIndex,
           hid::Access accessMode)
        : m_state(std::move(state)), device(deviceIndex), node(nodeIndex), access(accessMode),
          m_path(pathFor(deviceIndex, nodeIndex)) {
        std::lock_guard lock(m_state->mutex);
        // Recorded under the lock; alive() compares it with the entry's current generation.
        generation = m_state->entries[device].generation;
        m_state->handles.push_back(this);
    }

    ~Handle() override {
        std::lock_guard lock(m_state->mutex);
        auto& list = m_state->handles;
        // Leaving the list under the lock keeps the sink from pushing into a destroyed queue.
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }

    const std::string& path() const override { return m_path; }

    // Callers hold the mutex. False once the device is unplugged, or replugged since this handle
    // was opened.
    bool alive() const {
        const auto& entry = m_state->entries[device];
        return entry.plugged && entry.generation == generation;
    }

    bool setFeature(const uint8_t* data, size_t length) override {
        std::unique_lock lock(m_state->mutex);
        if (!alive())
            return false;
        m_state->log.push_back({LoggedReport::Kind::SetFeature, m_state->clock.now(), node,
                                std::vector<uint8_t>(data, data + length)});
        // The copy keeps the model alive after the lock is dropped.
        auto deviceModel = m_state->entries[device].device;
        // Counted before the model sees it, so the report that reaches unplugAfterReports is still
        // delivered; only later calls fail.
        m_state->countReport(device);
        // The model runs without the backend mutex: input it raises during this call goes to the
        // sink, which locks that same mutex.
        lock.unlock();
        return deviceModel->setFeature(node, data, length);
    }

    bool getFeature(uint8_t* data, size_t length) override {
        std::unique_lock lock(m_state->mutex);
        if (!alive())
            return false;
        auto& entry = m_state->entries[device];
        auto deviceModel = entry.device;
        const Faults faults = entry.faults;
        bool ok = false;
        // Garbage answers come from the generator and skip the model; silent leaves ok false, so
        // nothing is logged, yet the request is still counted below.
        if (faults.garbage) {
            for (size_t i = 0; i < length; ++i)
                data[i] = static_cast<uint8_t>(m_state->random());
            ok = true;
        } else if (!faults.silent) {
            lock.unlock();
            ok = deviceModel->getFeature(node, data, length);
            lock.lock();
        }
        if (ok)
            m_state->log.push_back({LoggedReport::Kind::GetFeature, m_state->clock.now(), node,
                                    std::vector<uint8_t>(data, data + length)});
        m_state->countReport(device);
        return ok;
    }

    int readInput(uint8_t* data, size_t length, int timeoutMs) override {
        std::unique_lock lock(m_state->mutex);
        // Wakes on unplug, queued input or interrupt; a negative timeout waits without limit.
        auto ready = [&] { return !alive() || !queue.empty() || interrupted; };
        if (timeoutMs < 0)
            m_state->inputArrived.wait(lock, ready);
        else
            m_state->inputArrived.wait_for(lock, std::chrono::milliseconds(timeoutMs), ready);
        // The interrupt is checked first and consumed, so the call returns 0 even when a report is
        // queued or the device is gone.
        if (interrupted) {
            interrupted = false;
            return 0;
        }
        // A dead handle returns -1 and leaves any queued reports unread.
        if (!alive())
            return -1;
        // A timeout with no data also returns 0.
        if (queue.empty())
            return 0;
        std::vector<uint8_t> report = std::move(queue.front());
        queue.pop_front();
        // A longer report is cut to the buffer: an 8-byte report read into a 5-byte buffer copies
        // and returns 5, and the other 3 bytes are lost.
        const size_t count = std::min(length, report.size());
        std::copy_n(report.begin(), count, data);
        return static_cast<int>(count);
    }

    void interrupt() override {
        std::lock_guard lock(m_state->mutex);
        interrupted = true;
        m_state->inputArrived.notify_all();
    }

    std::shared_ptr<SimBackend::State> m_state;
    int device;
    int node;
    hid::Access access;
    int generation = 0;
    std::string m_path;
    std::deque<std::vector<uint8_t>> queue;
    bool interrupted = false;
};

// Delivers hot-plug events on a thread of its own, like the kernel's monitor does, so a
// callback may call back into the backend.
class SimMonitor final : public hid::HotplugMonitor {
public:
    SimMonitor(std::shared_ptr<SimBackend::State> state, hid::HotplugCallback callback)
        : m_state(std::move(state)), m_callback(std::move(callback)) {
        // notify calls this with the State mutex held, so it only queues the event and wakes
        // run().
        m_sink = [this](const hid::HotplugEvent& event) {
            std::lock_guard lock(m_queueMutex);
            m_queue.push_back(event);
            m_wake.notify_all();
        };
        {
            std::lock_guard lock(m_state->mutex);
            m_state->monitors.push_back(&m_sink);
        }
        m_thread = std::thread([this] { run(); });
    }

    // The sink is withdrawn first so notify can no longer reach it, then the thread is stopped;
    // events still queued are dropped, because run returns as soon as m_stop is set.
    ~SimMonitor() override {
        {
            std::lock_guard lock(m_state->mutex);
            auto& list = m_state->monitors;
            list.erase(std::remove(list.begin(), list.end(), &m_sink), list.end());
        }
        {
            std::lock_guard lock(m_queueMutex);
            m_stop = true;
            m_wake.notify_all();
        }
        m_thread.join();
    }

private:
    void run() {
        std::unique_lock lock(m_queueMutex);
        for (;;) {
            m_wake.wait(lock, [&] { return m_stop || !m_queue.empty(); });
            if (m_stop)
                return;
            const hid::HotplugEvent event = m_queue.front();
            m_queue.pop_front();
            // The callback runs without the queue lock, so new events can be queued meanwhile.
            lock.unlock();
            m_callback(event);
            lock.lock();
        }
    }

    std::shared_ptr<SimBackend::State> m_state;
    hid::HotplugCallback m_callback;
    std::function<void(const hid::HotplugEvent&)> m_sink;
    std::mutex m_queueMutex;
    std::condition_variable m_wake;
    std::deque<hid::HotplugEvent> m_queue;
    bool m_stop = false;
    std::thread m_thread;
};

} // namespace

void SimBackend::State::countReport(int index) {
    Entry& entry = entries[index];
    ++entry.reports;
    // With unplugAfterReports 3 the third report brings reports to 3 and unplugs the device; with
    // 0 the first report does.
    if (entry.faults.unplugAfterReports >= 0 && entry.reports >= entry.faults.unplugAfterReports &&
        entry.plugged)
        setPlugged(index, false);
}

void SimBackend::State::setPlugged(int index, bool plugged) {
    Entry& entry = entries[index];
    // Repeating the current state changes nothing and sends no events.
    if (entry.plugged == plugged)
        return;
    entry.plugged = plugged;
    // Only a re-plug starts a new generation and restarts the count toward unplugAfterReports.
    if (plugged) {
        ++entry.generation;
        entry.reports = 0;
    }
    // Wakes blocked readInput calls, so their now-dead handles return -1.
    inputArrived.notify_all();
    // One event per node: unplugging device 0 with two nodes reports removal of sim:0.0 and
    // sim:0.1.
    for (int node = 0; node < entry.device->nodeCount(); ++node)
        notify({plugged ? hid::HotplugKind::Arrival : hid::HotplugKind::Removal,
                pathFor(index, node)});
}

// Runs with the mutex held; each registered sink only queues the event.
void SimBackend::State::notify(const hid::HotplugEvent& event) {
    for (auto* monitor : monitors)
        (*monitor)(event);
}

SimBackend::SimBackend(platform::Clock& clock) : m_state(std::make_shared<State>(clock)) {}

// Detaches every model's sink, so models stop calling into this backend's State.
SimBackend::~SimBackend() {
    std::lock_guard lock(m_state->mutex);
    for (auto& entry : m_state->entries)
        entry.device->setInputSink(nullptr);
}

int SimBackend::addDevice(std::shared_ptr<SimDevice> device, Faults faults) {
    std::lock_guard lock(m_state->mutex);
    // Entries are only appended, so an index stays valid for the backend's whole life.
    const int index = static_cast<int>(m_state->entries.size());
    // The sink captures a weak_ptr, so a model that outlives the backend does not keep State
    // alive, and its later input is dropped once State is gone.
    std::weak_ptr<State> weak = m_state;
    device->setInputSink([weak, index](int node, std::vector<uint8_t> report) {
        auto state = weak.lock();
        if (!state)
            return;
        std::lock_guard inputLock(state->mutex);
        if (!state->entries[index].plugged)
            return;
        state->log.push_back({LoggedReport::Kind::Input, state->clock.now(), node, report});
        // Input is dropped while unplugged; otherwise each live handle on this device and node
        // gets a copy unless it was opened write-only.
        for (Handle* handle : state->handles)
            if (handle->device == index && handle->node == node && handle->alive() &&
                handle->access != hid::Access::Write)
                handle->queue.push_back(report);
        state->inputArrived.notify_all();
    });
    m_state->entries.push_back({std::move(device), faults});
    return index;
}

void SimBackend::unplug(int deviceIndex) {
    std::lock_guard lock(m_state->mutex);
    m_state->setPlugged(deviceIndex, false);
}

void SimBackend::plug(int deviceIndex) {
    std::lock_guard lock(m_state->mutex);
    m_state->setPlugged(deviceIndex, true);
}

bool SimBackend::isPlugged(int deviceIndex) const {
    std::lock_guard lock(m_state->mutex);
    return m_state->entries[deviceIndex].plugged;
}

std::string SimBackend::nodePath(int deviceIndex, int node) const {
    return pathFor(deviceIndex, node);
}

Faults& SimBackend::faults(int deviceIndex) {
    std::lock_guard lock(m_state->mutex);
    return m_state->entries[deviceIndex].faults;
}

std::vector<LoggedReport> SimBackend::log() const {
    std::lock_guard lock(m_state->mutex);
    return m_state->log;
}

void SimBackend::clearLog() {
    std::lock_guard lock(m_state->mutex);
    m_state->log.clear();
}

std::vector<hid::DeviceInfo> SimBackend::enumerate() {
    std::lock_guard lock(m_state->mutex);
    std::vector<hid::DeviceInfo> devices;
    for (size_t index = 0; index < m_state->entries.size(); ++index) {
        const auto& entry = m_state->entries[index];
        if (!entry.plugged)
            continue;
        for (int node = 0; node < entry.device->nodeCount(); ++node) {
            hid::DeviceInfo info;
            info.path = pathFor(static_cast<int>(index), node);
            info.vendorId = entry.device->vendorId();
            info.productId = entry.device->productId();
            info.productName = entry.device->productName();
            info.collections = hid::parseReportDescriptor(entry.device->reportDescriptor(node));
            // Devices with denyOpen are still listed, marked inaccessible; unplugged devices are
            // left out.
            info.accessible = !entry.faults.denyOpen;
            devices.push_back(std::move(info));
        }
    }
    return devices;
}

hid::OpenResult SimBackend::open(const std::string& path, hid::Access access) {
    hid::OpenResult result;
    int device = -1, node = -1;
    {
        std::lock_guard lock(m_state->mutex);
        // Unparsable paths, unknown devices or nodes, and unplugged devices all count as NotFound,
        // which is checked before permission.
        if (!parsePath(path, device, node) || device < 0 ||
            device >= static_cast<int>(m_state->entries.size()) ||
            node >= m_state->entries[device].device->nodeCount() ||
            !m_state->entries[device].plugged) {
            result.error = hid::OpenError::NotFound;
            result.message = "cannot open " + path + ": no such device";
            return result;
        }
        if (m_state->entries[device].faults.denyOpen) {
            result.error = hid::OpenError::PermissionDenied;
            result.message = "no permission to open " + path;
            return result;
        }
    }
    // Made after the lock is released, because the Handle constructor takes the same mutex.
    result.device = std::make_unique<Handle>(m_state, device, node, access);
    return result;
}

std::unique_ptr<hid::HotplugMonitor> SimBackend::watch(hid::HotplugCallback callback) {
    return std::make_unique<SimMonitor>(m_state, std::move(callback));
}

} // namespace sim
