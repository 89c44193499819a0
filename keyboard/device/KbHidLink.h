#pragma once

#include "platform/hid/Hid.h"
#include "platform/os/Clock.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace kb {

// The accepted keyboards (vendor 0x30FA): the first pair must pass the identity probe at
// start-up, the second is taken as it is.
inline constexpr uint16_t kVendorId = 0x30FA;
inline constexpr uint16_t kFirstPairProduct = 0x2350;
inline constexpr uint16_t kSecondPairProduct = 0x2130;
// The udev rule that gives the logged-in user access to the keyboard (assets/udev).
inline constexpr const char* kUdevRuleFile = "70-tessel.rules";

using IdentityString = std::array<uint8_t, 64>;

// The identity string: KBCOMPANY_NAME followed by KB_NAME of section Init of config.ini
// (each at most 17 characters), as bytes, cut or zero-padded to 64.
IdentityString identityFromConfig(const std::filesystem::path& configIni);
IdentityString identityFromText(const std::string& companyName, const std::string& keyboardName);

// The keyboard link: finds the keyboard among the HID nodes, opens its two vendor
// collections (0xFF00 for reading, 0xFF01 for every feature report) and exchanges eight-byte
// command frames in feature report 7. Every exchange, and every whole command sequence, holds
// the link's lock, so the window thread and the synchronisation worker never interleave
// frames. Waits are kept against absolute deadlines on the link's clock.
class KbHidLink {
public:
    explicit KbHidLink(hid::Backend& backend, platform::Clock& clock = platform::Clock::system());
    ~KbHidLink();
    KbHidLink(const KbHidLink&) = delete;
    KbHidLink& operator=(const KbHidLink&) = delete;

    void setIdentityString(const IdentityString& identity);
    // On only while the program sets up its window: the probe runs only then.
    void setIdentityCheck(bool on);

    // Discovery over every HID node and collection. True when a keyboard is accepted.
    bool open();
    void close();
    // True while both handles are open and no report has been refused since: a keyboard
    // that was pulled out refuses every report, and callers must not take its silence for
    // success.
    bool isOpen() const;

    bool identityProbed() const { return m_identityProbed; }
    // A report was refused since the last discovery: the keyboard went away.
    bool deviceLost() const { return m_lost; }
    bool firstPair() const { return m_firstPair; }
    int memoryTop() const { return m_memoryTop; }
    bool keyboardPresent() const { return m_keyboardPresent; }
    bool reopened() const { return m_reopen; }
    const std::string& devicePath() const { return m_devicePath; }
    size_t featureReportLength() const { return m_featureLength; }
    // Nodes that matched but could not be opened for lack of permission (for a clear message).
    const std::vector<std::string>& deniedPaths() const { return m_deniedPaths; }

    // Arrival and removal of HID nodes. Arrival of our path while not reopened runs
    // discovery again (without probe); removal of our path sends the release frame and
    // returns Removed: the caller ends the program.
    enum class ChangeResult { Ignored, Reopened, ReopenFailed, Removed };
    ChangeResult handleDeviceChange(const hid::HotplugEvent& event);

    // The release frame 07 20 00 00, sent when the program ends; only with an open handle.
    void sendRelease();

    // The keyboard's command set. Each call is one uninterrupted sequence.
    std::vector<uint8_t> readBytes(int address, int count);
    void writeBytes(int address, const uint8_t* bytes, int count);
    void apply();
    int querySettingsBase();
    void captureOn();
    void captureOff(uint8_t flags);

    // The shared report buffer as the last exchange left it (tests and tools).
    std::vector<uint8_t> reportBuffer() const;

private:
    bool probeIdentity();
    void sendLocked();
    void sendLocked(size_t length);
    void getLocked(size_t length);
    void memoryFrameLocked(uint8_t flags, int index, int address, uint8_t data, uint8_t count);
    std::vector<uint8_t> readBytesLocked(int address, int count);
    void applyLocked();
    void waitMs(int milliseconds);

    hid::Backend& m_backend;
    platform::Clock& m_clock;
    mutable std::recursive_mutex m_mutex;
    std::unique_ptr<hid::Device> m_readHandle;
    std::unique_ptr<hid::Device> m_writeHandle;
    std::vector<uint8_t> m_buffer;
    size_t m_featureLength = 0;
    std::string m_devicePath;
    IdentityString m_identity{};
    bool m_identityCheck = false;
    bool m_identityProbed = false;
    bool m_firstPair = false;
    bool m_keyboardPresent = false;
    bool m_reopen = false;
    int m_memoryTop = 0;
    std::vector<std::string> m_deniedPaths;
    bool m_lost = false;
};

} // namespace kb
