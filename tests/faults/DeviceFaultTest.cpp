// Devices that go away, answer garbage or never answer: the tools must say so with a non-zero
// exit status, and the record of the settings last sent must not claim a run that did not
// reach the device.
#include "ToolFolders.h"

#include <gtest/gtest.h>

#include <mutex>

namespace {

namespace fs = std::filesystem;
using faults::ProgramCopy;
using faults::Tool;
using toolrun::contains;

std::string testName() { return ::testing::UnitTest::GetInstance()->current_test_info()->name(); }

// Gives button K0 of the mouse's profile 1 another function, so that a complete apply would
// change the record of the settings last sent ([Config6]).
void changeMouseProfile(const ProgramCopy& copy) {
    std::string text = toolrun::readText(copy.config());
    const size_t at = text.find("\nK0=", text.find("[Config1]"));
    ASSERT_NE(at, std::string::npos);
    text.replace(at + 4, text.find('\n', at + 1) - at - 4, "3");
    toolrun::writeText(copy.config(), text);
}

// The number of reports of one complete apply, read from the device trace.
size_t reportsOfApply(const ProgramCopy& copy, const std::string& simulate) {
    const fs::path trace = copy.folder.parent_path() / (copy.folder.filename().string() + ".trace");
    const toolrun::Run run = copy.run(simulate + " --trace " + toolrun::quoted(trace.string()) + " apply");
    EXPECT_EQ(run.status, 0) << run.out;
    return toolrun::lines(toolrun::readText(trace)).size();
}

struct DeviceCase {
    const char* name;
    Tool tool;
    const char* simulate;
    const char* expected; // a part of the message that tells what happened
};

TEST(DeviceFaults, AFailingDeviceIsReportedAndNothingIsRecordedAsSent) {
    const DeviceCase cases[] = {
        {"mouse unplugged after the level query", Tool::Mouse, "--simulate=unplug-after=0", "not applied"},
        {"mouse unplugged half-way", Tool::Mouse, "--simulate=unplug-after=7", "not applied"},
        {"mouse answers garbage", Tool::Mouse, "--simulate=model=0,garbage", "level query"},
        {"mouse never answers", Tool::Mouse, "--simulate=silent", "level query"},
        {"keyboard unplugged during the apply frame", Tool::Keyboard, "--simulate=unplug-after=1322", "went away"},
        {"keyboard unplugged before the last frame", Tool::Keyboard, "--simulate=unplug-after=1323", "went away"},
        {"keyboard never answers", Tool::Keyboard, "--simulate=silent", "went away"},
        {"keyboard answers garbage", Tool::Keyboard, "--simulate=garbage", "identity check"},
    };
    toolrun::ScratchFolder scratch(testName());
    faults::runParallel(std::size(cases), 8, [&](size_t i) {
        const DeviceCase& c = cases[i];
        const ProgramCopy copy(c.tool, scratch.root / std::to_string(i));
        if (c.tool == Tool::Mouse)
            changeMouseProfile(copy);
        const std::string sentBefore = copy.section("Config6");
        const toolrun::Run run = copy.run(std::string(c.simulate) + " apply");
        EXPECT_NE(run.status, 0) << c.name << "\n" << run.out;
        EXPECT_TRUE(contains(run.out, c.expected)) << c.name << "\n" << run.out;
        EXPECT_FALSE(contains(run.out, "sent to the mouse") || contains(run.out, "written and applied"))
            << c.name << "\n" << run.out;
        if (c.tool == Tool::Mouse) {
            EXPECT_EQ(copy.section("Config6"), sentBefore) << c.name;
        }
    });
    // The same change on a healthy mouse does reach the record, so the checks above can fail.
    const ProgramCopy healthy(Tool::Mouse, scratch.root / "healthy");
    changeMouseProfile(healthy);
    const std::string sentBefore = healthy.section("Config6");
    ASSERT_EQ(healthy.run("--simulate apply").status, 0);
    EXPECT_NE(healthy.section("Config6"), sentBefore);
}

// Unplugs the device after every report of a full apply in turn (the default run takes a
// sample of the keyboard's 1324 reports; the long sweep takes all): a run counts as done
// exactly when every report of the sequence reached the device.
TEST(DeviceFaults, UnplugAfterEveryReportOfAFullApply) {
    toolrun::ScratchFolder scratch(testName());
    struct Sweep {
        Tool tool;
        std::string model;
    };
    const Sweep sweeps[] = {{Tool::Mouse, "model=0"}, {Tool::Mouse, "model=1"},
                            {Tool::Mouse, "model=2"}, {Tool::Mouse, "model=0,level=9"},
                            {Tool::Keyboard, "product=0x2350"}};
    size_t runs = 0;
    std::mutex mutex;
    for (const Sweep& sweep : sweeps) {
        const std::string tag = (sweep.tool == Tool::Mouse ? "m-" : "k-") + sweep.model;
        const ProgramCopy reference(sweep.tool, scratch.root / (tag + "-reference"));
        // Every report but the keyboard's closing release frame belongs to the apply.
        const size_t total = reportsOfApply(reference, "--simulate=" + sweep.model) -
                             (sweep.tool == Tool::Keyboard ? 1 : 0);
        std::vector<size_t> points;
        for (size_t n = 0; n <= total; ++n)
            if (faults::longSweep() || sweep.tool == Tool::Mouse || n < 40 || n + 40 > total ||
                n % 97 == 0)
                points.push_back(n);
        faults::runParallel(points.size(), 12, [&](size_t i) {
            const size_t n = points[i];
            const ProgramCopy copy(sweep.tool, scratch.root / (tag + "-" + std::to_string(n)));
            if (sweep.tool == Tool::Mouse)
                changeMouseProfile(copy);
            const std::string sentBefore = copy.section("Config6");
            const toolrun::Run run =
                copy.run("--simulate=" + sweep.model + ",unplug-after=" + std::to_string(n) + " apply");
            const bool complete = n >= total;
            EXPECT_EQ(run.status == 0, complete) << tag << " unplugged after " << n << " of " << total
                                                 << "\n" << run.out;
            if (sweep.tool == Tool::Mouse) {
                EXPECT_EQ(copy.section("Config6") == sentBefore, !complete) << tag << " after " << n;
            }
            std::error_code ignored;
            fs::remove_all(copy.folder, ignored);
            std::lock_guard lock(mutex);
            ++runs;
        });
    }
    RecordProperty("unplug_points", static_cast<int>(runs));
    std::printf("unplug sweep: %zu runs\n", runs);
}

} // namespace
