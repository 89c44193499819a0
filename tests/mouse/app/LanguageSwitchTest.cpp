// Switching the interface language while the worker threads run: the action thread reads
// macros through the session's macro source, which then takes the other language's library.
// Built into the TSan run of this folder, where a race would show.
#include "common/keys/MacVkAndText.h"
#include "common/macros/MacroLibrary.h"
#include "common/macros/MouseMacroEvents.h"
#include "mouse/app/MouseSession.h"
#include "platform/input/FakeInput.h"
#include "platform/ini/IniFile.h"
#include "sim/SimBackend.h"
#include "sim/SimMouse.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

namespace {

namespace fs = std::filesystem;

bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds bound) {
    const auto end = std::chrono::steady_clock::now() + bound;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::yield();
    }
    return true;
}

class LanguageSwitchTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device device;
        m_folder = fs::temp_directory_path() / ("tc-language-switch-" + std::to_string(device()));
        fs::create_directories(m_folder);
        fs::copy_file(fs::path(TC_SOURCE_DIR) / "assets/mouse/config.ini", m_folder / "config.ini");
        // Each language's first group holds one macro that keeps playing while the button is
        // held: key 0x41 in English, 0x42 in Chinese.
        writeMacro("INI_EN", 0x41);
        writeMacro("INI_CN", 0x42);
        ini::writeString(m_folder / "config.ini", "Init", "VER_SEL", "1");
        ini::writeString(m_folder / "config.ini", "Config1", "K1", "256"); // button 2: group 1, macro 0
    }
    void TearDown() override {
        std::error_code error;
        fs::remove_all(m_folder, error);
    }
    void writeMacro(const std::string& language, uint8_t key) {
        const fs::path folder = m_folder / "skins" / language / "macro";
        fs::create_directories(folder);
        keys::MacVkAndText table(keys::CallerKind::Mouse, 1);
        macros::MouseMacroLibrary library(folder, m_folder / "skins" / language / "macroReset", table);
        library.loadGroupList();
        ASSERT_FALSE(library.newGroup("Group").any());
        ASSERT_FALSE(library.newMacro("Held").any());
        macros::MouseMacro& macro = library.record(0);
        macro.mode = 2;
        ASSERT_FALSE(macros::insertEvent(macro, 0, key, 1).any());
        ASSERT_FALSE(macros::insertEvent(macro, 1, key, 2).any());
        ASSERT_FALSE(library.saveMacro(0).any());
    }

    fs::path m_folder;
    input::FakeInput m_desktop;
};

int keyReports(const sim::SimBackend& bus) {
    int count = 0;
    for (const sim::LoggedReport& report : bus.log())
        count += report.kind == sim::LoggedReport::Kind::SetFeature && report.bytes.size() > 2 &&
                         report.bytes[1] == 0x15
                     ? 1
                     : 0;
    return count;
}

// A model 0 mouse plays the held macro through its own key reports; the action thread asks the
// macro source whether the button's macro exists at every press.
TEST_F(LanguageSwitchTest, WhileAMacroPlays) {
    ini::writeString(m_folder / "config.ini", "Config1", "MACRO_MODE2", "1"); // the release stops it
    auto simMouse = std::make_shared<sim::SimMouse>(sim::SimMouse::Options{});
    sim::SimBackend bus;
    bus.addDevice(simMouse);
    mouse::SessionSetup setup;
    setup.programDir = m_folder;
    setup.backend = &bus;
    setup.synthesizer = &m_desktop;
    setup.pointer = &m_desktop;
    mouse::MouseSession session(setup);
    ASSERT_TRUE(session.start().ok);
    ASSERT_TRUE(session.english());
    bus.clearLog();

    simMouse->pressButton(2);
    ASSERT_TRUE(waitFor([&] { return keyReports(bus) > 0; }, std::chrono::seconds(5)))
        << "waited 5 s for the held macro to start playing";
    for (int i = 0; i < 21; ++i) {
        ASSERT_TRUE(session.switchLanguage(i % 2 == 1).ok) << "switch " << i;
        EXPECT_EQ(session.macroLibrary().macroFolder(),
                  m_folder / "skins" / (i % 2 == 1 ? "INI_EN" : "INI_CN") / "macro")
            << "switch " << i;
    }
    EXPECT_FALSE(session.english());
    EXPECT_EQ(ini::readString(m_folder / "config.ini", "Init", "VER_SEL", "", 5), "0");
    simMouse->releaseButton(2);
    ASSERT_TRUE(waitFor([&] { return session.flags().pending.load() == 0; }, std::chrono::seconds(5)))
        << "waited 5 s for the release to stop the macro";

    // The threads go on with the other language's library: the next press plays again.
    bus.clearLog();
    simMouse->pressButton(2);
    ASSERT_TRUE(waitFor([&] { return keyReports(bus) > 0; }, std::chrono::seconds(5)))
        << "waited 5 s for the macro to play after the switches";
    simMouse->releaseButton(2);
    session.exitSequence();
}

} // namespace
