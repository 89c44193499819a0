#include "MouseTestRig.h"

#include <gtest/gtest.h>

using Bytes = std::vector<uint8_t>;

namespace {

// The level query answer of the simulated mouse leaves 02 11 00 05 in bytes 4-7 of the frame;
// every command that names fewer bytes keeps them.
constexpr uint8_t kV4 = 0x02, kV5 = 0x11, kV6 = 0x00, kV7 = 0x05;

TEST(MouseCommands, HeldKeyList) {
    MouseTestRig rig;
    ASSERT_TRUE(rig.open());
    for (uint8_t key = 0x04; key <= 0x0A; ++key) // seven keys, none released
        rig.commands.sendKeyEvent(key, 1);
    auto frames = rig.sent();
    ASSERT_EQ(frames.size(), 7u);
    // The seventh press is dropped; the report still goes out with the first six.
    EXPECT_EQ(frames[6], (Bytes{0x07, 0x15, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09}));

    MouseTestRig three;
    ASSERT_TRUE(three.open());
    for (uint8_t key : {0x10, 0x11, 0x12})
        three.commands.sendKeyEvent(key, 1);
    three.commands.sendKeyEvent(0x11, 2); // the second of three
    EXPECT_EQ(three.sent().back(), (Bytes{0x07, 0x15, 0x10, 0x12, 0x00, 0x00, 0x00, 0x00}));
    three.commands.sendKeyEvent(0x33, 2); // not held: only the last entry is cleared
    EXPECT_EQ(three.commands.heldKeys(), (std::array<uint8_t, 6>{0x10, 0x12, 0, 0, 0, 0}));
}

TEST(MouseCommands, ButtonFlagsAreActiveLow) {
    MouseTestRig rig;
    ASSERT_TRUE(rig.open());
    rig.commands.sendKeyEvent(0xF0, 1);
    rig.commands.sendKeyEvent(0xF0, 2);
    rig.commands.sendKeyEvent(0xF3, 1); // no flag of its own: flags unchanged, still sent
    const auto frames = rig.sent();
    ASSERT_EQ(frames.size(), 3u);
    // Byte 2 keeps what the level query left there (0x00).
    EXPECT_EQ(frames[0], (Bytes{0x07, 0x16, 0x00, 0xFE, kV4, kV5, kV6, kV7}));
    EXPECT_EQ(frames[1][3], 0xFF);
    EXPECT_EQ(frames[2][3], 0xFF);
}

TEST(MouseCommands, ReleaseAllWaitsAndClears) {
    MouseTestRig rig;
    ASSERT_TRUE(rig.open());
    rig.commands.sendKeyEvent(0xF1, 1);
    rig.commands.sendKeyEvent(0x04, 1);
    rig.sent();
    const auto before = rig.clock.now();
    rig.commands.releaseAll();
    EXPECT_EQ(rig.clock.now() - before, std::chrono::milliseconds(20));
    const auto frames = rig.sent();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0][1], 0x16);
    EXPECT_EQ(frames[0][3], 0xFF);
    EXPECT_EQ(frames[1], (Bytes{0x07, 0x15, 0, 0, 0, 0, 0, 0}));
}

struct FrameCase {
    const char* name;
    int model;
    void (*send)(mouse::MouseCommands&);
    Bytes expected;
};

TEST(MouseCommands, SettingsFrames) {
    const FrameCase cases[] = {
        {"fire time 50 ms, model 0", 0, [](mouse::MouseCommands& c) { c.sendFireTime(50, 0); },
         {0x07, 0x12, 0x00, 0x03, 0x00, 0x00, 0x00, 0x00}},
        {"fire time 50 ms, model 2", 2, [](mouse::MouseCommands& c) { c.sendFireTime(50, 2); },
         {0x07, 0x12, 0x06, 0x00, 0x00, 0x00, 0x00, 0x00}},
        // Model 1, level 3 at DPI index 16 (code 18, 7200 DPI), current level 1, all enabled.
        {"DPI level 3 of model 1", 1, [](mouse::MouseCommands& c) { c.sendDpiLevel(3, 18, 1, 0x0F); },
         {0x07, 0x09, 0x41, 0x2B, 0x0F, kV5, kV6, kV7}},
        {"lighting mode 2", 0, [](mouse::MouseCommands& c) { c.sendLightingMode(2); },
         {0x07, 0x13, 0x7F, 0x16, kV4, kV5, kV6, kV7}},
        {"button function", 0, [](mouse::MouseCommands& c) { c.sendButtonFunction(4, 10); },
         {0x07, 0x10, 0x04, 0x0A, kV4, kV5, kV6, kV7}},
        {"consumer key mute", 0, [](mouse::MouseCommands& c) { c.sendConsumerKey(0x00E2); },
         {0x07, 0x17, 0x00, 0xE2, kV4, kV5, kV6, kV7}},
        {"exit", 0, [](mouse::MouseCommands& c) { c.sendExit(); },
         {0x07, 0x20, 0x00, 0x00, kV4, kV5, kV6, kV7}},
        {"model 2 DPI after lighting mode 1", 2,
         [](mouse::MouseCommands& c) {
             c.sendLightingMode(1);
             c.fillModel2LevelCodes({0, 1, 4, 9});
             c.sendDpiLevelModel2(1);
         },
         // level 1 has code 2: (2 + 8) * 16 + 1 = 0xA1
         {0x07, 0x09, 0x01, 0xA1, kV4, kV5, kV6, kV7}},
    };
    for (const FrameCase& test : cases) {
        sim::SimMouse::Options options;
        options.model = test.model;
        MouseTestRig rig(options);
        ASSERT_TRUE(rig.open()) << test.name;
        test.send(rig.commands);
        EXPECT_EQ(rig.sent().back(), test.expected) << test.name;
    }
}

TEST(MouseCommands, Model2LevelCodesKeepUnknownIndexes) {
    MouseTestRig rig;
    rig.commands.fillModel2LevelCodes({3, 4, 2, 1});
    rig.commands.fillModel2LevelCodes({9, 9, 0, 7});
    EXPECT_EQ(rig.commands.model2LevelCode(0), 4);
    EXPECT_EQ(rig.commands.model2LevelCode(1), 0);
    EXPECT_EQ(rig.commands.model2LevelCode(2), 1);
    EXPECT_EQ(rig.commands.model2LevelCode(3), 2);
}

} // namespace
