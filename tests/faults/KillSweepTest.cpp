// Every state-changing command of both tools, killed just before each of its file changes in
// turn (sampled in the default run, every one with TC_FAULT_SWEEP=long): afterwards the
// program folder must read back as the state before the command or the state after it, and
// the next start must leave no temporary file of ours behind.
#include "ToolFolders.h"

#include <gtest/gtest.h>

#include <mutex>

namespace {

namespace fs = std::filesystem;
using faults::ProgramCopy;
using faults::Tool;

// Names the scratch folder after the running test, so separate tests do not share folders.
std::string testName() { return ::testing::UnitTest::GetInstance()->current_test_info()->name(); }

// One command to kill, the tool that runs it, and the steps that bring the base folder to the
// state it starts from.
struct KillCase {
    Tool tool;
    std::vector<std::string> setup; // commands run normally before (a FILES mark is replaced)
    std::string command;
};

// Searches again from the start after each replacement, so every mark is replaced: with files
// /s/0/files, "profile export FILES/Imported.ini" becomes "profile export
// /s/0/files/Imported.ini".
std::string withFiles(std::string text, const fs::path& files) {
    for (size_t at = text.find("FILES"); at != std::string::npos; at = text.find("FILES"))
        text.replace(at, 5, files.string());
    return text;
}

// The state as the programs read it: the profile list and every profile's sections, the
// macro groups and the macros of each.
std::string view(const ProgramCopy& copy) {
    // Each part is read by running the tool or reading config.ini afresh, so the state is what a
    // new start of the program would see.
    std::string state;
    const bool keyboard = copy.tool == Tool::Keyboard;
    const std::string simulate = keyboard ? "" : "--simulate ";
    if (keyboard) {
        const toolrun::Run list = copy.run("profile list");
        // The exit status goes into the state, so a listing that fails reads differently from one
        // that succeeds with the same output.
        state += "profiles: " + std::to_string(list.status) + "\n" + list.out;
        for (int n = 1; n <= 5; ++n)
            state += copy.section("Config" + std::to_string(n)) +
                     copy.section("Config" + std::to_string(n) + "_LED_COLOR");
    } else {
        for (int n = 1; n <= 6; ++n)
            state += copy.section("Config" + std::to_string(n));
        const std::string init = copy.section("Init");
        const size_t at = init.find("CurConfig=");
        // Only the CurConfig line of Init is kept, e.g. "CurConfig=2", so the other keys of that
        // section stay out of the comparison.
        state += init.substr(at, init.find('\n', at) - at) + "\n";
    }
    // The mouse tool takes --simulate before each command here, as in the cases below.
    const toolrun::Run groups = copy.run(simulate + "macro groups");
    state += "groups: " + std::to_string(groups.status) + "\n" + groups.out;
    // Each output line of the group listing is taken as a group name and passed back quoted, so
    // names with spaces stay one argument.
    for (const std::string& group : toolrun::lines(groups.out))
        state += copy.run(simulate + "macro list " + toolrun::quoted(group)).out;
    return state;
}

// Temporary files or folders of ours anywhere in the program folder.
std::vector<std::string> leftovers(const fs::path& folder) {
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // Matches a name that starts with a dot and has a dot seven characters from its end, e.g.
        // ".config.ini.a1b2c3": size 18, name[0] is '.', name[11] is '.'.
        if (name.size() > 8 && name[0] == '.' && name[name.size() - 7] == '.')
            found.push_back(entry.path().lexically_relative(folder).string());
    }
    return found;
}

void copyFolder(const fs::path& from, const fs::path& to) {
    // Removes the target first, so files from an earlier copy cannot mix with the new one.
    fs::remove_all(to);
    fs::copy(from, to, fs::copy_options::recursive);
}

// env carries either TC_KILL_AT or TC_KILL_COUNT_FILE for the shim, and stdin comes from
// /dev/null, so a prompt reads end of input instead of waiting.
std::string killedRun(const ProgramCopy& copy, const std::string& command, const std::string& env) {
    // A sanitizer build checks that its runtime is loaded first; the preloaded shim comes
    // before it here on purpose.
    return "ASAN_OPTIONS=verify_asan_link_order=0 LD_PRELOAD=" + toolrun::quoted(TC_KILL_SHIM) +
           " " + env + " " + copy.commandLine(command) + " </dev/null";
}

TEST(KillSweep, EveryStateChangingCommandLeavesTheOldOrTheNewState) {
    const std::vector<KillCase> cases = {
        {Tool::Keyboard, {"profile delete"}, "profile new"},
        {Tool::Keyboard, {}, "profile delete"},
        {Tool::Keyboard, {}, "profile rename 2 Renamed"},
        {Tool::Keyboard, {}, "profile switch 3"},
        {Tool::Keyboard, {"profile export FILES/Imported.ini", "profile switch 2"},
         "profile import FILES/Imported.ini"},
        {Tool::Keyboard, {"assign 10 F5"}, "profile reset"},
        {Tool::Keyboard, {}, "macro new-group Extra"},
        {Tool::Keyboard, {}, "macro rename-group Office Office2"},
        {Tool::Keyboard, {}, "macro delete-group Office"},
        {Tool::Keyboard, {"macro export Gaming FILES/Travel.dat"}, "macro import FILES/Travel.dat"},
        {Tool::Keyboard, {"macro delete-group Office"}, "macro reset"},
        {Tool::Keyboard, {}, "macro new-macro Gaming Jump"},
        {Tool::Keyboard, {}, "macro delete-macro Office Copy"},
        {Tool::Keyboard, {}, "macro rename-macro Office Copy Duplicate"},
        {Tool::Keyboard, {"profile switch 5"}, "profile delete"},
        {Tool::Keyboard, {}, "assign 10 F5"},
        {Tool::Keyboard, {}, "--simulate apply --profile 3"},
        {Tool::Keyboard, {"profile switch 4"}, "profile switch 5"},
        {Tool::Keyboard, {}, "assign-macro 12 1 2"},
        {Tool::Keyboard, {"macro new-group Extra"}, "macro rename-group Gaming Play"},
        {Tool::Keyboard, {"profile switch 3", "profile delete"}, "profile new"},
        {Tool::Mouse, {}, "--simulate profile switch 2"},
        {Tool::Mouse, {"--simulate assign 1 9 --yes"}, "--simulate profile reset"},
        {Tool::Mouse, {"--simulate profile export FILES/settings.ini", "--simulate assign 2 9 --yes"},
         "--simulate profile import FILES/settings.ini"},
        {Tool::Mouse, {}, "--simulate assign 2 9 --yes"},
        {Tool::Mouse, {"--simulate profile switch 2"}, "--simulate apply"},
        {Tool::Mouse, {}, "--simulate macro new-group Extra"},
        {Tool::Mouse, {}, "--simulate macro rename-group Office Office2"},
        {Tool::Mouse, {}, "--simulate macro delete-group Office"},
        {Tool::Mouse, {"--simulate macro export Gaming FILES/Travel.dat"},
         "--simulate macro import FILES/Travel.dat"},
        {Tool::Mouse, {"--simulate macro delete-group Office"}, "--simulate macro reset"},
        {Tool::Mouse, {}, "--simulate macro new-macro Gaming Jump"},
        {Tool::Mouse, {}, "--simulate macro rename-macro Office Copy Duplicate"},
        {Tool::Mouse, {}, "--simulate macro delete-macro Office Copy"},
        {Tool::Mouse, {"--simulate assign 3 9 --yes", "--simulate profile switch 2"},
         "--simulate profile discard"},
        {Tool::Mouse, {}, "--simulate apply --profile 3"},
        {Tool::Mouse, {"--simulate profile switch 3"}, "--simulate profile switch 4"},
        {Tool::Mouse, {}, "--simulate assign 4 256 --yes"},
        {Tool::Mouse, {"--simulate macro new-group Extra"}, "--simulate macro rename-group Gaming Play"},
        {Tool::Mouse, {"--simulate profile switch 4"}, "--simulate profile reset"},
    };
    // Each case gets its own numbered folder below this one, holding base, whole, count, files and
    // the kill copies.
    toolrun::ScratchFolder scratch(testName());
    // Guards kills, which the worker threads of runParallel all increment.
    std::mutex mutex;
    size_t kills = 0;
    for (size_t c = 0; c < cases.size(); ++c) {
        const KillCase& kase = cases[c];
        const fs::path root = scratch.root / std::to_string(c);
        const fs::path files = root / "files";
        fs::create_directories(files);
        // The constructor removes any earlier copy and lays the folder out afresh.
        const ProgramCopy base(kase.tool, root / "base");
        // The programs save the current profile in their own form before they change to
        // another; the folder starts out in that form, so that the save alone is no change.
        std::vector<std::string> steps = {"profile switch 2", "profile switch 1"};
        if (kase.tool == Tool::Mouse)
            steps = {"--simulate profile switch 2", "--simulate profile switch 1"};
        // The setup steps run after the two switches, on the folder already in the programs' own
        // form.
        steps.insert(steps.end(), kase.setup.begin(), kase.setup.end());
        for (const std::string& step : steps) {
            const toolrun::Run run = base.run(withFiles(step, files));
            // ASSERT ends the test here, since a failed setup would make every kill compare
            // against a wrong state.
            ASSERT_EQ(run.status, 0) << step << "\n" << run.out;
        }
        const std::string command = withFiles(kase.command, files);
        const std::string oldState = view(base);
        // One whole run counts the file changes and gives the new state.
        ProgramCopy whole(kase.tool, root / "whole");
        // This run has no TC_KILL_AT, so the shim only counts and never kills.
        copyFolder(base.folder, whole.folder);
        const fs::path countFile = root / "count";
        const toolrun::Run complete = toolrun::run(
            killedRun(whole, command, "TC_KILL_COUNT_FILE=" + toolrun::quoted(countFile.string())));
        ASSERT_EQ(complete.status, 0) << command << "\n" << complete.out;
        // The shim writes this count at exit; only calls of the tool process are counted, not
        // those of the later reads through view.
        const long changes = std::stol(toolrun::readText(countFile));
        const std::string newState = view(whole);
        // A command that changed nothing would let every kill pass trivially.
        ASSERT_NE(oldState, newState) << command << " changes nothing the programs read";
        std::vector<long> points;
        const long sample = 40;
        // With 100 changes the step is 100 / 40 + 1 = 3: points 1, 2, 3, every multiple of 3 up to
        // 99, and 98, 99, 100, 37 points in all; with 40 or fewer changes, or the long sweep,
        // every point is tried.
        for (long n = 1; n <= changes; ++n)
            if (faults::longSweep() || changes <= sample || n <= 3 || n > changes - 3 ||
                n % (changes / sample + 1) == 0)
                points.push_back(n);
        // At most four kills run at once; each works on its own kill-n folder, so runs never share
        // files.
        faults::runParallel(points.size(), 4, [&](size_t i) {
            const long n = points[i];
            ProgramCopy copy(kase.tool, root / ("kill-" + std::to_string(n)));
            copyFolder(base.folder, copy.folder);
            // The status is not checked, since a killed run has no meaningful one.
            toolrun::run(killedRun(copy, command, "TC_KILL_AT=" + std::to_string(n)));
            const std::string state = view(copy);
            // EXPECT rather than ASSERT: a failure at one point still lets the other points of the
            // case run.
            EXPECT_TRUE(state == oldState || state == newState)
                << command << " killed before file change " << n << " of " << changes
                << "\n--- read back:\n" << state << "\n--- before:\n" << oldState
                << "\n--- after:\n" << newState;
            // Checked after view, which has started the tool again on the killed folder, so
            // leftovers of the next start count too.
            EXPECT_EQ(leftovers(copy.folder), std::vector<std::string>{})
                << command << " killed before file change " << n;
            std::error_code ignored;
            // The error code keeps a failed removal from throwing inside a worker thread.
            fs::remove_all(copy.folder, ignored);
            std::lock_guard lock(mutex);
            ++kills;
        });
    }
    // Printed so a run's log shows how many kill points were actually tried.
    std::printf("kill sweep: %zu kills over %zu commands\n", kills, cases.size());
}

} // namespace
