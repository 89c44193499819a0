#include "mouse/app/ProfileStore.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Values of a profile section survive a load and a write as the settings file has always held
// them: every value is a signed 32-bit decimal, the fire time included, which is read as an
// unsigned number (a negative value counts as a long time, not as a short one).
TEST(ProfileFileValues, FireTimeRoundTrip) {
    const fs::path dir = fs::temp_directory_path() /
                         ("mouse_file_values_" +
                          std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path config = dir / "config.ini";
    fs::copy_file(fs::path(TC_SOURCE_DIR) / "assets/mouse/config.ini", config);
    const mouse::ProductInfo product = mouse::ProductInfo::read(ini::IniDocument::load(config));

    struct Case {
        const char* stored;
        uint32_t loaded;
        const char* written;
    } cases[] = {
        {"3", 8u, "8"},
        {"50", 50u, "50"},
        {"-5", 0xFFFFFFFBu, "-5"},
        {"-1", 0xFFFFFFFFu, "-1"},
    };
    for (const Case& test : cases) {
        ini::writeString(config, "Config2", "FIRE_TIME", test.stored);
        mouse::ProfileStore store(config, product, 0, true);
        store.load(2, mouse::ProfileSource::Saved);
        EXPECT_EQ(store.profile().fireTime, test.loaded) << test.stored;
        store.write(2);
        EXPECT_EQ(ini::readString(config, "Config2", "FIRE_TIME", "", 100), test.written)
            << test.stored;
        store.load(2, mouse::ProfileSource::Saved);
        EXPECT_EQ(store.profile().fireTime, test.loaded) << test.stored << " read back";
    }
    fs::remove_all(dir);
}

} // namespace
