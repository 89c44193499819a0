// "tesselctl --simulate apply" over many random profiles: the keyboard's memory afterwards and
// every report with its timing, against kb_apply_reference.py, a model written apart from the
// C++ code.
#include "RandomProfile.h"
#include "ToolRun.h"

#include <cstdlib>
#include <iostream>
#include <gtest/gtest.h>
#include <random>

namespace {

namespace fs = std::filesystem;
using toolrun::quoted;

// The keyboard needs its pauses: a report must never come before its wait has passed. How
// late reports come is the machine's load and the benchmark's business (bench_kb_sync); the
// test only prints it.
constexpr long kEarlyMicros = 200; // timestamps are taken around the send, not at it
constexpr long kLateMicros = 5000;

struct Report {
    long micros = 0; // since the previous report (trace) or least wait before it (model)
    char kind = '?';
    std::string head; // the first eight bytes of a sent report, in hex
};

std::vector<Report> readReports(const fs::path& file) {
    std::vector<Report> reports;
    for (const std::string& line : toolrun::lines(toolrun::readText(file))) {
        std::istringstream in(line);
        Report report;
        in >> report.micros >> report.kind;
        for (int i = 0; i < 8 && report.kind == 'S'; ++i) {
            std::string byte;
            in >> byte;
            report.head += (i ? " " : "") + byte;
        }
        reports.push_back(report);
    }
    return reports;
}

struct Case {
    fs::path folder;
    int top = 0, base = 0;
    std::string simulate() const {
        return "--simulate=top=" + std::to_string(top) + ",base=" + std::to_string(base);
    }
};

toolrun::Run tesselctl(const Case& c, const std::string& arguments) {
    return toolrun::run(quoted(std::string(TC_KEYBOARD_DIR) + "/tesselctl") + " --dir " +
                        quoted(c.folder.string()) + " " + c.simulate() + " " + arguments);
}

void compareReports(const std::vector<Report>& trace, const std::vector<Report>& model,
                    const std::string& label, long& late, long& total) {
    ASSERT_EQ(trace.size(), model.size()) << label;
    for (size_t i = 0; i < trace.size(); ++i) {
        ASSERT_EQ(trace[i].kind, model[i].kind) << label << " report " << i;
        ASSERT_EQ(trace[i].head, model[i].head) << label << " report " << i;
        if (i == 0)
            continue; // the first report has no predecessor to wait for
        const long wait = model[i].micros;
        EXPECT_GE(trace[i].micros, wait - kEarlyMicros)
            << label << " report " << i << " (" << trace[i].head << ") came early";
        late += trace[i].micros > wait + kLateMicros ? 1 : 0;
        ++total;
    }
}

TEST(TesselctlApply, RandomProfilesGiveTheModelsMemoryAndReports) {
    if (std::system("python3 --version > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "python3 is not available";
    toolrun::ScratchFolder scratch("tesselctl-apply");
    std::mt19937 random(20240612);
    const int profiles =
        std::getenv("TC_E2E_PROFILES") ? std::atoi(std::getenv("TC_E2E_PROFILES")) : 14;

    std::vector<Case> cases;
    std::string reference = "python3 " + quoted(TC_KB_APPLY_REFERENCE);
    for (int run = 0; run < profiles; ++run) {
        Case c;
        c.folder = scratch.root / ("profile-" + std::to_string(run));
        toolrun::copyParts(TC_KEYBOARD_DIR, c.folder, {"config", "1/skins/1_INI_EN"});
        e2e::writeRandomKeyboardFolder(random, c.folder);
        c.top = random() % 2 ? 4095 : 8191;
        c.base = 0x300 + 8 * std::uniform_int_distribution<int>(0, 64)(random);
        // The memory the simulated keyboard starts with, as a read leaves it.
        const toolrun::Run before = tesselctl(
            c, "--dump-memory " + quoted((c.folder / "before.bin").string()) + " read 0 1");
        ASSERT_EQ(before.status, 0) << before.out;
        reference += " " + quoted(c.folder.string()) + " " +
                     quoted((c.folder / "before.bin").string()) + " " + std::to_string(c.base) +
                     " " + std::to_string(c.top) + " " +
                     quoted((c.folder / "expected.bin").string()) + " " +
                     quoted((c.folder / "expected-reports.txt").string());
        cases.push_back(c);
    }
    // The model reads the profiles as the user left them, before the tool saves them again.
    const toolrun::Run model = toolrun::run(reference);
    ASSERT_EQ(model.status, 0) << model.out;

    long late = 0, total = 0;
    for (size_t run = 0; run < cases.size(); ++run) {
        const Case& c = cases[run];
        const std::string label = "profile " + std::to_string(run) + " in " + c.folder.string();
        const toolrun::Run applied = tesselctl(
            c, "--trace " + quoted((c.folder / "trace.txt").string()) + " --dump-memory " +
                   quoted((c.folder / "after.bin").string()) + " apply");
        ASSERT_EQ(applied.status, 0) << label << "\n" << applied.out;
        ASSERT_TRUE(toolrun::contains(applied.out, "written and applied")) << label << "\n"
                                                                           << applied.out;
        const std::string memory = toolrun::readText(c.folder / "after.bin");
        const std::string expected = toolrun::readText(c.folder / "expected.bin");
        ASSERT_EQ(memory.size(), expected.size()) << label;
        for (size_t address = 0; address < memory.size(); ++address)
            ASSERT_EQ(static_cast<int>(static_cast<uint8_t>(memory[address])),
                      static_cast<int>(static_cast<uint8_t>(expected[address])))
                << label << " address " << address << " (base " << c.base << ")";
        compareReports(readReports(c.folder / "trace.txt"),
                       readReports(c.folder / "expected-reports.txt"), label, late, total);
        if (HasFatalFailure())
            return;
    }
    std::cout << late << " of " << total << " reports came more than " << kLateMicros / 1000
              << " ms after their deadline\n";
}

} // namespace
