/*
 * Runs the profile store through KbAppModel against a real program folder and its config file. It
 * covers loading the Init section and a profile, rejecting bad Init values, saving on a switch,
 * and creating, deleting, exporting, importing and renaming profiles. It also covers a factory
 * reset and refusing all of these while the keyboard is being written. Each test gets a folder
 * named after itself and writes any config text before calling start. Results are checked both
 * through the model and by reading keys back from the files.
 */
#include "KbTestFixture.h"
#include "keyboard/app/KbAppModel.h"
#include "platform/ini/IniFile.h"

#include <gtest/gtest.h>

namespace {

std::string read(const std::filesystem::path& file, const std::string& section, const std::string& key) {
    return ini::readString(file, section, key, "<none>", 259);
}

struct StoreTest : ::testing::Test {
    kbtest::ProgramFolder folder = kbtest::ProgramFolder::create(
        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::unique_ptr<kb::KbAppModel> model;

    // Builds the model over the folder and requires startUp to return no warning; calling it again
    // replaces the model and rereads the files.
    void start() {
        model = std::make_unique<kb::KbAppModel>(folder.root);
        ASSERT_FALSE(model->startUp());
    }
    kb::KbProfileStore& store() { return model->store(); }
    kb::KbSettings& settings() { return model->settings(); }
    void writeProfileKey(int profile, const std::string& key, int value) {
        ini::writeString(folder.configIni(), "Config" + std::to_string(profile), key, std::to_string(value));
    }
};

TEST_F(StoreTest, LoadReadsFourCharactersAndMissingKeysAsZero) {
    folder.write(folder.configIni(), "[Init]\nCurConfig=2\nVER_SEL=1\nConfgCnt=3\nConfigName1=One\n"
                                     "ConfigName2=Two\nConfigName3=Three\nConfigName4=Stale\n"
                                     "[Config2]\nKEYSMODE=0\nKU_4=12345\nKU_6=7\nUFN_F3=221\nMACRO_MAP2=3\n"
                                     "[Config2_LED_COLOR]\nHR_LED_MODE=1\nSINGLECOL=0\nHR_COLOR_SEL=4\n");
    // KU_4 holds 12345 but is expected as 1234, since only its first four characters are read;
    // KU_5 is absent and reads as 0.
    start();
    EXPECT_EQ(store().currentProfile(), 2);
    EXPECT_EQ(store().profileCount(), 3);
    EXPECT_EQ(store().names()[3], ""); // only ConfgCnt names are read
    EXPECT_EQ(settings().keysMode, 1);  // the program starts with its own key map in force
    EXPECT_EQ(settings().keyMap[4], 1234);
    EXPECT_EQ(settings().keyMap[5], 0);
    EXPECT_EQ(settings().keyMap[6], 7);
    EXPECT_EQ(settings().fnFunctions[2], 221);
    EXPECT_EQ(settings().macroSlots[2].macro, 3);
    EXPECT_EQ(settings().selectedColour, 0); // multi-colour outside mode 2: no selection
}

TEST_F(StoreTest, BadInitValuesAreReported) {
    // Current profiles 6 and 0 fall outside a count of 2 and give tip 53; a count of 6 gives tip
    // 54.
    struct Case { std::string init; int tip; } cases[] = {
        {"CurConfig=6\nConfgCnt=2\n", 53}, {"CurConfig=0\nConfgCnt=2\n", 53}, {"CurConfig=1\nConfgCnt=6\n", 54}};
    for (const auto& c : cases) {
        folder.write(folder.configIni(), "[Init]\nVER_SEL=1\n" + c.init);
        // A fresh model for each case, so each case reads the file just written.
        kb::KbAppModel app(folder.root);
        EXPECT_EQ(app.startUp(), kb::KbWarning::tipText(c.tip)) << c.init;
    }
}

TEST_F(StoreTest, SaveWritesEveryKeyAndSwitchKeepsEachProfile) {
    start();
    settings().keyMap[10] = 99;
    settings().colours[6] = {1, 2, 3};
    settings().modeEnables[8] = 1;
    // The switch first saves the current profile. The edited key, colour 7's blue part and mode
    // enable 8 land in Config1, while mode enable 12 is not among the written keys.
    EXPECT_FALSE(store().switchProfile(2));
    EXPECT_EQ(read(folder.configIni(), "Config1", "KU_10"), "99");
    EXPECT_EQ(read(folder.configIni(), "Config1", "KB_CFG"), "1");
    EXPECT_EQ(read(folder.configIni(), "Config1_LED_COLOR", "LED_COL_B7"), "3");
    EXPECT_EQ(read(folder.configIni(), "Config1_LED_COLOR", "HR_LED_MODE_EN8"), "1");
    EXPECT_EQ(read(folder.configIni(), "Config1_LED_COLOR", "HR_LED_MODE_EN12"), "<none>");
    EXPECT_EQ(read(folder.configIni(), "Init", "CurConfig"), "2");
    // Config2 has no key 10, so it loads as 0; switching back reloads Config1's 99, and the model
    // then marks key 10 as changed.
    EXPECT_EQ(settings().keyMap[10], 0);
    settings().keyMap[10] = 5;
    EXPECT_FALSE(store().switchProfile(1));
    EXPECT_EQ(settings().keyMap[10], 99);
    EXPECT_TRUE(model->keys().changedFlags()[10]);
}

TEST_F(StoreTest, NewProfileTakesTheFactoryProfileAndTheNameRule) {
    folder.write(folder.configIni(), "[Init]\nCurConfig=1\nVER_SEL=1\nConfgCnt=2\nConfigName1=Profile1\n"
                                     "ConfigName2=Profile3\n[Config1]\nKU_0=9\nUFN_F1=3\n");
    start();
    // Profile 2 is already named Profile3, so the new third profile is expected to be named
    // Profile3[1]. Its keys, Fn functions and lighting take the factory values and are written to
    // Config3 at once.
    EXPECT_FALSE(store().newProfile());
    EXPECT_EQ(store().currentProfile(), 3);
    EXPECT_EQ(store().currentName(), "Profile3[1]");
    EXPECT_EQ(settings().keyMap, model->keys().factoryMap());
    EXPECT_EQ(settings().fnFunctions[0], 201); // the layout's factory Fn functions
    EXPECT_EQ(settings().ledMode, 2);          // the factory lighting
    EXPECT_EQ(read(folder.configIni(), "Config3", "KU_0"), std::to_string(model->keys().factoryMap()[0]));
    EXPECT_EQ(read(folder.configIni(), "Init", "ConfigName3"), "Profile3[1]");
    // Profiles 4 and 5 are created, and a sixth is refused with tip 28.
    EXPECT_FALSE(store().newProfile());
    EXPECT_FALSE(store().newProfile());
    EXPECT_EQ(store().newProfile(), kb::KbWarning::tipText(28));
}

TEST_F(StoreTest, DeleteMovesSettingsTogetherWithNames) {
    folder.write(folder.configIni(), "[Init]\nCurConfig=2\nVER_SEL=1\nConfgCnt=4\nConfigName1=A\nConfigName2=B\n"
                                     "ConfigName3=C\nConfigName4=D\n[Config1]\nKU_0=11\n[Config2]\nKU_0=22\n"
                                     "[Config3]\nKU_0=33\n[Config3_LED_COLOR]\nHR_LED_MODE=3\n[Config4]\nKU_0=44\n");
    start();
    // Deleting profile 2 (B) moves C and D down one place together with their own sections, LED
    // section included. C becomes profile 2, and the Config4 and ConfigName4 keys are gone.
    EXPECT_FALSE(store().deleteProfile());
    EXPECT_EQ(store().currentProfile(), 2);
    EXPECT_EQ(store().currentName(), "C");
    EXPECT_EQ(settings().keyMap[0], 33); // C keeps its own settings
    EXPECT_EQ(settings().ledMode, 3);
    EXPECT_EQ(read(folder.configIni(), "Config3", "KU_0"), "44");
    EXPECT_EQ(read(folder.configIni(), "Config4", "KU_0"), "<none>");
    EXPECT_EQ(read(folder.configIni(), "Init", "ConfigName4"), "<none>");
    EXPECT_EQ(read(folder.configIni(), "Init", "ConfgCnt"), "3");
    EXPECT_FALSE(store().switchProfile(3));
    EXPECT_FALSE(store().deleteProfile()); // the last one: the previous becomes current
    EXPECT_EQ(store().currentProfile(), 2);
    EXPECT_EQ(settings().keyMap[0], 33);
    EXPECT_FALSE(store().deleteProfile());
    EXPECT_EQ(store().currentName(), "A");
    // With only A left, the delete is refused with tip 29.
    EXPECT_EQ(store().deleteProfile(), kb::KbWarning::tipText(29));
}

TEST_F(StoreTest, ExportAndImportOneProfile) {
    start();
    settings().keysMode = 0;
    settings().keyMap[3] = 77;
    const auto exported = folder.root / "out" / "Game.ini";
    std::filesystem::create_directories(exported.parent_path());
    // Exporting writes a single Config section plus its LED section; KEYSMODE is stored as 1 even
    // though the setting was 0.
    EXPECT_FALSE(store().exportProfile(exported));
    EXPECT_EQ(read(exported, "Config", "KEYSMODE"), "1");
    EXPECT_EQ(read(exported, "Config", "KU_3"), "77");
    EXPECT_TRUE(ini::IniDocument::load(exported).hasSection("Config_LED_COLOR"));

    EXPECT_FALSE(store().switchProfile(2));
    // Importing into profile 2 takes the file's stem as the profile name and saves the imported
    // settings into Config2.
    EXPECT_FALSE(store().importProfile(exported));
    EXPECT_EQ(store().currentName(), "Game");
    EXPECT_EQ(settings().keyMap[3], 77);
    EXPECT_EQ(read(folder.configIni(), "Init", "ConfigName2"), "Game");
    EXPECT_EQ(read(folder.configIni(), "Config2", "KU_3"), "77");
    EXPECT_TRUE(model->keys().changedFlags()[3]);

    folder.write(folder.root / "notes.ini", "[Other]\nx=1\n");
    // A file without a Config section is rejected with a literal warning and leaves the current
    // name unchanged.
    EXPECT_EQ(store().importProfile(folder.root / "notes.ini").list, kb::KbWarning::List::Literal);
    EXPECT_EQ(store().currentName(), "Game");
    folder.write(folder.root / "Evil\nName.ini", "[Config]\nKU_3=1\n");
    // A line break in the file name is dropped from the imported profile name.
    EXPECT_FALSE(store().importProfile(folder.root / "Evil\nName.ini"));
    EXPECT_EQ(read(folder.configIni(), "Init", "ConfigName2"), "EvilName");
}

TEST_F(StoreTest, RenameRulesAndFactoryReset) {
    start();
    EXPECT_EQ(store().rename("Gaming"), "Gaming"); // another profile's name: nothing stored
    EXPECT_EQ(read(folder.configIni(), "Init", "ConfigName1"), "Default");
    EXPECT_EQ(store().rename("Work"), "Work");
    EXPECT_EQ(read(folder.configIni(), "Init", "ConfigName1"), "Work");
    // A name of only a space is refused and the current name is returned. Once the stored name is
    // emptied and the model restarted, an empty rename falls back to Config1.
    EXPECT_EQ(store().rename(" "), "Work");
    ini::writeString(folder.configIni(), "Init", "ConfigName1", "");
    start();
    EXPECT_EQ(store().rename(""), "Config1");

    settings().keyMap[0] = 123;
    int started = 0;
    // The callback runs exactly once and returns true here. The key map, lighting and changed-key
    // count then all return to their factory state.
    EXPECT_FALSE(store().factoryReset([&] { return ++started == 1; }));
    EXPECT_EQ(started, 1);
    EXPECT_EQ(settings().keyMap[0], 0);
    EXPECT_EQ(settings().ledMode, 2);
    EXPECT_EQ(model->keys().changedCount(), 0);
}

TEST_F(StoreTest, OperationsAreRefusedWhileTheKeyboardIsWritten) {
    start();
    bool busy = true;
    store().setBusyCheck([&] { return busy; });
    settings().keyMap[0] = 5;
    int started = 0;
    // All five calls run while the initializer list is built, each with the busy check reporting
    // true. None of them may change the settings or the current profile, or run the factory-reset
    // callback.
    for (const kb::KbWarning& warning : {store().switchProfile(2), store().newProfile(), store().deleteProfile(),
                                         store().importProfile(folder.resetIni()),
                                         store().factoryReset([&] { return ++started > 0; })})
        EXPECT_EQ(warning.text, kb::kBusyMessage);
    EXPECT_EQ(started, 0);
    EXPECT_EQ(settings().keyMap[0], 5);
    EXPECT_EQ(store().currentProfile(), 1);
    busy = false;
    EXPECT_FALSE(store().switchProfile(2));
}

} // namespace
