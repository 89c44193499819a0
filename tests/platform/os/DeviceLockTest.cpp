#include "platform/os/DeviceLock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sched.h>
#include <sstream>
#include <string>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using platform::DeviceLock;

class DeviceLockTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_runtime = fs::temp_directory_path() / ("device-lock-" + std::to_string(::getpid()));
        fs::create_directories(m_runtime);
        const char* old = std::getenv("XDG_RUNTIME_DIR");
        m_old = old ? old : "";
        m_hadOld = old != nullptr;
        ::setenv("XDG_RUNTIME_DIR", m_runtime.c_str(), 1);
    }
    void TearDown() override {
        if (m_hadOld)
            ::setenv("XDG_RUNTIME_DIR", m_old.c_str(), 1);
        else
            ::unsetenv("XDG_RUNTIME_DIR");
        fs::remove_all(m_runtime);
    }
    fs::path m_runtime;
    std::string m_old;
    bool m_hadOld = false;
};

// Another process holding the device's lock keeps us out until it lets go; another device
// is free meanwhile.
TEST_F(DeviceLockTest, OneHolderPerDeviceAcrossProcesses) {
    int ready[2];
    int release[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(release), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        DeviceLock lock("/dev/hidraw3");
        char byte = lock.held() ? 'y' : 'n';
        (void)!::write(ready[1], &byte, 1);
        (void)!::read(release[0], &byte, 1);
        ::_exit(0);
    }
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    EXPECT_EQ(byte, 'y');
    EXPECT_FALSE(DeviceLock("/dev/hidraw3", DeviceLock::Wait::No).held());
    EXPECT_TRUE(DeviceLock("/dev/hidraw4", DeviceLock::Wait::No).held());
    ASSERT_EQ(::write(release[1], "x", 1), 1);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(DeviceLock("/dev/hidraw3", DeviceLock::Wait::No).held());
    for (int fd : {ready[0], ready[1], release[0], release[1]})
        ::close(fd);
}

void appendStep(const fs::path& log, const char* step) {
    const int fd = ::open(log.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    (void)!::write(fd, step, std::char_traits<char>::length(step));
    ::close(fd);
}

// True while the kernel's lock table shows process pid waiting for a lock.
bool waitingForLock(pid_t pid) {
    std::ifstream locks("/proc/locks");
    const std::string waiter = " " + std::to_string(pid) + " ";
    for (std::string line; std::getline(locks, line);)
        if (line.find("->") != std::string::npos && line.find(waiter) != std::string::npos)
            return true;
    return false;
}

// Another user's process has its own runtime folder and so its own lock files: the device
// node itself keeps it out. It waits until the first holder lets go, and its step comes
// after all of the first holder's, never between them.
TEST_F(DeviceLockTest, TheDeviceNodeKeepsOutAHolderOfAnotherSession) {
    // /dev/null stands in for a device node that every user may open.
    const std::string node = "/dev/null";
    const fs::path log = m_runtime / "steps";
    const fs::path otherSession = m_runtime / "other-session";
    fs::create_directories(otherSession);
    // The second process starts before the first lock is taken: a child forked while it is
    // held would share the holder's lock with it.
    int go[2];
    int tried[2];
    ASSERT_EQ(::pipe(go), 0);
    ASSERT_EQ(::pipe(tried), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        char byte = 0;
        (void)!::read(go[0], &byte, 1);
        ::setenv("XDG_RUNTIME_DIR", otherSession.c_str(), 1);
        byte = DeviceLock(node, DeviceLock::Wait::No).held() ? 'y' : 'n';
        (void)!::write(tried[1], &byte, 1);
        DeviceLock second(node);
        appendStep(log, second.held() ? "second\n" : "second without the lock\n");
        ::_exit(0);
    }
    {
        DeviceLock first(node);
        EXPECT_TRUE(first.held());
        appendStep(log, "first begins\n");
        ASSERT_EQ(::write(go[1], "x", 1), 1);
        char byte = 0;
        ASSERT_EQ(::read(tried[0], &byte, 1), 1);
        EXPECT_EQ(byte, 'n') << "a holder of another session took the device beside the first";
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        bool waiting = false;
        while (!(waiting = waitingForLock(child)) && std::chrono::steady_clock::now() < limit)
            ::sched_yield();
        EXPECT_TRUE(waiting) << "waited 10 s to see the second holder wait for the node's lock";
        appendStep(log, "first ends\n");
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    std::ifstream steps(log);
    std::stringstream text;
    text << steps.rdbuf();
    EXPECT_EQ(text.str(), "first begins\nfirst ends\nsecond\n");
    for (int fd : {go[0], go[1], tried[0], tried[1]})
        ::close(fd);
}

TEST_F(DeviceLockTest, LockFilesStayInTheLockFolder) {
    const fs::path folder = m_runtime / "tesselcaliper-locks";
    const struct {
        const char* path;
        const char* file;
    } cases[] = {
        {"/dev/hidraw3", "dev_hidraw3.lock"},
        {"/dev/../etc/passwd", "dev____etc_passwd.lock"},
        {"..", "device.lock"},
        {"/", "device.lock"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DeviceLock::lockFile(c.path), folder / c.file) << c.path;
    // A simulated device is its process's own; nothing to lock, nor without a runtime folder.
    EXPECT_TRUE(DeviceLock::lockFile("sim:0.0").empty());
    EXPECT_TRUE(DeviceLock("sim:0.0").held() == false);
    ::unsetenv("XDG_RUNTIME_DIR");
    EXPECT_TRUE(DeviceLock::lockFile("/dev/hidraw3").empty());
}

} // namespace
