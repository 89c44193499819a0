/*
 * Finds the mouse among the backend's HID nodes, opens its input and command collections and
 * carries every command through one shared frame. open() walks the enumeration, examine() accepts
 * a node and records its path, and openCollection() fills whichever of the two handles is still
 * empty; firstExchange() then reads the level byte and may switch the model. All state sits behind
 * one recursive mutex, so work passed to locked() and handleDeviceChange() can call command() or
 * open() while the lock is already held. Input reads copy the handle under the lock and block
 * outside it.
 */
#include "mouse/device/MouseLink.h"

#include <algorithm>
#include <cctype>

namespace mouse {
namespace {

constexpr uint8_t kReportId = 7;

// Compares without regard to case; the unsigned char cast keeps std::tolower defined for bytes
// above 127, and checking the sizes first lets std::equal read b without running past its end.
bool sameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

MouseLink::MouseLink(hid::Backend& backend, platform::Clock& clock)
    : m_backend(backend), m_clock(clock), m_frame(kFirstExchangeLength, 0) {}

MouseLink::~MouseLink() = default;

bool MouseLink::hasCommandHandle() const {
    std::lock_guard lock(m_mutex);
    return m_commandHandle != nullptr;
}

bool MouseLink::hasInputHandle() const {
    std::lock_guard lock(m_mutex);
    return m_inputHandle != nullptr;
}

void MouseLink::close() {
    std::lock_guard lock(m_mutex);
    m_commandHandle.reset();
    m_inputHandle.reset();
}

bool MouseLink::open() {
    std::lock_guard lock(m_mutex);
    // The denied list describes only this search, so paths refused in an earlier search do not
    // linger.
    m_deniedPaths.clear();
    bool found = false;
    int tries = 0;
    for (const hid::DeviceInfo& info : m_backend.enumerate()) {
        // At most kMaxInterfaces nodes are looked at, rejected ones included.
        if (tries++ >= kMaxInterfaces)
            break;
        // examine() is called before the ||, so every node is examined even after one was
        // accepted.
        found = examine(info) || found;
        // Stops as soon as both handles exist, whether they came from one node or from two.
        if (m_commandHandle && m_inputHandle)
            break;
    }
    m_present = found;
    return found;
}

// One HID node: an accepted mouse sets the model (exact pairs only) and opens the
// collections of the node that the program uses.
bool MouseLink::examine(const hid::DeviceInfo& info) {
    if (!isAcceptedMouse(info.vendorId, info.productId))
        return false;
    if (auto model = modelForIds(info.vendorId, info.productId))
        m_model = *model;
    m_devicePath = info.path;
    if (std::find(m_nodePaths.begin(), m_nodePaths.end(), info.path) == m_nodePaths.end())
        m_nodePaths.push_back(info.path);
    for (const hid::Capabilities& caps : info.collections)
        openCollection(info, caps);
    return true;
}

void MouseLink::openCollection(const hid::DeviceInfo& info, const hid::Capabilities& caps) {
    const bool input = caps.usagePage == 0xFF00 && caps.usage == 1;
    const bool command = caps.usagePage == 0xFF01 && caps.usage == 1;
    // Returns for a collection that is neither of the two, or whose handle an earlier node already
    // opened.
    if ((!input || m_inputHandle) && (!command || m_commandHandle))
        return;
    hid::OpenResult opened = m_backend.open(info.path, input ? hid::Access::Read : hid::Access::ReadWrite);
    // A command collection that refuses read-write access is tried again write-only.
    if (!opened.device && command)
        opened = m_backend.open(info.path, hid::Access::Write);
    if (!opened.device) {
        // Only a permission refusal is recorded, for the access message; other failures leave no
        // trace.
        if (opened.error == hid::OpenError::PermissionDenied)
            m_deniedPaths.push_back(info.path);
        return;
    }
    if (input) {
        m_inputLength = caps.inputReportByteLength;
        m_inputHandle = std::move(opened.device);
    } else {
        m_featureLength = caps.featureReportByteLength;
        // resize keeps the bytes already in the frame and zero-fills new ones; the frame never
        // drops below the 8 bytes firstExchange needs, so a 6-byte feature report still leaves 8.
        m_frame.resize(std::max(m_featureLength, kFirstExchangeLength), 0);
        m_commandHandle = std::move(opened.device);
    }
}

uint8_t MouseLink::firstExchange() {
    std::lock_guard lock(m_mutex);
    m_frame[0] = kReportId;
    // The copy lets a missing or foreign answer be undone.
    const std::vector<uint8_t> before = m_frame;
    m_levelAnswered = m_commandHandle &&
                      m_commandHandle->getFeature(m_frame.data(), kFirstExchangeLength) &&
                      m_frame[0] == kReportId;
    if (!m_levelAnswered) {
        // Nothing from a mouse that did not answer, or that answered with another report,
        // may decide its model: the frame goes back to what it held.
        ++m_failedSends;
        m_frame = before;
        return 0;
    }
    const uint8_t level = m_frame[3];
    // Firmware level 8 and above can take the longer DPI table; a model 0 mouse is switched
    // to it with the answer sent back under command 0x1C.
    if ((level & 0xFE) >= 8) {
        // Clearing bit 0 does not move the threshold: level 7 gives 6 and stays below, 8 and 9
        // both give 8. Bytes 1-3 are rewritten for every model, and because the frame is shared,
        // later commands start from them.
        m_frame[1] = 0x1C;
        m_frame[2] = 0x00;
        m_frame[3] = 0x20;
        // The model changes only if the switch report reached the mouse; a refused send also
        // counts as a failed send.
        if (m_model == 0 && sendLocked(kFirstExchangeLength))
            m_model = 3;
    }
    return level;
}

bool MouseLink::command(const std::function<void(std::span<uint8_t>)>& build) {
    std::lock_guard lock(m_mutex);
    m_frame[0] = kReportId;
    // build sees the whole frame, which may be longer than the report that is sent.
    build(std::span<uint8_t>(m_frame.data(), m_frame.size()));
    // Until a command collection is opened m_featureLength is 0, so sendLocked refuses and counts
    // a failure.
    return sendLocked(m_featureLength);
}

uint64_t MouseLink::failedSends() const {
    std::lock_guard lock(m_mutex);
    return m_failedSends;
}

void MouseLink::locked(const std::function<void()>& work) {
    std::lock_guard lock(m_mutex);
    // The mutex is recursive, so work may call command() itself.
    work();
}

// Expects the lock to be held. The length is capped at the frame's size, so a longer request sends
// only the frame.
bool MouseLink::sendLocked(size_t length) {
    const bool sent = m_commandHandle && length > 0 &&
                      m_commandHandle->setFeature(m_frame.data(), std::min(length, m_frame.size()));
    if (!sent)
        ++m_failedSends;
    return sent;
}

int MouseLink::readInput(uint8_t* data, size_t length, int timeoutMs) {
    std::shared_ptr<hid::Device> handle;
    {
        std::lock_guard lock(m_mutex);
        // The copied pointer keeps the device alive if close() resets the member during a long
        // read, and the read runs without the lock so commands are not held up by it.
        handle = m_inputHandle;
    }
    return handle ? handle->readInput(data, length, timeoutMs) : -1;
}

void MouseLink::interruptInput() {
    std::shared_ptr<hid::Device> handle;
    {
        std::lock_guard lock(m_mutex);
        handle = m_inputHandle;
    }
    // Sent outside the lock, so it can reach a reader blocked in readInput.
    if (handle)
        handle->interrupt();
}

MouseLink::ChangeResult MouseLink::handleDeviceChange(const hid::HotplugEvent& event) {
    std::lock_guard lock(m_mutex);
    if (event.kind == hid::HotplugKind::Removal) {
        // Any recorded node of the mouse counts; clearing the flag lets the next arrival search
        // again.
        for (const std::string& path : m_nodePaths)
            if (sameName(path, event.path)) {
                m_present = false;
                return ChangeResult::Removed;
            }
        return ChangeResult::Ignored;
    }
    // A node path is not stable across a replug on Linux, so while no mouse is open every
    // arrival runs the search; nothing is sent to the mouse on arrival.
    if (m_present)
        return ChangeResult::Ignored;
    // open() locks the recursive mutex again, which this thread already holds.
    return open() ? ChangeResult::Reopened : ChangeResult::ReopenFailed;
}

std::vector<uint8_t> MouseLink::frame() const {
    std::lock_guard lock(m_mutex);
    // Returned by value, a snapshot taken under the lock.
    return m_frame;
}

} // namespace mouse
