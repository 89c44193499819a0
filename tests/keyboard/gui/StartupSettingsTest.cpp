#include "keyboard/gui/StartupSettings.h"
#include "keyboard/gui/TesselOptions.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

namespace fs = std::filesystem;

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
        const auto paths = tessel::ProgramPaths::build("/p", c.text);
        EXPECT_EQ(paths.skinFolder, fs::path(c.skin)) << c.text;
        EXPECT_EQ(paths.languageFolder, fs::path(c.language)) << c.text;
    }
    const auto paths = tessel::ProgramPaths::build("/p", "1");
    EXPECT_EQ(paths.settingsFile, fs::path("/p/config/config.ini"));
    EXPECT_EQ(paths.factorySettingsFile, fs::path("/p/config/reset_config.ini"));
    EXPECT_EQ(paths.layoutFile, fs::path("/p/config/KBconfig.ini"));
    EXPECT_EQ(paths.macroFolder, fs::path("/p/1/skins/1_INI_EN/macro"));
    EXPECT_EQ(paths.factoryMacroFolder, fs::path("/p/1/skins/1_INI_EN/macroReset"));
}

class SettingsFileTest : public ::testing::Test {
protected:
    fs::path write(const std::string& text) {
        const fs::path folder = fs::path(TC_BINARY_DIR) / "test-data" / "tessel-settings";
        fs::create_directories(folder);
        const fs::path file = folder / "config.ini";
        std::ofstream(file) << text;
        return file;
    }
};

TEST_F(SettingsFileTest, StartupKeysAndProfileNames) {
    const fs::path file = write("[Init]\nCurConfig=2\nVER_SEL=05\nConfgCnt=3\nConfigName1=A\n"
                                "ConfigName2=A name longer than nineteen\nConfigName3=C\nConfigName4=D\n");
    const auto keys = tessel::StartupKeys::read(file);
    EXPECT_EQ(keys.currentProfile, 2);
    EXPECT_EQ(keys.languageText, "05");
    EXPECT_EQ(keys.language, 5);
    EXPECT_EQ(keys.profileCount, 3);
    const auto names = tessel::readProfileNames(file, keys.profileCount);
    EXPECT_EQ(names[0], "A");
    EXPECT_EQ(names[1], "A name longer than ");
    EXPECT_EQ(names[2], "C");
    EXPECT_EQ(names[3], ""); // only the first three are read
    EXPECT_EQ(names[4], "");
}

TEST_F(SettingsFileTest, ProfileKeyChecks) {
    struct Case {
        const char* text;
        tessel::StartupProblem expected;
    };
    const Case cases[] = {
        {"CurConfig=1\nConfgCnt=5", tessel::StartupProblem::None},
        {"CurConfig=5\nConfgCnt=0", tessel::StartupProblem::None},
        {"CurConfig=6\nConfgCnt=5", tessel::StartupProblem::BadCurrentProfile},
        {"CurConfig=0\nConfgCnt=5", tessel::StartupProblem::BadCurrentProfile},
        {"CurConfig=-1\nConfgCnt=5", tessel::StartupProblem::BadCurrentProfile},
        {"ConfgCnt=5", tessel::StartupProblem::BadCurrentProfile},
        {"CurConfig=1\nConfgCnt=6", tessel::StartupProblem::BadProfileCount},
        {"CurConfig=12345\nConfgCnt=1", tessel::StartupProblem::BadCurrentProfile},
    };
    for (const Case& c : cases) {
        const fs::path file = write(std::string("[Init]\n") + c.text + "\n");
        long count = 0;
        const auto keys = tessel::StartupKeys::read(file);
        EXPECT_EQ(tessel::checkProfileKeys(file, keys.currentProfile, count), c.expected) << c.text;
    }
    long count = 0;
    EXPECT_EQ(tessel::checkProfileKeys("/nonexistent/config.ini", 0, count),
              tessel::StartupProblem::BadCurrentProfile);
}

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
    EXPECT_FALSE(tessel::TesselOptions::parse({"--bogus"}).error.empty());
    EXPECT_FALSE(tessel::TesselOptions::parse({"--dir"}).error.empty());
}

} // namespace
