#pragma once

#include <filesystem>
#include <string>

namespace platform {

// The advisory lock every process of ours holds on a device for the length of one write
// sequence (a keyboard's Apply, a mouse's profile), so that the program and a tool started
// with --standalone never interleave their frames: a keyboard mixing two multi-frame memory
// writes keeps wrong bytes.
//
// Two flock(2) locks, always taken in this order:
// - a file per device in $XDG_RUNTIME_DIR/tesselcaliper-locks, which keeps the user's own
//   processes apart;
// - the device node itself (a character device under /dev), which reaches the processes of
//   every user: whoever may write to the device may open its node, and the node is one inode
//   for all of them. A lock file in a folder shared by all users would need a world-writable
//   folder, where another user could take the name first (a file nobody else may open, a
//   link elsewhere) and keep the device from everyone.
// Simulated devices ("sim:...") belong to their own process and are not locked; without a
// runtime folder only the node is locked.
class DeviceLock {
public:
    enum class Wait { Yes, No };
    explicit DeviceLock(const std::string& devicePath, Wait wait = Wait::Yes);
    ~DeviceLock();
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

    // True when a lock is ours (Wait::No: false when another holder has either).
    bool held() const { return m_fileFd >= 0 || m_nodeFd >= 0; }

    // The lock file of a device: one name inside the lock folder whatever the path holds.
    // Empty for simulated devices and without $XDG_RUNTIME_DIR.
    static std::filesystem::path lockFile(const std::string& devicePath);

private:
    int m_fileFd = -1;
    int m_nodeFd = -1;
};

} // namespace platform
