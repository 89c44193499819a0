// tc-uevent-relay: does the one part of the udev daemon that programs watching devices with
// libudev rely on: every device event of the kernel is broadcast again to libudev listeners.
// For a small test machine without udev; it applies no rules and names no devices.

#include "sim/bridge/relay/UeventMessage.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <linux/netlink.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr uint32_t kKernelGroup = 1;
constexpr uint32_t kUdevGroup = 2;

int openSocket(uint32_t groups) {
    const int fd = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_KOBJECT_UEVENT);
    if (fd < 0)
        return -1;
    sockaddr_nl address{};
    address.nl_family = AF_NETLINK;
    address.nl_groups = groups;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

int main(int argc, char** argv) {
    const bool verbose = argc > 1 && std::strcmp(argv[1], "--verbose") == 0;
    const int kernel = openSocket(kKernelGroup);
    const int udev = openSocket(0);
    if (kernel < 0 || udev < 0) {
        std::fprintf(stderr, "tc-uevent-relay: cannot open the uevent sockets: %s\n",
                     std::strerror(errno));
        return 1;
    }
    sockaddr_nl listeners{};
    listeners.nl_family = AF_NETLINK;
    listeners.nl_groups = kUdevGroup;
    char buffer[16384];
    for (;;) {
        const ssize_t received = ::recv(kernel, buffer, sizeof buffer - 1, 0);
        if (received < 0 && errno == EINTR)
            continue;
        if (received <= 0)
            return 1;
        buffer[received] = '\0';
        const auto message = relay::libudevMessage(buffer, static_cast<size_t>(received));
        if (message.empty())
            continue;
        // ECONNREFUSED only says that nobody listens just now.
        ::sendto(udev, message.data(), message.size(), 0, reinterpret_cast<sockaddr*>(&listeners),
                 sizeof listeners);
        if (verbose)
            std::printf("relay: %s\n", buffer);
    }
}
