#include "platform/os/DeviceLock.h"

#include <cerrno>
#include <cstdlib>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

std::filesystem::path DeviceLock::lockFile(const std::string& devicePath) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || *runtime == '\0' || devicePath.empty() || devicePath.rfind("sim:", 0) == 0)
        return {};
    // "/dev/hidraw3" becomes "dev_hidraw3.lock": no separator or dot-only name survives, so
    // the file stays in the lock folder.
    std::string name;
    for (const char c : devicePath) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '_';
        name += plain ? c : '_';
    }
    const auto first = name.find_first_not_of('_');
    name = first == std::string::npos ? std::string("device") : name.substr(first);
    return std::filesystem::path(runtime) / "tesselcaliper-locks" / (name + ".lock");
}

namespace {

enum class Taken { Yes, Busy, Failed };

Taken lockDescriptor(int fd, DeviceLock::Wait wait) {
    int result = 0;
    do
        result = ::flock(fd, LOCK_EX | (wait == DeviceLock::Wait::No ? LOCK_NB : 0));
    while (result != 0 && errno == EINTR);
    if (result == 0)
        return Taken::Yes;
    return errno == EWOULDBLOCK ? Taken::Busy : Taken::Failed;
}

// Opens what is to be locked and locks it: the descriptor, or -1 (busy true when another
// holder has it and Wait::No was asked).
int lockOpened(int fd, DeviceLock::Wait wait, bool& busy) {
    if (fd < 0)
        return -1;
    const Taken taken = lockDescriptor(fd, wait);
    if (taken == Taken::Yes)
        return fd;
    busy = taken == Taken::Busy;
    ::close(fd);
    return -1;
}

// The device node, when the path names one: read-only is enough for flock, and the node is
// opened without blocking and without becoming a terminal.
int openNode(const std::string& devicePath) {
    if (devicePath.rfind("/dev/", 0) != 0)
        return -1;
    const int fd = ::open(devicePath.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return -1;
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISCHR(status.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

int openLockFile(const std::filesystem::path& file) {
    if (file.empty())
        return -1;
    std::error_code error;
    std::filesystem::create_directory(file.parent_path(), error);
    return ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
}

} // namespace

DeviceLock::DeviceLock(const std::string& devicePath, Wait wait) {
    if (devicePath.rfind("sim:", 0) == 0)
        return;
    bool busy = false;
    m_fileFd = lockOpened(openLockFile(lockFile(devicePath)), wait, busy);
    if (busy)
        return;
    m_nodeFd = lockOpened(openNode(devicePath), wait, busy);
    if (busy && m_fileFd >= 0) {
        ::close(m_fileFd);
        m_fileFd = -1;
    }
}

DeviceLock::~DeviceLock() {
    // Closing the last descriptor releases a lock; the node goes first, the reverse order.
    if (m_nodeFd >= 0)
        ::close(m_nodeFd);
    if (m_fileFd >= 0)
        ::close(m_fileFd);
}

} // namespace platform
