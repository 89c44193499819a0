/*
 * Makes or reuses a FIFO at the given path, opens it, and turns whatever bytes have arrived into
 * word-split commands. A line that arrives in pieces waits in m_pending between calls and is
 * returned only once its newline comes, so open must succeed before readCommands is used.
 */
#include "sim/bridge/ControlChannel.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace bridge {

ControlChannel::~ControlChannel() {
    if (m_fd >= 0)
        ::close(m_fd);
}

bool ControlChannel::open(const std::string& path, std::string& error) {
    struct stat info {};
    // When nothing exists at the path, a FIFO is made there; an existing file that is not a FIFO
    // is refused rather than reused.
    if (::stat(path.c_str(), &info) != 0) {
        if (::mkfifo(path.c_str(), 0600) != 0) {
            error = "cannot make " + path + ": " + std::strerror(errno);
            return false;
        }
    } else if (!S_ISFIFO(info.st_mode)) {
        error = path + " is not a FIFO";
        return false;
    }
    // O_NONBLOCK makes read fail at once when nothing is waiting, which ends the read loop below
    // instead of blocking the caller.
    m_fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (m_fd < 0) {
        error = "cannot open " + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

std::vector<std::vector<std::string>> ControlChannel::readCommands() {
    char chunk[512];
    ssize_t count;
    while ((count = ::read(m_fd, chunk, sizeof chunk)) > 0)
        m_pending.append(chunk, static_cast<size_t>(count));
    std::vector<std::vector<std::string>> commands;
    size_t newline;
    // Only complete lines are taken. With "plug\nin" pending, "plug" is returned and "in" stays
    // for the next call; blank lines give no command.
    while ((newline = m_pending.find('\n')) != std::string::npos) {
        std::istringstream line(m_pending.substr(0, newline));
        m_pending.erase(0, newline + 1);
        std::vector<std::string> words;
        std::string word;
        while (line >> word)
            words.push_back(word);
        if (!words.empty())
            commands.push_back(std::move(words));
    }
    return commands;
}

} // namespace bridge
