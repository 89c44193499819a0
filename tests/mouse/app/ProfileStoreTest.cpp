/*
 * Tests of the profile store against a fresh copy of the packaged settings file. Each test reads
 * the product description from that copy, seeds keys with put, builds a store, and checks what
 * load, write, switch, reset, discard, export and import leave in memory and in the file.
 */
#include "mouse/app/ProfileStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

class ProfileStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder name joins the run's random seed and the test name, so tests never share a
        // file; removing it first clears what an earlier run with the same seed left.
        dir = fs::temp_directory_path() /
              ("mouse_store_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::copy_file(fs::path(TC_SOURCE_DIR) / "assets/mouse/config.ini", dir / "config.ini");
        product = mouse::ProductInfo::read(ini::IniDocument::load(dir / "config.ini"));
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string value(const std::string& section, const std::string& key) {
        return ini::readString(dir / "config.ini", section, key, "<none>", 100);
    }
    void put(const std::string& section, const std::string& key, const std::string& text) {
        ini::writeString(dir / "config.ini", section, key, text);
    }

    fs::path dir;
    mouse::ProductInfo product;
};

// The expected values are those of the packaged settings file copied in SetUp.
TEST_F(ProfileStoreTest, ProductDescription) {
    EXPECT_EQ(product.buttonCount, 8);
    EXPECT_EQ(product.nameEnglish, "Caliper Gaming Mouse");
    EXPECT_EQ(product.deviceButton[6], 7);
    EXPECT_EQ(product.defaultCode[7], 16);
    EXPECT_EQ(product.buttonForDevice(8), 7);
}

// A fire time of 3 is raised to 8 on load while 9 is kept, a stored wheel status of 1 is written
// back as 0, and a section that does not exist loads as zeros with fire time 8.
TEST_F(ProfileStoreTest, LoadClampsFireTimeAndIgnoresWheelStatus) {
    put("Config2", "FIRE_TIME", "3");
    put("Config2", "WHEEL_STATUS", "1");
    put("Config3", "FIRE_TIME", "9");
    mouse::ProfileStore store(dir / "config.ini", product, 1, true);
    store.load(2, mouse::ProfileSource::Saved);
    EXPECT_EQ(store.profile().fireTime, 8u);
    store.write(2);
    EXPECT_EQ(value("Config2", "WHEEL_STATUS"), "0");
    store.load(3, mouse::ProfileSource::Saved);
    EXPECT_EQ(store.profile().fireTime, 9u);
    store.load(9, mouse::ProfileSource::Saved); // missing section: zeros, fire time 8
    EXPECT_EQ(store.profile().buttonCodes[0], 0);
    EXPECT_EQ(store.profile().fireTime, 8u);
}

// All four stores read the same Config2 section, yet the first DPI index comes out as 2, 3, 0 and
// 3 for models 0 to 3.
TEST_F(ProfileStoreTest, DpiKeysFollowTheModel) {
    struct Case {
        int model;
        uint8_t first;
    } cases[] = {{0, 2}, {1, 3}, {2, 0}, {3, 3}};
    for (const Case& test : cases) {
        mouse::ProfileStore store(dir / "config.ini", product, test.model, true);
        store.load(2, mouse::ProfileSource::Saved);
        EXPECT_EQ(store.profile().dpiIndex[0], test.first) << "model " << test.model;
    }
}

// Switching writes only the current profile's button codes: K3 becomes 28, but the fire time
// edited to 200 stays 50 in the file and CurConfig stays 1, while the store then holds profile 3,
// whose button 3 is 31.
TEST_F(ProfileStoreTest, SwitchWritesOnlyButtonKeys) {
    mouse::ProfileStore store(dir / "config.ini", product, 0, true);
    store.setCurrentNumber(1);
    store.load(1, mouse::ProfileSource::Saved);
    store.update([](mouse::MouseProfile& p) {
        p.buttonCodes[3] = 28;
        p.fireTime = 200;
    });
    store.switchTo(3);
    EXPECT_EQ(value("Config1", "K3"), "28");
    EXPECT_EQ(value("Config1", "FIRE_TIME"), "50");
    EXPECT_EQ(value("Init", "CurConfig"), "1");
    EXPECT_EQ(store.currentNumber(), 3);
    EXPECT_EQ(store.profile().buttonCodes[3], 31);
}

// Reset fills profile 5 from CfgReset_EN5 in English and CfgReset5 otherwise, gives profile 1
// built-in values (K0 goes from 7 to 1), and keeps macro mode 1 both in memory and in the file.
TEST_F(ProfileStoreTest, ResetReadsLanguagePresetAndKeepsMacroMode) {
    put("CfgReset5", "K7", "27");
    put("CfgReset_EN5", "K7", "29");
    put("Config1", "K0", "7");
    for (bool english : {true, false}) {
        mouse::ProfileStore store(dir / "config.ini", product, 0, english);
        store.setCurrentNumber(1);
        store.load(1, mouse::ProfileSource::Saved);
        store.update([](mouse::MouseProfile& p) { p.macroMode = 1; });
        store.reset();
        EXPECT_EQ(value("Config5", "K7"), english ? "29" : "27");
        EXPECT_EQ(value("Config1", "K0"), "1");  // built-in defaults, not a preset section
        EXPECT_EQ(value("Config1", "DPI_E_SET3"), "8");
        EXPECT_EQ(value("Config1", "MACRO_MODE2"), "1");
        EXPECT_EQ(store.profile().macroMode, 1);
    }
}

// Discard with profile 2 current and its DPI level edited to 3 writes that level to Config6,
// leaves Config2's K3 at 4 and keeps level 3 in memory.
TEST_F(ProfileStoreTest, DiscardTakesTheSettingsLastSent) {
    mouse::ProfileStore store(dir / "config.ini", product, 0, true);
    store.setCurrentNumber(2);
    store.load(2, mouse::ProfileSource::Saved);
    store.update([](mouse::MouseProfile& p) { p.dpiLevel = 3; });
    store.discard();
    EXPECT_EQ(value("Config6", "DPI_LEVEL"), "3");
    EXPECT_EQ(value("Config2", "K3"), "4"); // Config6 holds profile 1's buttons
    EXPECT_EQ(store.profile().dpiLevel, 3);
}

// The live file is edited after the export, so the backup must match the file as it stood just
// before import, K4 edit included; the imported K3 of 24 then reaches both the store and the live
// file.
TEST_F(ProfileStoreTest, ExportAndImportKeepBackup) {
    mouse::ProfileStore store(dir / "config.ini", product, 0, true);
    store.setCurrentNumber(1);
    store.load(1, mouse::ProfileSource::Saved);
    ASSERT_TRUE(store.exportTo(dir / "copy.ini").ok);
    ini::writeString(dir / "copy.ini", "Config1", "K3", "24");
    put("Config1", "K4", "5");
    const auto before = ini::IniDocument::load(dir / "config.ini").text();
    ASSERT_TRUE(store.importFrom(dir / "copy.ini").ok);
    EXPECT_EQ(ini::IniDocument::load(dir / "config_backup.ini").text(), before);
    EXPECT_EQ(store.profile().buttonCodes[3], 24);
    EXPECT_EQ(value("Config1", "K3"), "24");
}

// Each refused file must leave the settings file unchanged, create no backup, and give an error
// containing the case's phrase; a file that does not exist fails as well.
TEST_F(ProfileStoreTest, ImportRefusesFilesOfOtherPrograms) {
    struct Case {
        const char* name;
        const char* text;
        const char* message;
    } cases[] = {
        {"no product description", "[Config1]\nK0=1\n", "no product description"},
        {"no profiles", "[PRODUCTNAME]\nPRODUCTNAME_EN=X\n[KEYNUM]\nKeyNum=2\n", "no profile sections"},
        {"keyboard settings", "[Init]\nCurConfig=1\n[KEY_MAP]\nA=1\n", "no product description"},
    };
    mouse::ProfileStore store(dir / "config.ini", product, 0, true);
    store.setCurrentNumber(1);
    const auto before = ini::IniDocument::load(dir / "config.ini").text();
    for (const Case& test : cases) {
        std::ofstream(dir / "chosen.ini") << test.text;
        const auto result = store.importFrom(dir / "chosen.ini");
        EXPECT_FALSE(result.ok) << test.name;
        EXPECT_NE(result.error.find(test.message), std::string::npos) << result.error;
        EXPECT_EQ(ini::IniDocument::load(dir / "config.ini").text(), before) << test.name;
        EXPECT_FALSE(fs::exists(dir / "config_backup.ini")) << test.name;
    }
    EXPECT_FALSE(store.importFrom(dir / "missing.ini").ok);
}

} // namespace
