#pragma once

#include <filesystem>
#include <string>

namespace platform {

// The advisory lock every process of ours holds on a device for the length of one write
// sequence (a keyboard's Apply, a mouse's profile), so that the program and a tool started
// with --standalone never interleave their frames: a keyboard mixing two multi-frame memory
// writes keeps wrong bytes. The lock is flock(2) on a file per device in
// $XDG_RUNTIME_DIR/tesselcaliper-locks. Simulated devices ("sim:...") belong to their own
// process and are not locked; without a runtime folder nothing is locked.
class DeviceLock {
public:
    enum class Wait { Yes, No };
    explicit DeviceLock(const std::string& devicePath, Wait wait = Wait::Yes);
    ~DeviceLock();
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

    // True when the lock is ours (Wait::No: false when another holder has it).
    bool held() const { return m_fd >= 0; }

    // The lock file of a device: one name inside the lock folder whatever the path holds.
    // Empty for simulated devices and without $XDG_RUNTIME_DIR.
    static std::filesystem::path lockFile(const std::string& devicePath);

private:
    int m_fd = -1;
};

} // namespace platform
