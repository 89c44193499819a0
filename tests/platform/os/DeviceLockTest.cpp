#include "platform/os/DeviceLock.h"

#include <gtest/gtest.h>

#include <cstdlib>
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
