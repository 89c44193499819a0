#pragma once

#include "keyboard/app/KbSettings.h"

#include <cstdint>
#include <functional>

namespace kb {
class KbHidLink;
}

namespace tessel {

// Suspends the keyboard's own shortcuts while the key settings dialog listens for a key
// press (capture on) and gives them back with the profile's lock switches (capture off).
// A synchronisation writes the keyboard's memory in long sequences of frames; the capture
// frames must not land in the middle of one, so a capture asked for while a synchronisation
// runs waits until it has ended (poll() sends it then).
class KbCaptureSwitch {
public:
    enum class Start { Sent, Queued, AlreadyOn };
    using BusyQuery = std::function<bool()>;

    KbCaptureSwitch(kb::KbHidLink& link, BusyQuery syncBusy);

    Start start();
    // Sends a queued capture-on once no synchronisation runs; true when it went out.
    bool poll();
    // Ends the capture: a queued one is dropped, a sent one is answered by capture off.
    void stop(uint8_t offFlags);

    bool listening() const { return m_on || m_queued; }
    bool on() const { return m_on; }
    bool queued() const { return m_queued; }

    // The capture-off flags byte: bit 7 key-map mode, bit 6 Alt+F4 lock, bit 4 as the last
    // synchronisation read it back, bit 2 Windows-key lock, bit 0 all-keys lock.
    static uint8_t offFlags(const kb::KbSettings& settings, uint8_t keptBits);

private:
    bool syncBusy() const { return m_syncBusy && m_syncBusy(); }

    kb::KbHidLink& m_link;
    BusyQuery m_syncBusy;
    bool m_on = false;
    bool m_queued = false;
};

} // namespace tessel
