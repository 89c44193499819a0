#include "platform/os/DeviceLock.h"

#include <cerrno>
#include <cstdlib>

#include <fcntl.h>
#include <sys/file.h>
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

DeviceLock::DeviceLock(const std::string& devicePath, Wait wait) {
    const std::filesystem::path file = lockFile(devicePath);
    if (file.empty())
        return;
    std::error_code error;
    std::filesystem::create_directory(file.parent_path(), error);
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return;
    int result = 0;
    do
        result = ::flock(fd, LOCK_EX | (wait == Wait::No ? LOCK_NB : 0));
    while (result != 0 && errno == EINTR);
    if (result != 0) {
        ::close(fd);
        return;
    }
    m_fd = fd;
}

DeviceLock::~DeviceLock() {
    if (m_fd >= 0)
        ::close(m_fd); // closing the last descriptor releases the lock
}

} // namespace platform
