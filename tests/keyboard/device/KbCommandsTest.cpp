/*
 * Tests each command of the keyboard link, run through the shared link fixture against a simulated
 * keyboard. Each test opens a second-pair keyboard, clears the backend log and issues a single
 * command. It then checks the frames sent, the gaps between reports in milliseconds taken from the
 * timeline, and what the simulated memory holds afterwards. Memory sequences use frames that start
 * 07 18, while the settings query and capture use 07 09.
 */
#include "KbLinkFixture.h"

namespace {

// Opens a second-pair keyboard (no probe) so the log holds only the command under test.
struct Commands : ::testing::Test {
    // Product 0x2130 opens without the identity probe, so nothing but the command under test is
    // sent after clearLog.
    KbLinkFixture fixture{{.productId = 0x2130}};
    void SetUp() override {
        // An ASSERT in SetUp stops the test body from running when opening fails.
        ASSERT_TRUE(fixture.openAtStartUp());
        fixture.backend.clearLog();
    }
};

TEST_F(Commands, WriteOfTheHeaderSendsLoadsProgramAndFinish) {
    const uint8_t header[8] = {0xE1, 0x1E, 0x00, 0x04, 0xF0, 0x0F, 0x00, 0x00};
    fixture.link.writeBytes(0x00D0, header, 8);

    // Each load carries its index in byte 3, the address low then high (D0 00), one data byte and
    // the count minus one (8 bytes give 07). Program and finish come after the eight loads.
    const std::vector<Frame> expected = {
        {0x07, 0x18, 0x03, 0x00, 0xD0, 0x00, 0xE1, 0x07}, // load i, data, n-1
        {0x07, 0x18, 0x03, 0x01, 0xD0, 0x00, 0x1E, 0x07},
        {0x07, 0x18, 0x03, 0x02, 0xD0, 0x00, 0x00, 0x07},
        {0x07, 0x18, 0x03, 0x03, 0xD0, 0x00, 0x04, 0x07},
        {0x07, 0x18, 0x03, 0x04, 0xD0, 0x00, 0xF0, 0x07},
        {0x07, 0x18, 0x03, 0x05, 0xD0, 0x00, 0x0F, 0x07},
        {0x07, 0x18, 0x03, 0x06, 0xD0, 0x00, 0x00, 0x07},
        {0x07, 0x18, 0x03, 0x07, 0xD0, 0x00, 0x00, 0x07},
        {0x07, 0x18, 0x09, 0x00, 0xD0, 0x00, 0x00, 0x07}, // program
        {0x07, 0x18, 0x01, 0x00, 0xD0, 0x00, 0x00, 0x00}, // finish with the address
    };
    EXPECT_EQ(fixture.sentFrames(), expected);
    // Loads back to back, 2 ms before program, 10 ms before finish.
    const auto timeline = fixture.timeline();
    ASSERT_EQ(timeline.size(), 10u);
    // timeline[i].second is the gap in milliseconds since the report before it.
    for (size_t i = 0; i < 8; ++i)
        EXPECT_EQ(timeline[i].second, 0) << "load " << i;
    EXPECT_EQ(timeline[8].second, 2);
    EXPECT_EQ(timeline[9].second, 10);
    const auto memory = fixture.keyboard->memory();
    EXPECT_TRUE(std::equal(header, header + 8, memory.begin() + 0xD0));
}

TEST_F(Commands, OneByteWriteCarriesZeroCountInEveryFrame) {
    const uint8_t value = 0x5A;
    fixture.link.writeBytes(0x0420, &value, 1);
    const auto frames = fixture.sentFrames();
    // One byte needs one load, then program and finish, and the count minus one is 0 in all three.
    ASSERT_EQ(frames.size(), 3u);
    for (const auto& frame : frames)
        EXPECT_EQ(frame[7], 0x00);
    EXPECT_EQ(fixture.keyboard->memory()[0x0420], 0x5A);
}

TEST_F(Commands, ReadAbandonsTheLoadsBeforeAskingForBytes) {
    fixture.keyboard->pokeMemory(0x1FC0, {1, 2, 3, 4, 5, 6, 7, 8});
    const auto bytes = fixture.link.readBytes(0x1FC0, 8);
    EXPECT_EQ(bytes, (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));

    const auto frames = fixture.sentFrames();
    // There are 8 loads, 1 abandon, 8 requests and 1 finish, so 18 frames; the 8 answers make the
    // timeline 26 long.
    ASSERT_EQ(frames.size(), 8u + 1 + 8 + 1);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(frames[i], (Frame{0x07, 0x18, 0x03, static_cast<uint8_t>(i), 0xC0, 0x1F, 0x00, 0x07}));
    // The abandon repeats the address but clears the count byte.
    EXPECT_EQ(frames[8], (Frame{0x07, 0x18, 0x00, 0x00, 0xC0, 0x1F, 0x00, 0x00}));
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(frames[9 + i],
                  (Frame{0x07, 0x18, 0x05, static_cast<uint8_t>(i), 0xC0, 0x1F, 0x00, 0x07}));
    // Unlike the finish after a write, the finish after a read carries no address.
    EXPECT_EQ(frames[17], (Frame{0x07, 0x18, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00}));

    // 26 reports: 1 ms after the loads, after abandon, after each request; 1 ms before finish.
    const auto timeline = fixture.timeline();
    ASSERT_EQ(timeline.size(), 26u);
    EXPECT_EQ(timeline[8], std::make_pair('S', 1L));  // abandon
    EXPECT_EQ(timeline[9], std::make_pair('S', 1L));  // first request
    EXPECT_EQ(timeline[10], std::make_pair('G', 1L)); // its answer
    EXPECT_EQ(timeline[11], std::make_pair('S', 0L)); // next request at once
    EXPECT_EQ(timeline[25], std::make_pair('S', 1L)); // finish
}

TEST_F(Commands, SettingsQueryWaitsAndReadsTheBaseFromBytes14And15) {
    // A second fixture is built so that its keyboard can carry a different settings base.
    KbLinkFixture other{{.productId = 0x2130, .settingsBase = 0x0A40}};
    ASSERT_TRUE(other.openAtStartUp());
    other.backend.clearLog();
    EXPECT_EQ(other.link.querySettingsBase(), 0x0A40);
    const auto log = other.backend.log();
    ASSERT_EQ(log.size(), 2u);
    // Log entries hold whole reports, so only the first eight bytes are compared.
    EXPECT_EQ(Frame(log[0].bytes.begin(), log[0].bytes.begin() + 8),
              (Frame{0x07, 0x09, 0x41, 0x00, 0x00, 0x00, 0x00, 0x00}));
    EXPECT_EQ(log[1].bytes.size(), 16u);
    // The answer is fetched 200 ms after the query.
    EXPECT_EQ(log[1].time - log[0].time, std::chrono::milliseconds(200));
}

TEST_F(Commands, ApplyIsFollowedByAbandonAfterTenMilliseconds) {
    fixture.link.apply();
    EXPECT_EQ(fixture.sentFrames(), (std::vector<Frame>{
                                        {0x07, 0x18, 0x11, 0x00, 0x00, 0x00, 0x00, 0x00},
                                        {0x07, 0x18, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
                                    }));
    // The abandon follows the apply 10 ms later.
    EXPECT_EQ(fixture.timeline()[1].second, 10);
    EXPECT_EQ(fixture.keyboard->applyCount(), 1);
}

TEST_F(Commands, CaptureFramesSetThreeBytesAndAreEightLong) {
    const uint8_t value = 0x33;
    // Only bytes 0 to 2 of the capture frames are set, so the 05 in byte 5 is left over from this
    // write's finish frame.
    fixture.link.writeBytes(0x0500, &value, 1); // leaves 07 18 01 00 00 05 00 00 in the buffer
    fixture.backend.clearLog();
    fixture.link.captureOn();
    fixture.link.captureOff(0xC5);
    const auto log = fixture.backend.log();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].bytes, (Frame{0x07, 0x09, 0x40, 0x00, 0x00, 0x05, 0x00, 0x00}));
    EXPECT_EQ(log[1].bytes, (Frame{0x07, 0x09, 0xC5, 0x00, 0x00, 0x05, 0x00, 0x00}));
    EXPECT_FALSE(fixture.keyboard->captureOn());
    // captureOff passes its flag byte to the keyboard and turns capture off.
    EXPECT_EQ(fixture.keyboard->lastCaptureFlags(), 0xC5);
}

TEST(CommandsWithoutKeyboard, CallsOnAClosedLinkSendNothingAndDoNotCrash) {
    // The fixture is never opened, so the link has no device.
    KbLinkFixture fixture;
    const uint8_t value = 1;
    fixture.link.writeBytes(0x0400, &value, 1);
    // A read on a closed link still gives back as many bytes as were asked for.
    EXPECT_EQ(fixture.link.readBytes(0x0400, 8).size(), 8u);
    fixture.link.sendRelease();
    EXPECT_TRUE(fixture.backend.log().empty());
}

} // namespace
