// The keyboard's command set: memory reads and writes through load/program/read-request
// frames, apply, the settings query and the key-capture frames. Each public call holds the
// link's lock for its whole sequence, waits included, so no other frame slips in between.
#include "keyboard/device/KbHidLink.h"

namespace kb {
namespace {

constexpr uint8_t kClassMemory = 0x18;
constexpr uint8_t kClassSettings = 0x09;

// Flag bits of the memory class (bit 0 is set by every command but abandon).
constexpr uint8_t kLoad = 0x03;
constexpr uint8_t kProgram = 0x09;
constexpr uint8_t kFinish = 0x01;
constexpr uint8_t kAbandon = 0x00;
constexpr uint8_t kReadRequest = 0x05;
constexpr uint8_t kApply = 0x11;

constexpr uint8_t kSettingsQuery = 0x41;
constexpr uint8_t kCaptureOn = 0x40;
constexpr size_t kCaptureFrameLength = 8;
constexpr size_t kSettingsAnswerLength = 16;

} // namespace

void KbHidLink::memoryFrameLocked(uint8_t flags, int index, int address, uint8_t data,
                                  uint8_t count) {
    m_buffer[0] = 0x07;
    m_buffer[1] = kClassMemory;
    m_buffer[2] = flags;
    m_buffer[3] = static_cast<uint8_t>(index);
    m_buffer[4] = static_cast<uint8_t>(address % 256);
    m_buffer[5] = static_cast<uint8_t>(address / 256);
    m_buffer[6] = data;
    m_buffer[7] = count;
    sendLocked();
}

std::vector<uint8_t> KbHidLink::readBytes(int address, int count) {
    std::lock_guard lock(m_mutex);
    return readBytesLocked(address, count);
}

std::vector<uint8_t> KbHidLink::readBytesLocked(int address, int count) {
    std::vector<uint8_t> result(static_cast<size_t>(std::max(count, 0)), 0);
    if (count <= 0)
        return result;
    const auto last = static_cast<uint8_t>(count - 1);
    for (int i = 0; i < count; ++i)
        memoryFrameLocked(kLoad, i, address, 0, last);
    waitMs(1);
    memoryFrameLocked(kAbandon, 0, address, 0, 0);
    waitMs(1);
    for (int i = 0; i < count; ++i) {
        memoryFrameLocked(kReadRequest, i, address, 0, last);
        waitMs(1);
        getLocked(m_featureLength);
        result[i] = m_buffer[1];
    }
    waitMs(1);
    memoryFrameLocked(kFinish, 0, 0, 0, 0);
    return result;
}

void KbHidLink::writeBytes(int address, const uint8_t* bytes, int count) {
    std::lock_guard lock(m_mutex);
    if (count <= 0)
        return;
    const auto last = static_cast<uint8_t>(count - 1);
    for (int i = 0; i < count; ++i)
        memoryFrameLocked(kLoad, i, address, bytes[i], last);
    waitMs(2);
    memoryFrameLocked(kProgram, 0, address, 0, last);
    waitMs(10);
    memoryFrameLocked(kFinish, 0, address, 0, 0);
}

void KbHidLink::apply() {
    std::lock_guard lock(m_mutex);
    applyLocked();
}

void KbHidLink::applyLocked() {
    memoryFrameLocked(kApply, 0, 0, 0, 0);
    waitMs(10);
    memoryFrameLocked(kAbandon, 0, 0, 0, 0);
}

int KbHidLink::querySettingsBase() {
    std::lock_guard lock(m_mutex);
    std::fill(m_buffer.begin(), m_buffer.begin() + 8, 0);
    m_buffer[0] = 0x07;
    m_buffer[1] = kClassSettings;
    m_buffer[2] = kSettingsQuery;
    sendLocked();
    waitMs(200);
    getLocked(kSettingsAnswerLength);
    return m_buffer[14] + 256 * m_buffer[15];
}

// The capture frames set bytes 0 to 2 only; the rest of the frame keeps what the buffer held.
void KbHidLink::captureOn() {
    std::lock_guard lock(m_mutex);
    m_buffer[0] = 0x07;
    m_buffer[1] = kClassSettings;
    m_buffer[2] = kCaptureOn;
    sendLocked(kCaptureFrameLength);
}

void KbHidLink::captureOff(uint8_t flags) {
    std::lock_guard lock(m_mutex);
    m_buffer[0] = 0x07;
    m_buffer[1] = kClassSettings;
    m_buffer[2] = flags;
    sendLocked(kCaptureFrameLength);
}

} // namespace kb
