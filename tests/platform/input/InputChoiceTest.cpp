// Which backend puts the button functions into the desktop, in each situation the start can
// meet, and what the user is told about it.
#include "platform/input/InputChoice.h"

#include "platform/input/DesktopInput.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using input::InputBackend;
using input::InputRequest;

namespace {

// Builds the probe result for one situation. An unwritable uinput gets the text uinputProblemText
// gives for the errno, and a missing X gets the DISPLAY problem. The display name is always :0, so
// reasons can be checked for it.
input::InputProbe situation(bool uinputWritable, int uinputError, bool xTest) {
    input::InputProbe probe;
    probe.uinputWritable = uinputWritable;
    if (!uinputWritable)
        probe.uinputProblem = input::uinputProblemText(uinputError);
    probe.xTest = xTest;
    probe.xDisplay = ":0";
    if (!xTest)
        probe.xProblem = "no X display (DISPLAY is not set)";
    return probe;
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

} // namespace

TEST(InputChoice, EachSituationGetsItsBackendAndSaysWhy) {
    struct Case {
        const char* name;
        InputRequest request;
        bool uinputWritable;
        int uinputError;
        bool xTest;
        InputBackend expected;
        std::vector<std::string> reasonParts;
    };
    // With Automatic, a writable uinput wins even with a display, XTest is the fallback, and Off
    // follows when neither works. An explicit request is honoured or becomes Off, never the other
    // backend.
    const Case cases[] = {
        {"uinput first, even with a display",
         InputRequest::Automatic,
         true,
         0,
         true,
         InputBackend::Uinput,
         {"/dev/uinput can be opened for writing"}},
        {"uinput on a console or Wayland without X",
         InputRequest::Automatic,
         true,
         0,
         false,
         InputBackend::Uinput,
         {"/dev/uinput"}},
        {"no access to uinput falls back to XTest",
         InputRequest::Automatic,
         false,
         EACCES,
         true,
         InputBackend::XTest,
         {"Permission denied", "udev rule", "XTest on X display :0", "X11 programs only"}},
        {"no uinput module falls back to XTest",
         InputRequest::Automatic,
         false,
         ENOENT,
         true,
         InputBackend::XTest,
         {"modprobe uinput", "XTest"}},
        {"neither: off, with both reasons",
         InputRequest::Automatic,
         false,
         ENOENT,
         false,
         InputBackend::Off,
         {"modprobe uinput", "DISPLAY is not set"}},
        {"--input=uinput when it works",
         InputRequest::Uinput,
         true,
         0,
         true,
         InputBackend::Uinput,
         {"--input=uinput"}},
        {"--input=uinput does not quietly become XTest",
         InputRequest::Uinput,
         false,
         EACCES,
         true,
         InputBackend::Off,
         {"--input=uinput", "Permission denied"}},
        {"--input=xtest wins over a writable uinput",
         InputRequest::XTest,
         true,
         0,
         true,
         InputBackend::XTest,
         {"--input=xtest", "X display :0"}},
        {"--input=xtest without a display is off",
         InputRequest::XTest,
         true,
         0,
         false,
         InputBackend::Off,
         {"--input=xtest", "DISPLAY is not set"}},
    };
    for (const Case& c : cases) {
        const input::InputChoice choice =
            input::chooseInput(c.request, situation(c.uinputWritable, c.uinputError, c.xTest));
        EXPECT_EQ(choice.backend, c.expected) << c.name;
        // Each part must appear in the reason. The parts cover the errno text, the fix to suggest,
        // the request that forced the choice and the display used.
        for (const std::string& part : c.reasonParts)
            EXPECT_TRUE(contains(choice.reason, part)) << c.name << ": " << choice.reason;
    }
}

// Names match exactly: other casing, trailing spaces, aliases and the empty string are refused.
TEST(InputChoice, RequestNamesAreExact) {
    struct Case {
        const char* text;
        bool accepted;
        InputRequest request;
    };
    const Case cases[] = {
        {"uinput", true, InputRequest::Uinput},  {"xtest", true, InputRequest::XTest},
        {"", false, InputRequest::Automatic},    {"UINPUT", false, InputRequest::Automatic},
        {"x11", false, InputRequest::Automatic}, {"uinput ", false, InputRequest::Automatic},
    };
    for (const Case& c : cases) {
        // Starts as Automatic, so a refused name is shown to leave the request untouched.
        InputRequest request = InputRequest::Automatic;
        EXPECT_EQ(input::parseInputRequest(c.text, request), c.accepted) << c.text;
        EXPECT_EQ(request, c.request) << c.text;
    }
}

TEST(InputChoice, ProbeOpensTheNodeForWriting) {
    std::string problem;
    // A node that does not exist is reported with the hint to load the module.
    EXPECT_FALSE(input::probeUinput(problem, "/nonexistent/uinput"));
    EXPECT_TRUE(contains(problem, "modprobe uinput")) << problem;

    // An ordinary writable file in the build tree stands in for the node. It passes, so the
    // probe's test is whether the path opens for writing.
    const auto node = std::filesystem::path(TC_BINARY_DIR) / "tests" / "uinput-probe-node";
    std::FILE* file = std::fopen(node.c_str(), "w");
    ASSERT_NE(file, nullptr) << node;
    std::fclose(file);
    problem.clear();
    EXPECT_TRUE(input::probeUinput(problem, node.c_str())) << problem;
    std::filesystem::remove(node);
}

namespace {

// Accepts every event and counts it in a counter the test owns.
struct CountingSink final : input::EventSink {
    explicit CountingSink(int& written) : m_written(written) {}
    bool write(uint16_t, uint16_t, int32_t) override {
        ++m_written;
        return true;
    }
    int& m_written;
};

// A start without X: uinput writable or not, as the case says.
input::DesktopInput::Probes withoutX(bool uinputWritable, int& devicesMade, int& written) {
    // Every probe is replaced, so the test depends on neither the machine's /dev/uinput nor its
    // display.
    input::DesktopInput::Probes probes;
    probes.uinput = [uinputWritable](std::string& problem) {
        if (!uinputWritable)
            problem = input::uinputProblemText(EACCES);
        return uinputWritable;
    };
    // Opening X yields no handle, together with the reason the describe text repeats.
    probes.openX11 = [] {
        return input::X11Input::OpenResult{nullptr, "no X display (DISPLAY is not set)"};
    };
    probes.displayName = [] { return std::string(); };
    probes.waylandSession = [] { return false; };
    // Counts the devices made. Each one writes into the same counter, so writes are totalled
    // across devices.
    probes.uinputDevice = [&devicesMade, &written](std::string&) {
        ++devicesMade;
        return std::make_unique<CountingSink>(written);
    };
    return probes;
}

} // namespace

TEST(DesktopInput, WaylandOrConsoleSessionPlaysThroughUinputAndLeavesPointerSettingsAlone) {
    int devicesMade = 0, written = 0;
    auto desktop =
        input::DesktopInput::open(InputRequest::Automatic, withoutX(true, devicesMade, written));
    ASSERT_NE(desktop->synthesizer(), nullptr);
    EXPECT_EQ(desktop->pointer(), nullptr) << "no X: the desktop's pointer settings stay its own";
    // Opening the desktop makes no device; the factory runs only when the first event needs it.
    EXPECT_EQ(devicesMade, 0) << "the device waits for its first event";
    desktop->synthesizer()->key(0x04, true);
    EXPECT_EQ(devicesMade, 1);
    // One key press is two writes: the key event and the SYN_REPORT that ends its group.
    EXPECT_EQ(written, 2) << "key event and SYN_REPORT";
    const std::string text = desktop->describe();
    EXPECT_TRUE(contains(text, "input: uinput (/dev/uinput can be opened for writing)")) << text;
    EXPECT_TRUE(contains(text, "pointer speed and wheel lines: left alone (no X display")) << text;
}

TEST(DesktopInput, NothingUsableMeansNoSynthesizerAndNoDevice) {
    struct Case {
        const char* name;
        InputRequest request;
        bool uinputWritable;
        const char* said;
    };
    const Case cases[] = {
        {"no access to uinput and no X", InputRequest::Automatic, false,
         "input: off (cannot open /dev/uinput"},
        {"xtest asked for without X", InputRequest::XTest, true, "input: off (--input=xtest"},
    };
    for (const Case& c : cases) {
        int devicesMade = 0, written = 0;
        auto desktop =
            input::DesktopInput::open(c.request, withoutX(c.uinputWritable, devicesMade, written));
        EXPECT_EQ(desktop->synthesizer(), nullptr) << c.name;
        // Even prepare must not make a device when no backend was chosen.
        desktop->prepare();
        EXPECT_EQ(devicesMade, 0) << c.name;
        EXPECT_TRUE(contains(desktop->describe(), c.said)) << c.name << ": " << desktop->describe();
    }
}

TEST(DesktopInput, WaylandSessionLeavesPointerSettingsToTheCompositor) {
    int devicesMade = 0, written = 0;
    auto probes = withoutX(true, devicesMade, written);
    // Only the session kind changes from the start without X. Keys still need a synthesizer, but
    // the pointer reason must name Wayland.
    probes.waylandSession = [] { return true; };
    auto desktop = input::DesktopInput::open(InputRequest::Automatic, std::move(probes));
    EXPECT_NE(desktop->synthesizer(), nullptr) << "keys still go through uinput";
    EXPECT_EQ(desktop->pointer(), nullptr);
    EXPECT_TRUE(contains(desktop->pointerReason(), "Wayland")) << desktop->pointerReason();
}
