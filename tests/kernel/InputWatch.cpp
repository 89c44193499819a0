// tc-input-watch: the kernel test's view of an input device as a desktop sees it.
//   tc-input-watch NAME   waits, up to ten seconds, for the input device called NAME to get its
//                         /dev/input/eventN node, prints "ready NODE" once the node is open, then
//                         one line per event until SIGTERM or SIGINT:
//                           MICROSECONDS TYPE CODE VALUE     e.g. "8123456789 EV_KEY KEY_MUTE 1"
//                         MICROSECONDS is the kernel's time stamp of the event on the monotonic
//                         clock, the clock the bridge stamps its input reports with.
//                         Exit status 1 when the device did not come.
#include <libevdev/libevdev.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/signalfd.h>
#include <thread>
#include <unistd.h>

namespace {

struct OpenDevice {
    int fd = -1;
    libevdev* device = nullptr;
    std::string node;
};

// The event node of the device called NAME, opened for reading, or fd -1 when there is none yet.
OpenDevice findDevice(const std::string& name) {
    OpenDevice found;
    DIR* folder = opendir("/dev/input");
    if (!folder)
        return found;
    while (dirent* entry = readdir(folder)) {
        if (std::strncmp(entry->d_name, "event", 5) != 0)
            continue;
        const std::string node = std::string("/dev/input/") + entry->d_name;
        const int fd = open(node.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        libevdev* device = nullptr;
        if (libevdev_new_from_fd(fd, &device) == 0 && name == libevdev_get_name(device)) {
            found = {fd, device, node};
            break;
        }
        if (device)
            libevdev_free(device);
        close(fd);
    }
    closedir(folder);
    return found;
}

const char* orNumber(const char* name, unsigned number, char* buffer, size_t size) {
    if (name)
        return name;
    std::snprintf(buffer, size, "%u", number);
    return buffer;
}

void print(const input_event& event) {
    char typeBuffer[16];
    char codeBuffer[16];
    const char* type = orNumber(libevdev_event_type_get_name(event.type), event.type, typeBuffer,
                                sizeof typeBuffer);
    const char* code = orNumber(libevdev_event_code_get_name(event.type, event.code), event.code,
                                codeBuffer, sizeof codeBuffer);
    const long long micros =
        static_cast<long long>(event.input_event_sec) * 1000000 + event.input_event_usec;
    std::printf("%lld %s %s %d\n", micros, type, code, event.value);
    std::fflush(stdout);
}

// Reads every pending event; false when the device has gone.
bool drain(libevdev* device) {
    for (;;) {
        input_event event{};
        const int result = libevdev_next_event(device, LIBEVDEV_READ_FLAG_NORMAL, &event);
        if (result == LIBEVDEV_READ_STATUS_SUCCESS) {
            print(event);
        } else if (result == LIBEVDEV_READ_STATUS_SYNC) {
            // The kernel dropped events: say so, then take the device's state as it is now,
            // so what follows is again every event in order.
            std::printf("dropped\n");
            std::fflush(stdout);
            while (libevdev_next_event(device, LIBEVDEV_READ_FLAG_SYNC, &event) ==
                   LIBEVDEV_READ_STATUS_SYNC) {
            }
        } else {
            return result == -EAGAIN;
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tc-input-watch DEVICE_NAME\n");
        return 2;
    }
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    sigprocmask(SIG_BLOCK, &signals, nullptr);
    const int stopFd = signalfd(-1, &signals, SFD_CLOEXEC);

    // The program under test makes the device when it starts; devtmpfs gives it a node a moment
    // later.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    OpenDevice watched = findDevice(argv[1]);
    while (watched.fd < 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        watched = findDevice(argv[1]);
    }
    if (watched.fd < 0) {
        std::printf("no input device called '%s' after 10 s\n", argv[1]);
        return 1;
    }
    if (libevdev_set_clock_id(watched.device, CLOCK_MONOTONIC) != 0)
        std::printf("warning: event times are not on the monotonic clock\n");
    std::printf("ready %s\n", watched.node.c_str());
    std::fflush(stdout);

    pollfd waits[2] = {{watched.fd, POLLIN, 0}, {stopFd, POLLIN, 0}};
    for (;;) {
        if (poll(waits, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (waits[1].revents)
            break;
        if (waits[0].revents & (POLLERR | POLLHUP | POLLNVAL)) {
            std::printf("removed\n");
            break;
        }
        if ((waits[0].revents & POLLIN) && !drain(watched.device)) {
            std::printf("removed\n");
            break;
        }
    }
    std::fflush(stdout);
    libevdev_free(watched.device);
    close(watched.fd);
    return 0;
}
