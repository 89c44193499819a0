#pragma once

#include <string>
#include <vector>

namespace bridge {

// A FIFO that takes commands, one a line. It is held open for writing too, so a writer that
// closes its end never makes the channel look finished.
class ControlChannel {
  public:
    ControlChannel() = default;
    ~ControlChannel();
    ControlChannel(const ControlChannel&) = delete;
    ControlChannel& operator=(const ControlChannel&) = delete;

    // Makes the FIFO where it is missing and opens it. False with a reason on failure.
    bool open(const std::string& path, std::string& error);
    int fd() const { return m_fd; }
    // Reads what is there and returns the complete lines, split into words.
    std::vector<std::vector<std::string>> readCommands();

  private:
    int m_fd = -1;
    std::string m_pending;
};

} // namespace bridge
