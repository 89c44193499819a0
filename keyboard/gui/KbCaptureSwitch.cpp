/*
 * Sends capture on and off over the link, holding a capture-on back while the busy query says a
 * synchronisation runs. The flags m_on and m_queued are the shared state: start sets one, poll
 * turns queued into on, stop clears both.
 */
#include "keyboard/gui/KbCaptureSwitch.h"

#include "keyboard/device/KbHidLink.h"

namespace tessel {

KbCaptureSwitch::KbCaptureSwitch(kb::KbHidLink& link, BusyQuery syncBusy)
    : m_link(link), m_syncBusy(std::move(syncBusy)) {}

KbCaptureSwitch::Start KbCaptureSwitch::start() {
    if (listening())
        return Start::AlreadyOn;
    if (syncBusy()) {
        m_queued = true;
        return Start::Queued;
    }
    m_link.captureOn();
    m_on = true;
    return Start::Sent;
}

bool KbCaptureSwitch::poll() {
    // The owner must call this repeatedly; nothing else sends a queued capture.
    if (!m_queued || syncBusy())
        return false;
    m_queued = false;
    m_link.captureOn();
    m_on = true;
    return true;
}

void KbCaptureSwitch::stop(uint8_t offFlags) {
    // A queued capture is dropped without a capture-off, since the keyboard never received one.
    m_queued = false;
    if (!m_on)
        return;
    m_on = false;
    m_link.captureOff(offFlags);
}

uint8_t KbCaptureSwitch::offFlags(const kb::KbSettings& settings, uint8_t keptBits) {
    uint8_t flags = 0;
    if ((settings.keysMode & 1) != 0)
        flags |= 0x80;
    if (settings.altF4Lock != 0)
        flags |= 0x40;
    // Only bit 4 of keptBits passes: 0xFF gives 0x10. With keysMode 3, altF4Lock 1, the other
    // locks 0 and keptBits 0, the result is 0xC0.
    flags |= keptBits & 0x10;
    if (settings.winKeyLock != 0)
        flags |= 0x04;
    if (settings.allKeysLock != 0)
        flags |= 0x01;
    return flags;
}

} // namespace tessel
