/*
 * Connects a SimDevice to the kernel through uhid. plug creates one UhidNode per device node,
 * giving each the device's ids, its name, a per-process unique text and that node's descriptor.
 * serve drains a node's events and answers get-feature and set-feature requests from the device
 * unless a fault switch replaces the answer. Input reports from the device arrive through the sink
 * installed in the constructor. The state sits under a recursive mutex because serve holds it
 * while calling unplug, which locks it again.
 */
#include "sim/bridge/Bridge.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <thread>
#include <unistd.h>

namespace bridge {

namespace {

// Room for any answer: the kernel passes on only as many bytes as the host asked for.
constexpr size_t kAnswerCapacity = 64;

// The hidraw node whose HID device carries our unique text, or "" while there is none.
std::string findHidraw(const std::string& uniq) {
    namespace fs = std::filesystem;
    // The error_code overload makes a missing /sys/class/hidraw an empty loop instead of an
    // exception. A match counts only once its /dev node exists.
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/sys/class/hidraw", error)) {
        std::ifstream uevent(entry.path() / "device" / "uevent");
        std::string line;
        while (std::getline(uevent, line))
            if (line == "HID_UNIQ=" + uniq && fs::exists("/dev" / entry.path().filename()))
                return ("/dev" / entry.path().filename()).string();
    }
    return {};
}

std::string hex(const uint8_t* data, size_t size) {
    std::string text;
    char byte[4];
    for (size_t i = 0; i < size; ++i) {
        // Two lowercase hex digits per byte, separated by single spaces, so 07 1C prints as "07
        // 1c".
        std::snprintf(byte, sizeof byte, i ? " %02x" : "%02x", data[i]);
        text += byte;
    }
    return text;
}

} // namespace

Bridge::Bridge(std::shared_ptr<sim::SimDevice> device, sim::Faults faults, bool verbose,
               std::ostream& log)
    : m_device(std::move(device)), m_faults(faults), m_verbose(verbose), m_log(log) {
    // The sink captures this; the destructor removes it before the nodes are dropped.
    m_device->setInputSink(
        [this](int node, std::vector<uint8_t> report) { sendInput(node, report); });
}

Bridge::~Bridge() {
    m_device->setInputSink(nullptr);
    unplug();
}

std::string Bridge::uniqFor(int node) const {
    // The pid and the node number keep the text distinct between nodes and between bridge
    // processes, and findHidraw looks for exactly this text.
    return "tc-uhid-bridge-" + std::to_string(::getpid()) + "-" + std::to_string(node);
}

bool Bridge::plug(std::string& error) {
    std::lock_guard lock(m_mutex);
    // Plugging an already plugged device does nothing and returns true.
    if (!m_nodes.empty())
        return true;
    for (int node = 0; node < m_device->nodeCount(); ++node) {
        UhidIdentity identity;
        identity.vendorId = m_device->vendorId();
        identity.productId = m_device->productId();
        identity.name = m_device->productName();
        identity.uniq = uniqFor(node);
        identity.reportDescriptor = m_device->reportDescriptor(node);
        auto uhid = std::make_unique<UhidNode>();
        if (!uhid->create(identity, error)) {
            // Nodes already created are dropped, so a failed plug leaves none behind; create has
            // filled in the error.
            m_nodes.clear();
            return false;
        }
        m_nodes.push_back(std::move(uhid));
    }
    // Reset on every plug, so unplug-after counts again from zero after a replug.
    m_reports = 0;
    m_unplugPending = false;
    char ids[32];
    std::snprintf(ids, sizeof ids, "%04x:%04x", m_device->vendorId(), m_device->productId());
    m_log << "bridge: plugged " << ids << " as " << m_nodes.size() << " uhid device(s)"
          << std::endl;
    return true;
}

void Bridge::unplug() {
    std::lock_guard lock(m_mutex);
    if (m_nodes.empty())
        return;
    m_nodes.clear();
    m_log << "bridge: unplugged after " << m_reports << " reports" << std::endl;
}

bool Bridge::isPlugged() const {
    std::lock_guard lock(m_mutex);
    return !m_nodes.empty();
}

bool Bridge::waitForHidraw(int timeoutMs, std::vector<std::string>& paths) {
    // Events are served on each pass, so requests the kernel makes while bringing the device up
    // get answers. The loop polls every 2 ms. With no nodes it never succeeds and returns false at
    // the deadline.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        paths.clear();
        for (size_t node = 0; node < nodeFds().size(); ++node) {
            serve(static_cast<int>(node));
            paths.push_back(findHidraw(uniqFor(static_cast<int>(node))));
        }
        bool all = !paths.empty();
        for (const auto& path : paths)
            all = all && !path.empty();
        if (all)
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

std::vector<int> Bridge::nodeFds() const {
    std::lock_guard lock(m_mutex);
    std::vector<int> fds;
    for (const auto& node : m_nodes)
        fds.push_back(node->fd());
    return fds;
}

void Bridge::serve(int node) {
    std::lock_guard lock(m_mutex);
    uhid_event event{};
    // The size is checked on each pass because unplug empties m_nodes, possibly inside this very
    // loop.
    while (node < static_cast<int>(m_nodes.size()) && m_nodes[node]->readEvent(event)) {
        handleEvent(node, event);
        if (m_unplugPending) {
            // The device goes away right after answering the report that used up its count.
            m_log << "bridge: unplug-after reached at " << m_reports << " reports" << std::endl;
            unplug();
            return;
        }
    }
}

void Bridge::handleEvent(int node, const uhid_event& event) {
    switch (event.type) {
    case UHID_GET_REPORT:
        answerGet(node, event);
        break;
    case UHID_SET_REPORT:
        answerSet(node, event);
        break;
    case UHID_START:
    case UHID_STOP:
    case UHID_OPEN:
    case UHID_CLOSE:
        if (m_verbose)
            m_log << "bridge: node " << node << " event " << event.type << std::endl;
        break;
    case UHID_OUTPUT:
        trace("output", node, event.u.output.data, event.u.output.size);
        break;
    default:
        break;
    }
}

void Bridge::answerGet(int node, const uhid_event& event) {
    const auto& request = event.u.get_report;
    // Requests that are not feature requests fail with EIO. garbage wins over silent and
    // randomises the whole buffer, including byte 0; the generator's fixed seed repeats the same
    // bytes on every run. silent alone leaves ok false, so the request gets EIO.
    std::vector<uint8_t> answer(kAnswerCapacity, 0);
    answer[0] = request.rnum;
    bool ok = false;
    if (request.rtype != UHID_FEATURE_REPORT) {
        ok = false;
    } else if (m_faults.garbage) {
        for (auto& byte : answer)
            byte = static_cast<uint8_t>(m_random());
        ok = true;
    } else if (!m_faults.silent) {
        ok = m_device->getFeature(node, answer.data(), answer.size());
    }
    m_nodes[node]->replyGetReport(request.id, ok ? 0 : EIO, answer.data(), answer.size());
    if (ok)
        trace("get", node, answer.data(), answer.size());
    // Every get request counts toward unplug-after, whether answered or not.
    countReport();
}

void Bridge::answerSet(int node, const uhid_event& event) {
    const auto& request = event.u.set_report;
    trace("set", node, request.data, request.size);
    // Sizes are tallied before the type check, so refused sets are counted too.
    ++m_setSizes[request.size];
    bool ok = request.rtype == UHID_FEATURE_REPORT &&
              m_device->setFeature(node, request.data, request.size);
    m_nodes[node]->replySetReport(request.id, ok ? 0 : EIO);
    countReport();
}

void Bridge::countReport() {
    ++m_reports;
    // A negative limit never triggers. With a limit of 0, the first report already marks the
    // device for removal.
    if (m_faults.unplugAfterReports >= 0 && m_reports >= m_faults.unplugAfterReports)
        m_unplugPending = true;
}

std::string Bridge::setFeatureSizes() const {
    std::lock_guard lock(m_mutex);
    std::string text;
    // The map orders lengths ascending, so this gives e.g. "9 bytes x 2, 33 bytes x 120".
    for (const auto& [size, count] : m_setSizes)
        text +=
            (text.empty() ? "" : ", ") + std::to_string(size) + " bytes x " + std::to_string(count);
    return text.empty() ? "none" : text;
}

bool Bridge::sendInput(int node, const std::vector<uint8_t>& report) {
    std::lock_guard lock(m_mutex);
    // Fails after unplug, or for a node that was never created.
    if (node < 0 || node >= static_cast<int>(m_nodes.size()))
        return false;
    trace("input", node, report.data(), report.size());
    // The moment the report goes to the kernel, on the clock the kernel stamps input events
    // with, so that a reader of what the programs make of the report can time the whole way.
    timespec written{};
    // Stamped before the write. The log shows sec * 1000000 + nsec / 1000, so 12 s and 345678901
    // ns print as 12345678 us.
    clock_gettime(CLOCK_MONOTONIC, &written);
    const bool sent = m_nodes[node]->sendInput(report.data(), report.size());
    if (m_verbose && sent)
        m_log << "bridge: input node " << node << " written at "
              << static_cast<long long>(written.tv_sec) * 1000000 + written.tv_nsec / 1000
              << " us" << std::endl;
    return sent;
}

void Bridge::trace(const char* kind, int node, const uint8_t* data, size_t size) {
    if (m_verbose)
        m_log << "bridge: " << kind << " node " << node << ": " << hex(data, size) << std::endl;
}

} // namespace bridge
