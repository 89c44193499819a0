// caliperctl as a user runs it, against the simulated mouse and a recording desktop.
#include "ToolRun.h"

#include <gtest/gtest.h>
#include <regex>

namespace {

namespace fs = std::filesystem;
using toolrun::contains;
using toolrun::quoted;

// Each test works on its own copy of config.ini, constMacro.dat and the skins under
// scratch.root/program, so the settings the tool writes never reach the built program folder.
class Caliperctl : public ::testing::Test {
  protected:
    toolrun::ScratchFolder scratch{"caliperctl"};
    fs::path folder = scratch.root / "program";

    void SetUp() override {
        toolrun::copyParts(TC_MOUSE_DIR, folder, {"config.ini", "constMacro.dat", "skins"});
    }
    // The arguments are pasted into a shell command unchanged, so a name with spaces must arrive
    // already quoted, as 'Double click' does below.
    toolrun::Run caliperctl(const std::string& arguments) {
        return toolrun::run(quoted(std::string(TC_MOUSE_DIR) + "/caliperctl") + " --dir " +
                            quoted(folder.string()) + " " + arguments);
    }
    // Gives button key K<index> of the current profile (Config1) a function code.
    void bind(int index, int code) {
        const fs::path config = folder / "config.ini";
        std::string text = toolrun::readText(config);
        const std::string key = "\nK" + std::to_string(index) + "=";
        // The search starts at "[Config1]", so a key of the same name in an earlier section is
        // passed over. The leading newline stops K3 from matching inside K13. If "[Config1]" is
        // missing, the start is npos and the assertion fails.
        const size_t at = text.find(key, text.find("[Config1]"));
        // A fatal assertion in a helper returns from bind only; the calling test goes on.
        ASSERT_NE(at, std::string::npos);
        const size_t value = at + key.size();
        // Replaces everything from just after '=' up to the end of the line. For example, "K3=5"
        // with code 256 becomes "K3=256". If the key is on the last line and has no newline, the
        // count runs past the end and replace stops at the end of the text.
        text.replace(value, text.find('\n', value) - value, std::to_string(code));
        toolrun::writeText(config, text);
    }
    // The sent reports of a trace: kind and the first eight bytes.
    std::vector<std::string> sent(const fs::path& trace) {
        // Keeps the lines that contain " S " and takes the 23 characters after it: eight two-digit
        // hex bytes with one space between each pair (8 × 2 + 7).
        std::vector<std::string> result;
        for (const std::string& line : toolrun::lines(toolrun::readText(trace)))
            if (line.find(" S ") != std::string::npos)
                result.push_back(line.substr(line.find(" S ") + 3, 23));
        return result;
    }
};

TEST_F(Caliperctl, ApplyOnEveryModelSendsWhatTheReferenceModelSends) {
    // Button presses and the reference script below both read the same K keys, so the binding must
    // be written before the tool runs.
    bind(3, 256); // a macro button: its macro is loaded while the button map is sent
    for (int model : {0, 1, 2}) {
        // Each model gets its own trace file, so one model's reports cannot show up in another
        // model's comparison.
        const fs::path trace = scratch.root / ("apply-" + std::to_string(model) + ".txt");
        const toolrun::Run run = caliperctl("--simulate=model=" + std::to_string(model) +
                                            " --trace " + quoted(trace.string()) + " apply");
        ASSERT_EQ(run.status, 0) << run.out;
        EXPECT_TRUE(
            contains(run.out, "profile 1 sent to the mouse (model " + std::to_string(model) + ")"))
            << run.out;
        std::vector<std::string> actual;
        // Drops the first field of each trace line and everything before it, leaving the kind and
        // the bytes.
        for (const std::string& line : toolrun::lines(toolrun::readText(trace)))
            actual.push_back(line.substr(line.find(' ') + 1));
        ASSERT_FALSE(actual.empty());
        // The first trace line is the mouse's answer. The kind letter and its space are cut off
        // and the remaining spaces removed, so the bytes reach the reference script as one hex
        // string.
        std::string answer = actual.front().substr(2);
        answer.erase(std::remove(answer.begin(), answer.end(), ' '), answer.end());
        const toolrun::Run reference = toolrun::run("python3 " + quoted(TC_MOUSE_REFERENCE) + " " +
                                                    quoted((folder / "config.ini").string()) + " " +
                                                    std::to_string(model) + " " + answer);
        ASSERT_EQ(reference.status, 0) << reference.out;
        std::vector<std::string> expected;
        for (const std::string& line : toolrun::lines(reference.out))
            if (!line.empty())
                expected.push_back(line);
        // Trailing spaces and carriage returns are trimmed, and the reference's empty lines were
        // dropped above, so only the bytes themselves are compared.
        for (std::string& line : actual)
            line.erase(line.find_last_not_of(" \r") + 1);
        EXPECT_EQ(actual, expected) << "model " << model;
    }
}

TEST_F(Caliperctl, PressingAMacroButtonPlaysItsMacro) {
    bind(3, 256);     // group 1, macro 0: Office / Copy
    bind(4, 256 + 1); // Office / Paste
    bind(5, 31);      // the first built-in macro (copy)
    // Model 2 plays into the desktop.
    toolrun::Run run = caliperctl("--simulate=model=2 press 4");
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_TRUE(contains(run.out, "desktop: key E0 down\ndesktop: key 06 down\ndesktop: key 06 up\n"
                                  "desktop: key E0 up\n"))
        << run.out;
    EXPECT_TRUE(contains(run.out, "button 4 (device button 4, code 256)")) << run.out;

    // Models 0 and 1 send the macro's keys back through the mouse as key reports.
    const fs::path trace = scratch.root / "press.txt";
    // Press 5 plays K4, code 257 (Paste). The expected reports hold Ctrl (e0) and then V (19).
    run = caliperctl("--simulate=model=0 --trace " + quoted(trace.string()) + " press 5");
    ASSERT_EQ(run.status, 0) << run.out;
    std::vector<std::string> keys;
    // Keeps only key reports (07 15) and, of each one, the first two entries of its held-key list.
    for (const std::string& report : sent(trace))
        if (report.rfind("07 15", 0) == 0)
            keys.push_back(report.substr(0, 11));
    // Ctrl down, V down, V up, Ctrl up, then the player's final release of every key.
    const std::vector<std::string> paste = {"07 15 e0 00", "07 15 e0 19", "07 15 e0 00",
                                            "07 15 00 00", "07 15 00 00"};
    EXPECT_EQ(keys, paste) << run.out;

    // A built-in macro comes from constMacro.dat.
    run = caliperctl("--simulate=model=0 --trace " + quoted(trace.string()) + " press 6");
    ASSERT_EQ(run.status, 0) << run.out;
    keys.clear();
    for (const std::string& report : sent(trace))
        if (report.rfind("07 15", 0) == 0)
            keys.push_back(report.substr(0, 11));
    const std::vector<std::string> copy = {"07 15 e0 00", "07 15 e0 06", "07 15 e0 00",
                                           "07 15 00 00", "07 15 00 00"};
    EXPECT_EQ(keys, copy) << run.out;
}

TEST_F(Caliperctl, MacroCommandsWorkOnTheActiveTextSet) {
    // EXPECT rather than ASSERT, so one failed macro command is reported and the rest of the
    // sequence still runs.
    auto ok = [&](const std::string& arguments) {
        const toolrun::Run run = caliperctl("macro " + arguments);
        EXPECT_EQ(run.status, 0) << arguments << "\n" << run.out;
        return run.out;
    };
    EXPECT_EQ(ok("groups"), "Office\nGaming\n");
    EXPECT_EQ(ok("list Gaming"), "Double click\nCrouch jump\nRapid fire\nRecoil pull\n");
    EXPECT_EQ(ok("show Gaming 'Double click'"),
              "Left button\n 20ms\nLeft button\n 40ms\nLeft button\n 20ms\nLeft button\n");
    ok("new-group Racing");
    ok("new-macro Racing Boost");
    ok("rename-macro Racing Boost Nitro");
    EXPECT_EQ(ok("list Racing"), "Nitro\n");
    // Exporting to Saved.dat and importing it back creates a group named Saved, the file's stem,
    // as the listing at 132 shows.
    const fs::path exported = scratch.root / "Saved.dat";
    ok("export Racing " + quoted(exported.string()));
    ok("delete-group Racing");
    ok("import " + quoted(exported.string()));
    EXPECT_EQ(ok("groups"), "Office\nGaming\nSaved\n");

    // Every refusal must exit with status 1, print a message and leave every file in the folder
    // exactly as it was in this snapshot.
    const auto before = toolrun::snapshot(folder);
    const std::string refusals[] = {"new-group a/b",
                                    "new-group ..",
                                    "rename-group Saved ../Saved",
                                    "new-group Office",
                                    "new-macro Saved Nitro",
                                    "rename-macro Saved Nitro 'Twenty characters ok'"};
    for (const std::string& refusal : refusals) {
        const toolrun::Run run = caliperctl("macro " + refusal);
        EXPECT_EQ(run.status, 1) << refusal << "\n" << run.out;
        EXPECT_FALSE(run.out.empty()) << refusal;
        EXPECT_TRUE(toolrun::snapshot(folder) == before) << refusal << " changed files";
    }
    EXPECT_TRUE(
        contains(caliperctl("macro new-group Office").out, "'Office' is already a group name."));
    // reset brings back only the two default groups, so Saved disappears.
    ok("reset");
    EXPECT_EQ(ok("groups"), "Office\nGaming\n");
    // The Chinese text set has a macro folder of its own.
    const fs::path config = folder / "config.ini";
    // Only VER_SEL changes in the copy. The next command reads the setting again and lists the
    // folder of the other text set.
    toolrun::writeText(config, std::regex_replace(toolrun::readText(config),
                                                  std::regex("VER_SEL=[0-9]+"), "VER_SEL=0"));
    EXPECT_EQ(ok("groups"), "办公\n游戏\n");
    EXPECT_EQ(ok("list 办公"), "复制\n粘贴\n剪切\n全选\n撤销\n保存\n");
    EXPECT_EQ(ok("list 游戏"), "双击\n蹲跳\n连发\n压枪\n");
}

// A mouse whose nodes this user may not open: both the listing and a command that opens the
// mouse name the udev rule and the command that reloads it.
TEST_F(Caliperctl, NoPermissionNamesTheUdevRule) {
    const std::string advice = "The udev rule /usr/lib/udev/rules.d/70-caliper.rules gives the "
                               "logged-in user access to the device. Install it (it comes with "
                               "the package), then run: sudo udevadm control --reload-rules && "
                               "sudo udevadm trigger";
    const std::string commands[] = {"devices", "apply"};
    // Each command runs as a separate process, and each one must print the advice text word for
    // word.
    for (const std::string& command : commands) {
        const toolrun::Run run = caliperctl("--simulate=deny " + command);
        EXPECT_TRUE(contains(run.out, advice)) << command << "\n" << run.out;
    }
    EXPECT_TRUE(contains(caliperctl("--simulate=deny devices").out, "(no permission)"));
    // Only apply must fail. The status of devices is not checked; its listing only has to mark the
    // node "(no permission)".
    EXPECT_EQ(caliperctl("--simulate=deny apply").status, 1);
}

} // namespace

TEST_F(Caliperctl, DoctorSaysHowButtonFunctionsReachTheDesktop) {
    struct Case {
        const char* name;
        std::string command;
        int status;
        std::vector<std::string> said;
    };
    // Status 1 means the backend that was asked for cannot start; status 2 means a name --input
    // does not accept.
    const Case cases[] = {
        {"simulated mouse", "--simulate doctor", 0, {"input: recording desktop (--simulate)"}},
        {"XTest asked for without a display",
         "--input=xtest doctor",
         1,
         {"input: off (--input=xtest: no X display (DISPLAY is not set))",
          "pointer speed and wheel lines: left alone (no X display"}},
        {"an unknown backend name", "--input=wayland doctor", 2, {"--input takes uinput or xtest"}},
    };
    for (const Case& c : cases) {
        // A session without X or Wayland, whatever the machine running the test has.
        const toolrun::Run run =
            toolrun::run("env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_SESSION_TYPE " +
                         quoted(std::string(TC_MOUSE_DIR) + "/caliperctl") + " --dir " +
                         quoted(folder.string()) + " " + c.command);
        EXPECT_EQ(run.status, c.status) << c.name << "\n" << run.out;
        // Each fragment is looked for on its own, so their order in the output is not checked.
        for (const std::string& part : c.said)
            EXPECT_TRUE(contains(run.out, part)) << c.name << "\n" << run.out;
    }
}
