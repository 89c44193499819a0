/*
 * Feeds a simulated keyboard's feature reports through a TracingBackend to a TraceWriter, which
 * shares a fake clock with the simulation. The expected file has one line per report: microseconds
 * since the previous report, S for set or G for get, then the bytes in hex.
 */
#include "platform/hid/TracingBackend.h"
#include "sim/SimBackend.h"
#include "sim/SimKeyboard.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

TEST(TraceWriter, OneLinePerReportWithMicrosecondsSinceThePrevious) {
    platform::FakeClock clock;
    sim::SimBackend simulated(clock);
    simulated.addDevice(std::make_shared<sim::SimKeyboard>(sim::SimKeyboard::Options{}));
    const auto file = std::filesystem::path(TC_BINARY_DIR) / "trace-writer-test.txt";
    auto writer = std::make_shared<hid::TraceWriter>(clock);
    ASSERT_TRUE(writer->openFile(file.string()));
    hid::TracingBackend backend(simulated, writer);

    auto opened = backend.open(simulated.nodePath(0, 1), hid::Access::Write);
    ASSERT_TRUE(opened.device);
    // Only the first 8 of the 33 bytes are passed to setFeature, so the set line shows exactly
    // eight bytes.
    uint8_t frame[33] = {0x07, 0x18, 0x05, 0x00, 0x00, 0x00, 0x00, 0x00};
    opened.device->setFeature(frame, 8);
    clock.advance(std::chrono::microseconds(1500));
    uint8_t answer[3] = {0x07};
    opened.device->getFeature(answer, 3);

    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "0 S 07 18 05 00 00 00 00 00\n"
                          "1500 G 07 00 00\n");
}

} // namespace
