// "tesselctl macro" end to end on a copy of the built program folder with its default macros.
#include "RandomProfile.h"
#include "ToolRun.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

namespace fs = std::filesystem;
using toolrun::quoted;

// Members are initialised in declaration order, so scratch must come before folder and folder
// before macroFolder; each test therefore gets a fresh scratch root with the program copy under
// "program" and the English macro folder inside it.
class TesselctlMacro : public ::testing::Test {
  protected:
    toolrun::ScratchFolder scratch{"tesselctl-macro"};
    fs::path folder = scratch.root / "program";
    fs::path macroFolder = e2e::englishFolder(folder) / "macro";

    // Only the config folder and the English language folder are copied; any other language folder
    // exists only after a test copies it in itself.
    void SetUp() override {
        toolrun::copyParts(TC_KEYBOARD_DIR, folder, {"config", "1/skins/1_INI_EN"});
    }

    // The tool path and the folder are quoted for the shell, but the arguments are passed as
    // written, so callers must quote group or macro names that hold spaces.
    toolrun::Run macro(const std::string& arguments) {
        return toolrun::run(quoted(std::string(TC_KEYBOARD_DIR) + "/tesselctl") + " --dir " +
                            quoted(folder.string()) + " macro " + arguments);
    }
    // Runs a command that must succeed and gives its output.
    std::string ok(const std::string& arguments) {
        const toolrun::Run run = macro(arguments);
        // EXPECT rather than ASSERT: a failing command records its arguments and output, and the
        // test still goes on with whatever output came back.
        EXPECT_EQ(run.status, 0) << arguments << "\n" << run.out;
        return run.out;
    }
};

TEST_F(TesselctlMacro, TheDefaultGroupsComeWithTheProgram) {
    // The expected output fixes the group order (Office before Gaming) and the "show" format,
    // which puts one event per line with each delay indented by four spaces.
    EXPECT_EQ(ok("groups"), "Office\nGaming\n");
    EXPECT_EQ(ok("list Office"), "Copy\nPaste\nCut\nSelect all\nUndo\nSave\n");
    EXPECT_EQ(ok("show Office Copy"),
              "L-Ctrl\n    20ms\nC\n    20ms\nC\n    20ms\nL-Ctrl\n    20ms\n");
    // The shell single quotes keep "Crouch jump" as one argument.
    EXPECT_TRUE(toolrun::contains(ok("show Gaming 'Crouch jump'"), "[Delay]\n    100ms\n"));
    // The factory copy holds the same groups, for the reset command.
    EXPECT_TRUE(fs::exists(e2e::englishFolder(folder) / "macroReset" / "Gaming.dat"));
}

// Every language folder ships two groups of usable macros, named in the language where we
// have the words; the tool reads and lists them.
TEST_F(TesselctlMacro, EveryLanguageShipsUsableGroups) {
    // Each row pairs a language number with its folder and the expected first group and first
    // macro names; the number is used both as the VER_SEL value and as the top of the skins path.
    const struct {
        int language;
        std::string folder;
        std::string office;
        std::string copy;
    } languages[] = {
        {0, "0_INI_CN", "办公", "复制"},     {1, "1_INI_EN", "Office", "Copy"},
        {2, "2_INI_FR", "Bureau", "Copier"}, {4, "4_INI_DE", "Büro", "Kopieren"},
        {7, "7_INI_RU", "Офис", "Копировать"}, {11, "11_INI_KR", "사무", "복사"},
        {12, "12_INI_JP", "オフィス", "コピー"}, {13, "13_INI_AR", "مكتب", "نسخ"},
        {19, "19_INI_CNTW", "辦公", "複製"}, {24, "24_INI_UA", "Офіс", "Копіювати"},
    };
    const fs::path config = folder / "config" / "config.ini";
    for (const auto& language : languages) {
        // For example, language 2 gives "2/skins/2_INI_FR".
        const std::string skins = std::to_string(language.language) + "/skins/" + language.folder;
        if (!fs::exists(folder / skins)) // the English folder comes with the fixture
            toolrun::copyParts(TC_KEYBOARD_DIR, folder, {skins});
        // The tool reads the language folder chosen by VER_SEL, so the whole number is replaced;
        // "VER_SEL=12" becomes "VER_SEL=4", not "VER_SEL=42".
        toolrun::writeText(config, std::regex_replace(toolrun::readText(config),
                                                      std::regex("VER_SEL=[0-9]+"),
                                                      "VER_SEL=" + std::to_string(language.language)));
        const std::vector<std::string> groups = toolrun::lines(ok("groups"));
        // ASSERT, because groups[0] is read just below.
        ASSERT_EQ(groups.size(), 2u) << language.folder;
        EXPECT_EQ(groups[0], language.office) << language.folder;
        for (const std::string& group : groups) {
            const std::vector<std::string> macros = toolrun::lines(ok("list " + quoted(group)));
            // Every group needs at least three macros, and every macro at least four lines of
            // events; the English Copy macro, for example, shows eight.
            EXPECT_GE(macros.size(), 3u) << language.folder << " " << group;
            for (const std::string& name : macros)
                EXPECT_GE(toolrun::lines(ok("show " + quoted(group) + " " + quoted(name))).size(), 4u)
                    << language.folder << " " << group << " " << name << " has events";
        }
        // at(0) throws on an empty list instead of reading past its end, and gtest records that
        // exception as a failure.
        EXPECT_EQ(toolrun::lines(ok("list " + quoted(language.office))).at(0), language.copy)
            << language.folder;
    }
}

TEST_F(TesselctlMacro, GroupAndMacroCommandsChangeTheFiles) {
    // The steps form one chain, with each command acting on the files the previous command left.
    ok("new-group Racing");
    EXPECT_TRUE(fs::exists(macroFolder / "Racing.dat"));
    ok("new-macro Racing Boost");
    ok("new-macro Racing Drift");
    ok("rename-macro Racing Boost Nitro");
    // Renaming keeps the macro in place, so Nitro is still listed before Drift.
    EXPECT_EQ(ok("list Racing"), "Nitro\nDrift\n");
    ok("delete-macro Racing Nitro");
    EXPECT_EQ(ok("list Racing"), "Drift\n");
    ok("rename-group Racing Rally");
    // Renaming a group moves its file, so the old name must be gone.
    EXPECT_FALSE(fs::exists(macroFolder / "Racing.dat"));
    EXPECT_EQ(ok("groups"), "Office\nGaming\nRally\n");

    // The export goes outside the macro folder; importing the copy named Work.dat yields a group
    // listed as Work, so the group takes its name from the imported file.
    const fs::path exported = scratch.root / "office-export.dat";
    ok("export Office " + quoted(exported.string()));
    ok("delete-group Office");
    EXPECT_FALSE(fs::exists(macroFolder / "Office.dat"));
    const fs::path imported = scratch.root / "Work.dat";
    fs::copy_file(exported, imported);
    ok("import " + quoted(imported.string()));
    EXPECT_EQ(ok("groups"), "Gaming\nRally\nWork\n");
    EXPECT_EQ(ok("list Work"), "Copy\nPaste\nCut\nSelect all\nUndo\nSave\n");

    // reset brings back the two factory groups and removes groups the user added, such as Rally.
    ok("reset");
    EXPECT_EQ(ok("groups"), "Office\nGaming\n");
    EXPECT_FALSE(fs::exists(macroFolder / "Rally.dat"));
}

TEST_F(TesselctlMacro, RefusalsPrintTheWarningAndChangeNothing) {
    const fs::path outside = scratch.root / "Gaming.dat";
    // The copy sits in the scratch root, so the snapshot below also covers it.
    fs::copy_file(macroFolder / "Gaming.dat", outside);
    struct Refusal {
        std::string arguments;
        std::string message; // part of what the user reads
    };
    // An empty message matches any output, because every string contains the empty string; for
    // those rows only the exit status, the non-empty output and the unchanged files are checked.
    const Refusal refusals[] = {
        {"new-group a/b", ""},
        {"new-group ..", ""},
        {"new-group ../escape", ""},
        {"new-group " + quoted(scratch.root.string() + "/abs"), ""},
        {"rename-group Office ../Office", ""},
        {"rename-group Office sub/Office", ""},
        {"new-group Office", "'Office'"},
        {"rename-group Office Gaming", ""},
        {"new-macro Office Copy", "Copy"},
        {"rename-macro Office Copy ''", ""},
        {"rename-macro Office Copy 'A name that is far too long for it'", ""},
        {"import " + quoted(outside.string()), ""},
        {"list Nowhere", "no macro group named 'Nowhere'"},
        {"show Office Nothing", "no macro named 'Nothing'"},
    };
    // The snapshot covers the whole scratch root, so a file written anywhere under it, inside or
    // outside the program folder, counts as a change.
    const auto before = toolrun::snapshot(scratch.root);
    for (const Refusal& refusal : refusals) {
        const toolrun::Run run = macro(refusal.arguments);
        // Refusals exit with status 1; the usage errors at the end exit with 2.
        EXPECT_EQ(run.status, 1) << refusal.arguments << "\n" << run.out;
        EXPECT_FALSE(run.out.empty()) << refusal.arguments;
        EXPECT_TRUE(toolrun::contains(run.out, refusal.message)) << refusal.arguments << "\n"
                                                                 << run.out;
        EXPECT_TRUE(toolrun::snapshot(scratch.root) == before)
            << refusal.arguments << " changed files";
    }
    // These are the files that an escaping name from the refusals above would create beside the
    // program folder.
    EXPECT_FALSE(fs::exists(scratch.root / "escape.dat"));
    EXPECT_FALSE(fs::exists(scratch.root / "abs.dat"));
    // An unknown subcommand and "list" without a group are usage errors.
    EXPECT_EQ(macro("frobnicate").status, 2);
    EXPECT_EQ(macro("list").status, 2);
}

} // namespace
