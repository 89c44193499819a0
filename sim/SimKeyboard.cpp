#include "sim/SimKeyboard.h"

#include <algorithm>
#include <cstring>

namespace sim {
namespace {

constexpr uint8_t kReportId = 7;
constexpr uint8_t kClassMemory = 0x18;
constexpr uint8_t kClassSettings = 0x09;
constexpr uint8_t kClassRelease = 0x20;

// Flags of the memory class: every command but abandon sets bit 0.
constexpr uint8_t kLoad = 0x03;
constexpr uint8_t kProgram = 0x09;
constexpr uint8_t kFinish = 0x01;
constexpr uint8_t kAbandon = 0x00;
constexpr uint8_t kReadRequest = 0x05;
constexpr uint8_t kApply = 0x11;

constexpr uint8_t kSettingsQuery = 0x41;
constexpr uint8_t kCaptureOn = 0x40;

// The 0xFF00 collection: an eight-byte input report 6 that the host only opens.
const std::vector<uint8_t> kReadCollection = {
    0x06, 0x00, 0xFF, // usage page 0xFF00
    0x09, 0x01,       // usage 1
    0xA1, 0x01,       // application collection
    0x85, 0x06,       //   report id 6
    0x15, 0x00,       //   logical minimum 0
    0x26, 0xFF, 0x00, //   logical maximum 255
    0x75, 0x08,       //   report size 8
    0x95, 0x08,       //   report count 8
    0x09, 0x01,       //   usage 1
    0x81, 0x02,       //   input (data, variable, absolute)
    0xC0,             // end collection
};

// The 0xFF01 collection: feature report 7 carrying the command frames and their answers.
const std::vector<uint8_t> kCommandCollection = {
    0x06, 0x01, 0xFF, // usage page 0xFF01
    0x09, 0x01,       // usage 1
    0xA1, 0x01,       // application collection
    0x85, 0x07,       //   report id 7
    0x15, 0x00,       //   logical minimum 0
    0x26, 0xFF, 0x00, //   logical maximum 255
    0x75, 0x08,       //   report size 8
    0x95, 0x20,       //   report count 32
    0x09, 0x01,       //   usage 1
    0xB1, 0x02,       //   feature (data, variable, absolute)
    0xC0,             // end collection
};

int address(const uint8_t* frame) {
    return frame[4] | (frame[5] << 8);
}

} // namespace

SimKeyboard::SimKeyboard(Options options)
    : m_options(std::move(options)), m_memory(kMemorySize, 0xFF) {
    m_options.memoryTop = std::clamp(m_options.memoryTop, 63, kMemorySize - 1);
    std::fill(m_memory.begin(), m_memory.begin() + m_options.memoryTop + 1, 0x00);
    const int identityStart = m_options.memoryTop - 63;
    for (size_t i = 0; i < 64; ++i)
        m_memory[identityStart + i] =
            i < m_options.identity.size() ? static_cast<uint8_t>(m_options.identity[i]) : 0;
}

std::string SimKeyboard::productName() const {
    return "Simulated gaming keyboard";
}

int SimKeyboard::nodeCount() const {
    return m_options.layout == NodeLayout::OneNode ? 1 : 2;
}

std::vector<uint8_t> SimKeyboard::reportDescriptor(int node) const {
    if (m_options.layout == NodeLayout::OneNode) {
        std::vector<uint8_t> both = kReadCollection;
        both.insert(both.end(), kCommandCollection.begin(), kCommandCollection.end());
        return both;
    }
    return node == 0 ? kReadCollection : kCommandCollection;
}

bool SimKeyboard::setFeature(int node, const uint8_t* data, size_t length) {
    if (length < 8 || data[0] != kReportId)
        return false;
    // Only the command collection carries report 7.
    if (m_options.layout == NodeLayout::TwoNodes && node != 1)
        return false;
    std::lock_guard lock(m_mutex);
    handleFrame(data);
    return true;
}

bool SimKeyboard::getFeature(int node, uint8_t* data, size_t length) {
    if (length < 2 || data[0] != kReportId)
        return false;
    if (m_options.layout == NodeLayout::TwoNodes && node != 1)
        return false;
    std::lock_guard lock(m_mutex);
    std::fill(data, data + length, 0);
    data[0] = kReportId;
    const size_t count = std::min(length, m_pendingAnswer.size());
    std::copy_n(m_pendingAnswer.begin(), count, data);
    m_pendingAnswer.clear();
    return true;
}

void SimKeyboard::handleFrame(const uint8_t* frame) {
    switch (frame[1]) {
    case kClassMemory:
        handleMemoryFrame(frame);
        break;
    case kClassSettings:
        // While capturing, the next settings frame ends the capture whatever its flags.
        if (!m_captureOn && frame[2] == kSettingsQuery) {
            m_pendingAnswer.assign(16, 0);
            m_pendingAnswer[0] = kReportId;
            m_pendingAnswer[14] = static_cast<uint8_t>(m_options.settingsBase & 0xFF);
            m_pendingAnswer[15] = static_cast<uint8_t>(m_options.settingsBase >> 8);
        } else if (!m_captureOn && frame[2] == kCaptureOn) {
            m_captureOn = true;
        } else {
            m_captureOn = false;
            m_captureFlags = frame[2];
        }
        break;
    case kClassRelease:
        ++m_releaseCount;
        break;
    default:
        break;
    }
}

void SimKeyboard::handleMemoryFrame(const uint8_t* frame) {
    const int count = frame[7] + 1;
    switch (frame[2]) {
    case kLoad:
        m_loaded[frame[3]] = frame[6];
        break;
    case kProgram:
        program(address(frame), count);
        break;
    case kReadRequest:
        m_pendingAnswer = {kReportId, readByte(address(frame) + frame[3])};
        break;
    case kApply:
        ++m_applyCount;
        break;
    case kAbandon:
    case kFinish:
        m_loaded.fill(0);
        break;
    default:
        break;
    }
}

void SimKeyboard::program(int start, int count) {
    for (int i = 0; i < count; ++i)
        if (writable(start + i))
            m_memory[start + i] = m_loaded[i];
}

uint8_t SimKeyboard::readByte(int at) const {
    return at >= 0 && at < kMemorySize ? m_memory[at] : 0xFF;
}

// The identity string is read-only and nothing exists above the memory top.
bool SimKeyboard::writable(int at) const {
    return at >= 0 && at <= m_options.memoryTop - 64;
}

std::vector<uint8_t> SimKeyboard::memory() const {
    std::lock_guard lock(m_mutex);
    return m_memory;
}

void SimKeyboard::pokeMemory(int at, const std::vector<uint8_t>& bytes) {
    std::lock_guard lock(m_mutex);
    for (size_t i = 0; i < bytes.size() && at + i < m_memory.size(); ++i)
        m_memory[at + i] = bytes[i];
}

int SimKeyboard::applyCount() const {
    std::lock_guard lock(m_mutex);
    return m_applyCount;
}

int SimKeyboard::releaseCount() const {
    std::lock_guard lock(m_mutex);
    return m_releaseCount;
}

bool SimKeyboard::captureOn() const {
    std::lock_guard lock(m_mutex);
    return m_captureOn;
}

uint8_t SimKeyboard::lastCaptureFlags() const {
    std::lock_guard lock(m_mutex);
    return m_captureFlags;
}

} // namespace sim
