#include "keyboard/device/KbHidLink.h"

#include "platform/ini/IniFile.h"
#include "platform/os/DeviceLock.h"

#include <algorithm>
#include <cstring>

namespace kb {
namespace {

constexpr uint16_t kReadUsagePage = 0xFF00;
constexpr uint16_t kWriteUsagePage = 0xFF01;
constexpr int kMaxInterfaces = 128;
constexpr size_t kIdentityFieldChars = 17;
// The settings query is answered in a 16-byte report; the shared buffer holds at least that.
constexpr size_t kMinimumBuffer = 16;
constexpr int kProbeTops[] = {511, 1023, 2047, 4095, 8191, 16383};

} // namespace

IdentityString identityFromText(const std::string& companyName, const std::string& keyboardName) {
    IdentityString identity{};
    const std::string text = companyName + keyboardName;
    std::copy_n(text.begin(), std::min(text.size(), identity.size()), identity.begin());
    return identity;
}

IdentityString identityFromConfig(const std::filesystem::path& configIni) {
    const auto document = ini::IniDocument::load(configIni);
    return identityFromText(document.readString("Init", "KBCOMPANY_NAME", "", kIdentityFieldChars),
                            document.readString("Init", "KB_NAME", "", kIdentityFieldChars));
}

KbHidLink::KbHidLink(hid::Backend& backend, platform::Clock& clock)
    : m_backend(backend), m_clock(clock), m_buffer(kMinimumBuffer, 0) {}

KbHidLink::~KbHidLink() = default;

void KbHidLink::setIdentityString(const IdentityString& identity) {
    std::lock_guard lock(m_mutex);
    m_identity = identity;
}

void KbHidLink::setIdentityCheck(bool on) {
    std::lock_guard lock(m_mutex);
    m_identityCheck = on;
}

bool KbHidLink::open() {
    std::lock_guard lock(m_mutex);
    m_deniedPaths.clear();
    m_lost = false;
    int examined = 0;
    for (const hid::DeviceInfo& node : m_backend.enumerate()) {
        for (const hid::Capabilities& collection : node.collections) {
            if (examined++ >= kMaxInterfaces)
                return false;
            const bool firstPair = node.productId == kFirstPairProduct;
            if (node.vendorId != kVendorId || (!firstPair && node.productId != kSecondPairProduct))
                continue;
            if (!node.accessible) {
                if (std::find(m_deniedPaths.begin(), m_deniedPaths.end(), node.path) ==
                    m_deniedPaths.end())
                    m_deniedPaths.push_back(node.path);
                continue;
            }
            m_firstPair = firstPair;
            if (collection.usage != 1)
                continue;
            if (collection.usagePage == kReadUsagePage) {
                auto opened = m_backend.open(node.path, hid::Access::Read);
                if (opened.device)
                    m_readHandle = std::move(opened.device);
                else if (opened.error == hid::OpenError::PermissionDenied)
                    m_deniedPaths.push_back(node.path);
            } else if (collection.usagePage == kWriteUsagePage) {
                m_featureLength = collection.featureReportByteLength;
                m_buffer.assign(std::max(m_featureLength, kMinimumBuffer), 0);
                auto opened = m_backend.open(node.path, hid::Access::Write);
                if (opened.device)
                    m_writeHandle = std::move(opened.device);
                else if (opened.error == hid::OpenError::PermissionDenied)
                    m_deniedPaths.push_back(node.path);
            }
            if (!m_readHandle || !m_writeHandle)
                continue;
            m_devicePath = node.path;
            if (m_firstPair && m_identityCheck) {
                m_identityProbed = true;
                // The probe is a sequence of memory reads: another process's write sequence
                // between its frames would move the keyboard's address under it, and its
                // reads would move the other's writes.
                const platform::DeviceLock deviceLock(m_devicePath);
                if (!probeIdentity()) {
                    close();
                    continue;
                }
            }
            m_keyboardPresent = true;
            return true;
        }
    }
    return false;
}

void KbHidLink::close() {
    std::lock_guard lock(m_mutex);
    m_readHandle.reset();
    m_writeHandle.reset();
}

bool KbHidLink::isOpen() const {
    std::lock_guard lock(m_mutex);
    return m_readHandle && m_writeHandle && !m_lost;
}

bool KbHidLink::probeIdentity() {
    bool found = false;
    for (int top : kProbeTops) {
        std::vector<uint8_t> stored;
        for (int chunk = 0; chunk < 8; ++chunk) {
            const auto bytes = readBytesLocked(top - 63 + 8 * chunk, 8);
            stored.insert(stored.end(), bytes.begin(), bytes.end());
        }
        if (std::equal(stored.begin(), stored.end(), m_identity.begin())) {
            m_memoryTop = top;
            found = true;
            break;
        }
    }
    if (!found)
        m_memoryTop = 16383;
    applyLocked();
    return found;
}

KbHidLink::ChangeResult KbHidLink::handleDeviceChange(const hid::HotplugEvent& event) {
    std::lock_guard lock(m_mutex);
    if (m_devicePath.empty() || event.path != m_devicePath)
        return ChangeResult::Ignored;
    if (event.kind == hid::HotplugKind::Arrival) {
        if (m_reopen)
            return ChangeResult::Ignored;
        m_reopen = open();
        return m_reopen ? ChangeResult::Reopened : ChangeResult::ReopenFailed;
    }
    m_reopen = false;
    sendRelease();
    return ChangeResult::Removed;
}

void KbHidLink::sendRelease() {
    std::lock_guard lock(m_mutex);
    if (!m_writeHandle)
        return;
    const uint8_t release[] = {0x07, 0x20, 0x00, 0x00};
    std::copy(std::begin(release), std::end(release), m_buffer.begin());
    sendLocked();
}

std::vector<uint8_t> KbHidLink::reportBuffer() const {
    std::lock_guard lock(m_mutex);
    return m_buffer;
}

void KbHidLink::sendLocked() {
    sendLocked(m_featureLength);
}

// A send on a missing handle goes nowhere, like a call on an invalid handle: the protocol
// has no acknowledgements, so the sequence carries on either way. A refused report still
// marks the keyboard as lost (it was pulled out), so that no caller reports a run into the
// void as done.
void KbHidLink::sendLocked(size_t length) {
    if (m_writeHandle && length > 0 &&
        !m_writeHandle->setFeature(m_buffer.data(), std::min(length, m_buffer.size())))
        m_lost = true;
}

// A read the keyboard does not answer leaves the buffer as it was, which no caller may take
// for the keyboard's memory: it marks the keyboard as lost like a refused report.
void KbHidLink::getLocked(size_t length) {
    m_buffer[0] = 0x07;
    if (m_writeHandle && length > 0 &&
        !m_writeHandle->getFeature(m_buffer.data(), std::min(length, m_buffer.size())))
        m_lost = true;
}

void KbHidLink::waitMs(int milliseconds) {
    m_clock.sleepUntil(m_clock.now() + std::chrono::milliseconds(milliseconds));
}

} // namespace kb
