/*
 * Tests the keyboard sync worker against a simulated keyboard through kbtest::SyncRig. Most tests
 * change the profile or the model, run a sync, and then check the result, the keyboard's memory
 * and the logged feature reports. ExpectedTrace rebuilds the report sequence that a settings run
 * must produce, keeping due times on its own microsecond clock. expectTrace then compares that
 * sequence, report by report, with the backend log. Gate blocks the worker inside its progress
 * callback so the busy state can be probed, and RecordingMacroWriter stands in for the macro
 * encoder to capture the job it is handed.
 */
#include "KbSyncRig.h"
#include "platform/ini/IniFile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {

using namespace std::chrono_literals;

// The settings base the run must report and use; every settings offset checked below is added to
// it.
constexpr int kBase = 0x0400;

// The current test's name, passed to each rig; the lost-keyboard test appends suffixes so that its
// two rigs get different names.
std::string testName() { return ::testing::UnitTest::GetInstance()->current_test_info()->name(); }

// The reports the protocol requires, with the time each is due (microseconds from the first).
struct Expected {
    char kind; // 'S' set-feature, 'G' get-feature
    std::vector<uint8_t> frame;
    long long atUs;
};

// send and get stamp each report with the current m_nowUs, and wait only advances that clock, so
// the due times come solely from the waits placed between reports.
class ExpectedTrace {
public:
    void send(std::vector<uint8_t> frame) { m_reports.push_back({'S', std::move(frame), m_nowUs}); }
    void get() { m_reports.push_back({'G', {}, m_nowUs}); }
    void wait(int ms) { m_nowUs += ms * 1000LL; }
    // One block write: count frames carrying the index, the address low and high byte, the memory
    // byte and the last index, then a closing frame and a final frame, with 12 ms of waits in all.
    // Example: write(0x400, memory, 8) gives lo 0x00, hi 0x04, last 7 and the bytes memory[0x400]
    // to memory[0x407]; memory must hold at least address + count bytes.
    void write(int address, const std::vector<uint8_t>& memory, int count) {
        const uint8_t lo = address % 256, hi = static_cast<uint8_t>(address / 256), last = static_cast<uint8_t>(count - 1);
        for (int i = 0; i < count; ++i)
            send({7, 0x18, 0x03, static_cast<uint8_t>(i), lo, hi, memory[address + i], last});
        wait(2);
        send({7, 0x18, 0x09, 0, lo, hi, 0, last});
        wait(10);
        send({7, 0x18, 0x01, 0, lo, hi, 0, 0});
    }
    // One read: four set-feature frames and one get-feature, 1 ms apart, for 4 ms in all; the get
    // carries no frame because expectTrace compares bytes only for set-feature reports.
    void readOne(int address) {
        const uint8_t lo = address % 256, hi = static_cast<uint8_t>(address / 256);
        send({7, 0x18, 0x03, 0, lo, hi, 0, 0});
        wait(1);
        send({7, 0x18, 0x00, 0, lo, hi, 0, 0});
        wait(1);
        send({7, 0x18, 0x05, 0, lo, hi, 0, 0});
        wait(1);
        get();
        wait(1);
        send({7, 0x18, 0x01, 0, 0, 0, 0, 0});
    }
    // A run without macros, its data bytes taken from the memory the run left.
    static ExpectedTrace settingsRun(const std::vector<uint8_t>& memory) {
        ExpectedTrace t;
        t.send({7, 0x09, 0x41, 0, 0, 0, 0, 0});
        // Wait total: 200 ms here, 28 block writes at 12 ms, one read at 4 ms and the last 10 ms
        // give 200 + 336 + 4 + 10 = 550 ms, the figure the first test checks.
        t.wait(200);
        t.get();
        t.write(0xD0, memory, 8);
        t.readOne(kBase);
        for (int offset : {0, 8, 16, 24})
            t.write(kBase + offset, memory, 8);
        t.write(kBase + 32, memory, 1);
        // Twenty 8-byte column blocks covering kBase + 72 to kBase + 231, matching the kBase + 72
        // + 8 * column + row indexing the tests use.
        for (int column = 0; column < 20; ++column)
            t.write(kBase + 72 + 8 * column, memory, 8);
        t.write(kBase + 232, memory, 8);
        t.write(kBase + 240, memory, 8);
        t.send({7, 0x18, 0x11, 0, 0, 0, 0, 0});
        t.wait(10);
        t.send({7, 0x18, 0x00, 0, 0, 0, 0, 0});
        return t;
    }
    const std::vector<Expected>& reports() const { return m_reports; }
    // Only waits add to this total, since a report takes no time in the expected trace.
    long long totalWaitUs() const { return m_nowUs; }

private:
    std::vector<Expected> m_reports;
    long long m_nowUs = 0;
};

// The counts must match. Times must be equal to the microsecond, measured from the first logged
// report, and only the first 8 bytes of each set-feature report are compared.
void expectTrace(const std::vector<sim::LoggedReport>& log, const ExpectedTrace& expected) {
    ASSERT_EQ(log.size(), expected.reports().size());
    const auto start = log.front().time;
    for (size_t i = 0; i < log.size(); ++i) {
        const Expected& e = expected.reports()[i];
        const auto atUs = std::chrono::duration_cast<std::chrono::microseconds>(log[i].time - start).count();
        EXPECT_EQ(log[i].kind == sim::LoggedReport::Kind::GetFeature ? 'G' : 'S', e.kind) << "report " << i;
        EXPECT_EQ(atUs, e.atUs) << "report " << i;
        if (e.kind == 'S') {
            EXPECT_EQ(std::vector<uint8_t>(log[i].bytes.begin(), log[i].bytes.begin() + 8), e.frame) << "report " << i;
        }
    }
}

// Replaces config.ini with a single profile built from the given key and lighting lines, then runs
// startUp again so the model takes it in; the test stops if startUp returns true.
void setProfile(kbtest::SyncRig& rig, const std::string& keys, const std::string& lighting) {
    rig.folder.write(rig.folder.configIni(), "[Init]\nCurConfig=1\nVER_SEL=1\nConfgCnt=1\nConfigName1=P\n[Config1]\n" +
                                                 keys + "[Config1_LED_COLOR]\n" + lighting);
    ASSERT_FALSE(rig.model.startUp());
}

TEST(KbSyncWorker, ARunWritesTheSettingsAreaWithExactlyTheProtocolsFramesAndWaits) {
    kbtest::SyncRig rig(testName());
    ASSERT_TRUE(rig.opened);
    const int enter = 70; // the picture's Enter key
    ASSERT_EQ(rig.model.keys().labels()[enter], "Enter");
    setProfile(rig, "KU_" + std::to_string(enter) + "=4\nUFN_F3=221\nBALTF4=1\nUSCROLL0=7\nUSCROLL1=1\n",
               "HR_LED_MODE=6\nSINGLECOL=1\nHR_COLOR_SEL=3\nRGB_HR_COLOR_EN1=1\nRGB_HR_COLOR_EN4=1\n"
               "LED_COL_R1=0\nLED_COL_G1=15\nLED_COL_B1=15\n");
    // Fills from the macro directory address up to 256 bytes below 16384: 16384 - 1272 - 256 =
    // 14856 bytes of a recognisable pattern, which must be intact after a run that has no macro
    // keys.
    std::vector<uint8_t> pattern(16384 - (kBase + 248) - 256);
    for (size_t i = 0; i < pattern.size(); ++i)
        pattern[i] = static_cast<uint8_t>(i * 7 + 3);
    rig.keyboard->pokeMemory(kBase + 248, pattern);
    // The base byte starts as 0x3F, whose bits 5 and 4 (0x30) must survive the run, so the
    // expected 0xF0 is the new bits 0xC0 plus 0x30.
    rig.keyboard->pokeMemory(kBase, {0x3F});
    rig.model.keys().setScrollEntry(125, 1);

    const kb::KbSyncResult result = rig.sync();
    EXPECT_EQ(result.end, kb::KbSyncResult::End::Applied);
    EXPECT_EQ(result.settingsBase, kBase);
    const std::vector<uint8_t> memory = rig.keyboard->memory();
    EXPECT_EQ(std::vector<uint8_t>(memory.begin() + 0xD0, memory.begin() + 0xD8),
              (std::vector<uint8_t>{0xE1, 0x1E, 0x00, 0x04, 0xF0, 0x0F, 0x00, 0x00}));
    EXPECT_EQ(memory[kBase], 0x80 | 0x40 | 0x30);                    // locks and the kept bits 5, 4
    EXPECT_EQ(memory[kBase + 1], 0x0F);                              // colour 1 red (255, 0, 0)
    EXPECT_EQ(memory[kBase + 25] & 0x70, 5 << 4);                    // colour 3 selected: 5 is sent
    EXPECT_EQ(rig.model.settings().selectedColour, 5);               // ... and kept
    EXPECT_EQ(memory[kBase + 32], 0x71);
    const auto matrix = kbtest::fixtureMatrix();
    // p is row-major over 20 columns, so p % 20 picks the column block and p / 20 the byte within
    // it; for p = 159 this is kBase + 72 + 152 + 7.
    for (int p = 0; p < 160; ++p) {
        if (matrix[p] == 40) { // both Enter positions take the Enter key's new code
            EXPECT_EQ(memory[kBase + 72 + 8 * (p % 20) + p / 20], 4) << p;
        }
    }
    EXPECT_EQ(memory[kBase + 232 + 2], 221);                         // Fn+F3
    EXPECT_TRUE(std::equal(pattern.begin(), pattern.end(), memory.begin() + kBase + 248)); // no macro area
    EXPECT_EQ(rig.keyboard->applyCount(), 2);                        // the probe's and this run's

    // Built from the memory after the run, so this check covers the frame layout and timing; the
    // byte values were checked above.
    const ExpectedTrace expected = ExpectedTrace::settingsRun(memory);
    std::vector<sim::LoggedReport> log = rig.backend.log();
    expectTrace(log, expected);
    EXPECT_EQ(expected.totalWaitUs(), 550'000);
    // The run writes lighting keys back to the profile: HR_LED_MODE_EN8 is stored as 1, while
    // HR_LED_MODE_EN12 is absent.
    EXPECT_EQ(ini::readString(rig.folder.configIni(), "Config1_LED_COLOR", "HR_LED_MODE_EN8", "", 4), "1");
    EXPECT_EQ(ini::readString(rig.folder.configIni(), "Config1_LED_COLOR", "HR_LED_MODE_EN12", "", 4), "");
}

TEST(KbSyncWorker, KeyMapModeZeroSendsTheFactoryCodes) {
    kbtest::SyncRig rig(testName());
    setProfile(rig, "", "");
    // keyMap is filled with 9 to show that mode 0 ignores it: every column byte must hold its
    // matrix default instead.
    rig.model.settings().keyMap.fill(9);
    rig.model.settings().keysMode = 0;
    ASSERT_EQ(rig.sync().end, kb::KbSyncResult::End::Applied);
    const std::vector<uint8_t> memory = rig.keyboard->memory();
    const auto matrix = kbtest::fixtureMatrix();
    for (int p = 0; p < 160; ++p) {
        // The macro-key codes 256 and 257 are expected as 44 and 255; every other position must
        // send its own matrix code.
        const int expected = matrix[p] == 256 ? 44 : matrix[p] == 257 ? 255 : matrix[p];
        EXPECT_EQ(memory[kBase + 72 + 8 * (p % 20) + p / 20], expected) << p;
    }
    // Bit 7 of the base byte stays clear in mode 0, unlike the 0x80 the first test expects.
    EXPECT_EQ(memory[kBase] & 0x80, 0);
}

// Holds the worker inside a run until the test lets it go.
struct Gate {
    std::mutex mutex;
    std::condition_variable changed;
    bool inside = false;
    bool open = false;
    // Runs on the worker thread, while waitInside runs on the test thread. Both wait with a
    // predicate, so a notify that arrives before the wait is not lost. Once release sets open, any
    // later enterAndWait returns at once.
    void enterAndWait() {
        std::unique_lock lock(mutex);
        inside = true;
        changed.notify_all();
        changed.wait(lock, [this] { return open; });
    }
    void waitInside() {
        std::unique_lock lock(mutex);
        changed.wait(lock, [this] { return inside; });
    }
    void release() {
        std::lock_guard lock(mutex);
        open = true;
        changed.notify_all();
    }
};

TEST(KbSyncWorker, ApplyTwiceStartsOneRunAndProfileOperationsWait) {
    kbtest::SyncRig rig(testName());
    Gate gate;
    // The handler runs on the worker: at step 1 it parks the worker inside the run, so the checks
    // below see a run in progress.
    rig.worker->setProgressHandler([&](int done, int, const char*) {
        if (done == 1)
            gate.enterAndWait();
    });
    EXPECT_TRUE(rig.worker->startSync());
    gate.waitInside();
    // A second start while the first run is parked is refused, not queued; applyCount below shows
    // that only one run took place.
    EXPECT_FALSE(rig.worker->startSync());
    EXPECT_TRUE(rig.worker->isBusy());
    EXPECT_EQ(rig.model.store().switchProfile(1).text, kb::kBusyMessage);
    int resets = 0;
    // While busy, the reset callback must not even be called, so resets stays 0.
    EXPECT_EQ(rig.model.store().factoryReset([&] { return ++resets > 0; }).text, kb::kBusyMessage);
    EXPECT_EQ(resets, 0);
    gate.release();
    // Waits for the released run to finish before isBusy and applyCount are read.
    rig.worker->waitUntilIdle();
    EXPECT_FALSE(rig.worker->isBusy());
    EXPECT_EQ(rig.keyboard->applyCount(), 2); // the probe's and one run's
    EXPECT_TRUE(rig.worker->startSync());     // idle again: the next Apply runs
    rig.worker->waitUntilIdle();
    EXPECT_EQ(rig.keyboard->applyCount(), 3);
}

TEST(KbSyncWorker, NoKeyboardShowsTheMessageAndWritesNothing) {
    kbtest::SyncRig rig(testName());
    // With the link closed before the run, the run ends as NoKeyboard after raising only tip text
    // 23, and no report reaches the backend.
    rig.link.close();
    std::vector<kb::KbWarning> warnings;
    rig.worker->setWarningHandler([&](const kb::KbWarning& w) { warnings.push_back(w); });
    EXPECT_EQ(rig.sync().end, kb::KbSyncResult::End::NoKeyboard);
    EXPECT_EQ(warnings, (std::vector<kb::KbWarning>{kb::KbWarning::tipText(23)}));
    EXPECT_TRUE(rig.backend.log().empty());
    EXPECT_FALSE(rig.worker->isBusy());
}

TEST(KbSyncWorker, AKeyboardThatGoesAwayEndsTheRunWithoutHanging) {
    {   // unplugged half-way: the first refused report ends the run as lost, not applied
        sim::Faults faults;
        kbtest::SyncRig rig(testName() + "-unplug", faults);
        // The simulated device refuses reports after the 100th; the run must end as KeyboardLost
        // and leave the worker idle rather than block.
        rig.backend.faults(rig.deviceIndex).unplugAfterReports = 100;
        const kb::KbSyncResult result = rig.sync();
        EXPECT_EQ(result.end, kb::KbSyncResult::End::KeyboardLost);
        EXPECT_FALSE(rig.worker->isBusy());
    }
    {   // the removal notice closes the link during the run: no further write, no apply
        kbtest::SyncRig rig(testName() + "-closed");
        // Closing the link from the progress handler at step 5 stops further writes, so applyCount
        // stays at 1, the probe's apply alone.
        rig.worker->setProgressHandler([&](int done, int, const char*) {
            if (done == 5)
                rig.link.close();
        });
        EXPECT_EQ(rig.sync().end, kb::KbSyncResult::End::KeyboardLost);
        EXPECT_EQ(rig.keyboard->applyCount(), 1);
    }
}

// Stands in for the macro encoder: records the job and writes one chunk.
struct RecordingMacroWriter : kb::KbMacroAreaWriter {
    kb::KbMacroAreaJob job;
    kb::KbMacroAreaOutcome outcome = kb::KbMacroAreaOutcome::Written;
    int calls = 0;
    // Each call records the job and writes the 3 bytes {8, 3, 0} at the job's directory address
    // through the chunk callback. When set to Stopped, it raises tip text 22 before returning the
    // outcome.
    kb::KbMacroAreaOutcome write(const kb::KbMacroAreaJob& j, const kb::KbWriteChunk& chunk,
                                 const kb::KbRaiseWarning& warn) override {
        job = j;
        ++calls;
        const uint8_t bytes[3] = {8, 3, 0};
        chunk(j.directoryAddress, bytes, 3);
        if (outcome == kb::KbMacroAreaOutcome::Stopped)
            warn(kb::KbWarning::tipText(22));
        return outcome;
    }
};

TEST(KbSyncWorker, MacroAreaIsWrittenForTheMacroKeysAndAStopSkipsApply) {
    kbtest::SyncRig rig(testName());
    RecordingMacroWriter writer;
    // Replaces the rig's worker with one that uses this writer; the model parts are still the
    // rig's own, so later model edits reach the new worker.
    rig.worker = std::make_unique<kb::KbSyncWorker>(
        kb::KbSyncParts{rig.link, rig.model.settings(), rig.model.keys(), rig.model.store(), &writer, {}});
    std::vector<kb::KbWarning> warnings;
    rig.worker->setWarningHandler([&](const kb::KbWarning& w) { warnings.push_back(w); });
    EXPECT_EQ(rig.sync().end, kb::KbSyncResult::End::Applied);
    EXPECT_EQ(writer.calls, 0); // no macro key: the macro area is left alone

    // Two macro keys give slotCount 2, and the job's lightingMode follows the settings().ledMode
    // set just before the run.
    rig.model.keys().assignMacro(3, 0, 1, 1, 2);
    rig.model.keys().assignMacro(4, 0, 0, 1, 2);
    rig.model.settings().ledMode = 7;
    EXPECT_EQ(rig.sync().end, kb::KbSyncResult::End::Applied);
    EXPECT_EQ(writer.job.slotCount, 2);
    EXPECT_EQ(writer.job.directoryAddress, kBase + 248);
    EXPECT_EQ(writer.job.memoryTop, 8191);
    EXPECT_EQ(writer.job.lightingMode, 7);
    EXPECT_EQ(writer.job.bindings[0], (kb::MacroSlot{0, 1}));
    // kBase + 249 holds the second of the writer's three bytes, which shows its chunk landed at
    // kBase + 248.
    EXPECT_EQ(rig.keyboard->memory()[kBase + 249], 3);
    EXPECT_EQ(rig.worker->recordedMode(), 7);

    writer.outcome = kb::KbMacroAreaOutcome::Stopped;
    const int applies = rig.keyboard->applyCount();
    // A stopped macro area ends the run without an apply, and tip text 22 is the only warning
    // raised over all three runs.
    EXPECT_EQ(rig.sync().end, kb::KbSyncResult::End::MacroAreaStopped);
    EXPECT_EQ(rig.keyboard->applyCount(), applies);
    EXPECT_EQ(warnings, (std::vector<kb::KbWarning>{kb::KbWarning::tipText(22)}));
}

} // namespace
