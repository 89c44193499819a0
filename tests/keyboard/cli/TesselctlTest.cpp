// tesselctl as a user runs it: through its command line, against the simulated keyboard.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>

namespace {

// status stays -1 when popen fails or the process does not exit normally.
struct CommandRun {
    int status;
    std::string out; // standard output and standard error together
};

// The shell runs the tool with standard error redirected into the pipe, so messages on either
// stream end up in out; the arguments are not quoted.
CommandRun tesselctl(const std::string& arguments) {
    const std::string command =
        std::string(TC_KEYBOARD_DIR) + "/tesselctl " + arguments + " 2>&1";
    CommandRun run{-1, {}};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return run;
    std::array<char, 4096> buffer{};
    size_t got = 0;
    // The output is read in 4 KiB chunks until fread returns 0 at the end of the stream.
    while ((got = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        run.out.append(buffer.data(), got);
    const int status = pclose(pipe);
    // A process ended by a signal gives -1, which matches no expected status.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(Tesselctl, DevicesListsBothNodeLayoutsAndTheMemoryTop) {
    // With no layout given, the simulation uses two nodes, and the probe reports the memory top.
    const CommandRun two = tesselctl("--simulate=top=8191 devices");
    EXPECT_EQ(two.status, 0) << two.out;
    EXPECT_TRUE(contains(two.out, "collection ff00:0001")) << two.out;
    EXPECT_TRUE(contains(two.out, "collection ff01:0001  input 0  feature 33")) << two.out;
    EXPECT_TRUE(contains(two.out, "memory top 8191")) << two.out;

    // A one-node keyboard with product 0x2130 is the second pair, which is listed without the
    // identity probe.
    const CommandRun one = tesselctl("--simulate=layout=one-node,product=0x2130 devices");
    EXPECT_EQ(one.status, 0) << one.out;
    EXPECT_TRUE(contains(one.out, "sim:0.0  30fa:2130  second pair")) << one.out;
    EXPECT_TRUE(contains(one.out, "not probed")) << one.out;
}

TEST(Tesselctl, ReadPrintsTheIdentityFromTheTopOfMemory) {
    // 0x7c0 is 1984, which is 2047 - 63, the first of the top 64 bytes when the top is 2047.
    const CommandRun run = tesselctl("--simulate=top=2047 read 0x7c0 12");
    EXPECT_EQ(run.status, 0) << run.out;
    // "Tessel WorksTK-104 RGB" from the program folder's config.ini.
    EXPECT_EQ(run.out, "54 65 73 73 65 6c 20 57 6f 72 6b 73\n");
}

TEST(Tesselctl, TraceHasOneLinePerReport) {
    // The trace goes to the build folder and is overwritten by each run.
    const auto trace = std::filesystem::path(TC_BINARY_DIR) / "tesselctl-trace.txt";
    const CommandRun run = tesselctl("--simulate=product=0x2130 --trace " + trace.string() + " read 0 1");
    ASSERT_EQ(run.status, 0) << run.out;
    std::ifstream in(trace);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    // 1 load, abandon, request, answer, finish, release.
    ASSERT_EQ(lines.size(), 6u);
    // Twenty-seven characters hold "0 S " (4) plus eight two-digit bytes joined by spaces (23).
    EXPECT_EQ(lines[0].substr(0, 27), "0 S 07 18 03 00 00 00 00 00");
    EXPECT_TRUE(contains(lines[3], " G 07 ")) << lines[3];
    EXPECT_TRUE(contains(lines[5], " S 07 20 00 00")) << lines[5];
}

TEST(Tesselctl, FailuresSayWhatIsWrong) {
    struct Case {
        std::string arguments;
        int status;
        std::string message;
    };
    // Status 1 is used for device failures and 2 for command-line errors. The first two rows share
    // their arguments so that they can check two parts of one message.
    const Case cases[] = {
        {"--simulate=deny devices", 1, "lack of permission"},
        {"--simulate=deny devices", 1,
         "/usr/lib/udev/rules.d/70-tessel.rules gives the logged-in user access to the device. "
         "Install it (it comes with the package), then run: "
         "sudo udevadm control --reload-rules && sudo udevadm trigger"},
        {"--simulate=identity=nobody devices", 1, "did not pass the identity check"},
        {"--simulate=top=99999 devices", 2, "top must be"},
        {"--simulate read 0x4000 1", 2, "read ADDRESS COUNT"},
        {"--simulate frobnicate", 2, "unknown command"},
        {"--dump-memory /tmp/x devices", 2, "only with --simulate"},
        {"--bogus devices", 2, "unknown option"},
    };
    for (const auto& c : cases) {
        const CommandRun run = tesselctl(c.arguments);
        EXPECT_EQ(run.status, c.status) << c.arguments << "\n" << run.out;
        EXPECT_TRUE(contains(run.out, c.message)) << c.arguments << "\n" << run.out;
    }
}

TEST(Tesselctl, DumpMemoryWritesTheWholeKeyboardMemory) {
    const auto dump = std::filesystem::path(TC_BINARY_DIR) / "tesselctl-dump.bin";
    const CommandRun run = tesselctl("--simulate=product=0x2130 --dump-memory " + dump.string() + " read 0 1");
    ASSERT_EQ(run.status, 0) << run.out;
    // 16384 bytes cover every address from 0 to 16383.
    EXPECT_EQ(std::filesystem::file_size(dump), 16384u);
}

} // namespace
