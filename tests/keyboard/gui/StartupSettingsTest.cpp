/*
 * Checks how the keyboard program derives its folder paths, reads its start-up settings and parses
 * its command line. ProgramPaths::build turns a program folder and a setting text into every
 * settings, layout, skin, language and macro path. KbAppModel is pointed at a folder holding only
 * a written config/config.ini, and loadLanguage runs before loadCurrentProfile in each test.
 * TesselOptions::parse fills flags, a folder, a trace file and simulator options from an argument
 * list, or sets an error text.
 */
#include "keyboard/app/KbAppModel.h"
#include "keyboard/app/KbProgramPaths.h"
#include "keyboard/gui/TesselOptions.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

namespace fs = std::filesystem;

// The skin folder keeps the setting text as written ("05" stays 05), while the language folder is
// chosen by its number (5 gives 5_INI_SP). An empty or non-numeric text falls back to /p/skins and
// language 0, and 30 has no language folder of its own, so the skin folder serves as the language
// folder.
TEST(ProgramPaths, SkinFolderUsesTheSettingTextAndLanguageFolderItsNumber) {
    struct Case {
        const char* text;
        const char* skin;
        const char* language;
    };
    const Case cases[] = {
        {"1", "/p/1/skins", "/p/1/skins/1_INI_EN"},
        {"05", "/p/05/skins", "/p/05/skins/5_INI_SP"},
        {"", "/p/skins", "/p/skins/0_INI_CN"},
        {"30", "/p/30/skins", "/p/30/skins"},
        {"24", "/p/24/skins", "/p/24/skins/24_INI_UA"},
        // A text that is no number never points outside the program folder.
        {"../x", "/p/skins", "/p/skins/0_INI_CN"},
        {"/etc", "/p/skins", "/p/skins/0_INI_CN"},
    };
    for (const Case& c : cases) {
        const auto paths = kb::ProgramPaths::build("/p", c.text);
        EXPECT_EQ(paths.skinFolder, fs::path(c.skin)) << c.text;
        EXPECT_EQ(paths.languageFolder, fs::path(c.language)) << c.text;
    }
    const auto paths = kb::ProgramPaths::build("/p", "1");
    EXPECT_EQ(paths.settingsFile, fs::path("/p/config/config.ini"));
    EXPECT_EQ(paths.factorySettingsFile, fs::path("/p/config/reset_config.ini"));
    EXPECT_EQ(paths.layoutFile, fs::path("/p/config/KBconfig.ini"));
    EXPECT_EQ(paths.macroFolder, fs::path("/p/1/skins/1_INI_EN/macro"));
    EXPECT_EQ(paths.factoryMacroFolder, fs::path("/p/1/skins/1_INI_EN/macroReset"));
}

class SettingsFileTest : public ::testing::Test {
protected:
    // A program folder holding only config/config.ini with the given text.
    fs::path write(const std::string& text) {
        // Every call writes the same folder, so each case replaces the config.ini of the one
        // before.
        const fs::path folder = fs::path(TC_BINARY_DIR) / "test-data" / "tessel-settings";
        fs::create_directories(folder / "config");
        std::ofstream(folder / "config" / "config.ini") << text;
        return folder;
    }
};

// Profile 2 and language 05 are read from [Init]. Names are cut to 19 characters, and with
// ConfgCnt=3 the fourth name is ignored.
TEST_F(SettingsFileTest, StartupKeysAndProfileNames) {
    const fs::path folder = write("[Init]\nCurConfig=2\nVER_SEL=05\nConfgCnt=3\nConfigName1=A\n"
                                  "ConfigName2=A name longer than nineteen\nConfigName3=C\nConfigName4=D\n");
    kb::KbAppModel model(folder);
    model.loadLanguage();
    EXPECT_EQ(model.languageIndex(), 5);
    EXPECT_EQ(model.skinRoot(), folder / "05" / "skins");
    EXPECT_FALSE(model.loadCurrentProfile());
    EXPECT_EQ(model.store().currentProfile(), 2);
    const auto& names = model.store().names();
    EXPECT_EQ(names[0], "A");
    EXPECT_EQ(names[1], "A name longer than ");
    EXPECT_EQ(names[2], "C");
    EXPECT_EQ(names[3], ""); // only the first three are read
    EXPECT_EQ(names[4], "");
}

// Entry 53 comes when CurConfig is missing or outside 1 to ConfgCnt, and 54 comes when ConfgCnt is
// 6 with a valid CurConfig. Whatever the warning, keysMode is 1 afterwards, and a folder that does
// not exist gives 53.
TEST_F(SettingsFileTest, ProfileKeyChecks) {
    struct Case {
        const char* text;
        int expectedTip; // 0: no warning
    };
    const Case cases[] = {
        {"CurConfig=1\nConfgCnt=5", 0},     {"CurConfig=6\nConfgCnt=5", 53},
        {"CurConfig=0\nConfgCnt=5", 53},    {"CurConfig=-1\nConfgCnt=5", 53},
        {"ConfgCnt=5", 53},                 {"CurConfig=1\nConfgCnt=6", 54},
        {"CurConfig=12345\nConfgCnt=1", 53},
    };
    for (const Case& c : cases) {
        kb::KbAppModel model(write(std::string("[Init]\n") + c.text + "\n"));
        model.loadLanguage();
        const kb::KbWarning warning = model.loadCurrentProfile();
        EXPECT_EQ(warning ? warning.entry : 0, c.expectedTip) << c.text;
        EXPECT_EQ(model.settings().keysMode, 1) << c.text;
    }
    kb::KbAppModel missing("/nonexistent");
    missing.loadLanguage();
    EXPECT_EQ(missing.loadCurrentProfile().entry, 53);
}

// --simulate takes an optional comma-separated list of key=value pairs, and --dir takes the next
// argument. A bare --dir is an error, as is an unknown option.
TEST(TesselOptions, CommandLine) {
    auto options = tessel::TesselOptions::parse({"--simulate=product=0x2130,top=8191", "--dir", "/x",
                                                 "--trace=/t"});
    EXPECT_TRUE(options.error.empty());
    EXPECT_TRUE(options.simulate);
    EXPECT_EQ(options.simOptions["product"], "0x2130");
    EXPECT_EQ(options.simOptions["top"], "8191");
    EXPECT_EQ(options.programDir, fs::path("/x"));
    EXPECT_EQ(options.traceFile, "/t");
    EXPECT_TRUE(tessel::TesselOptions::parse({"--simulate"}).simulate);
    EXPECT_TRUE(tessel::TesselOptions::parse({"--help"}).help);
    EXPECT_TRUE(tessel::TesselOptions::parse({"--version"}).version);
    EXPECT_TRUE(tessel::TesselOptions::parse({"--minimized", "--simulate"}).minimized);
    EXPECT_FALSE(options.minimized);
    EXPECT_FALSE(tessel::TesselOptions::parse({"--bogus"}).error.empty());
    EXPECT_FALSE(tessel::TesselOptions::parse({"--dir"}).error.empty());
}

} // namespace
