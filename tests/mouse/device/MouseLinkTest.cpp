/*
 * Tests how MouseLink recognises and opens the simulated mouse, runs the first exchange, follows
 * hotplug events and reads input reports, and checks the function-code tables for models 0 and 1
 * and for model 2. Each case builds a fresh MouseTestRig from its own sim::SimMouse::Options, so
 * no state carries from one case to the next. rig.open() already runs firstExchange and clears the
 * backend log, so rig.sent() returns only the frames of the commands a test sends after it.
 */
#include "MouseTestRig.h"
#include "mouse/device/DeviceFunctionCodes.h"

#include <gtest/gtest.h>

namespace {

struct IdCase {
    uint16_t vendor, product;
    int model;
};

// The model depends on the vendor and product pair together: 30FA:1286 combines a vendor and a
// product that each name a model elsewhere, yet it opens with model -1.
TEST(MouseLink, ModelFromIdentifierPairs) {
    const IdCase cases[] = {
        {0x18F8, 0x1286, 0}, {0x30FA, 0x1701, 1}, {0x18F8, 0x0F99, 2},
        {0x30FA, 0x1286, -1}, // accepted, but names no model
    };
    for (const IdCase& test : cases) {
        sim::SimMouse::Options options;
        options.vendorId = test.vendor;
        options.productId = test.product;
        MouseTestRig rig(options);
        EXPECT_TRUE(rig.open()) << std::hex << test.vendor << ":" << test.product;
        EXPECT_EQ(rig.link.model(), test.model) << std::hex << test.vendor << ":" << test.product;
    }
    sim::SimMouse::Options other;
    other.vendorId = 0x1234;
    MouseTestRig stranger(other);
    // A vendor outside the table is not opened at all.
    EXPECT_FALSE(stranger.open());
}

TEST(MouseLink, OpensBothCollectionsOnOneNodeOrTwo) {
    for (auto layout : {sim::SimMouse::NodeLayout::OneNode, sim::SimMouse::NodeLayout::TwoNodes}) {
        sim::SimMouse::Options options;
        options.layout = layout;
        // With a 12-byte feature report on the node, the exit frame below must also be 12 bytes
        // long, not the eight of the other tests.
        options.featureReportLength = 12;
        MouseTestRig rig(options);
        ASSERT_TRUE(rig.open());
        EXPECT_TRUE(rig.link.hasCommandHandle());
        EXPECT_TRUE(rig.link.hasInputHandle());
        EXPECT_EQ(rig.link.featureReportLength(), 12u);
        rig.commands.sendExit();
        EXPECT_EQ(rig.sent().back().size(), 12u);
        EXPECT_EQ(rig.mouse->exitCount(), 1);
    }
}

struct LevelCase {
    int model;
    uint8_t level;
    bool switched;
    int modelAfter;
};

TEST(MouseLink, FirstExchangeSwitchesModel0ToModel3) {
    const LevelCase cases[] = {
        {0, 8, true, 3}, {0, 9, true, 3}, {0, 7, false, 0}, {1, 8, false, 1}, {2, 0x20, false, 2},
    };
    for (const LevelCase& test : cases) {
        sim::SimMouse::Options options;
        options.model = test.model;
        options.level = test.level;
        MouseTestRig rig(options);
        // link.open() is called directly instead of rig.open(), so that firstExchange runs here
        // for the first time, with an empty log.
        ASSERT_TRUE(rig.link.open());
        rig.backend.clearLog();
        // firstExchange returns the level the mouse reported.
        EXPECT_EQ(rig.link.firstExchange(), test.level);
        const auto frames = rig.sent();
        EXPECT_EQ(rig.link.model(), test.modelAfter) << "model " << test.model;
        // Only model 0 at level 8 or 9 switches, sending one 1C frame. Level 7 does not switch,
        // and models 1 and 2 never do, even at level 0x20.
        ASSERT_EQ(frames.size(), test.switched ? 1u : 0u) << "model " << test.model;
        if (test.switched) {
            EXPECT_EQ(frames[0], (std::vector<uint8_t>{0x07, 0x1C, 0x00, 0x20, 0x02, 0x11, 0x00, 0x05}));
            // After the switch the link counts 17 DPI steps.
            EXPECT_EQ(rig.link.dpiSteps(), 17);
            EXPECT_TRUE(rig.mouse->switchedToModel3());
        }
    }
}

TEST(MouseLink, RemovalAndArrival) {
    MouseTestRig rig;
    ASSERT_TRUE(rig.open());
    using Result = mouse::MouseLink::ChangeResult;
    EXPECT_EQ(rig.link.handleDeviceChange({hid::HotplugKind::Removal, "sim:9.0"}), Result::Ignored);
    EXPECT_EQ(rig.link.handleDeviceChange({hid::HotplugKind::Arrival, "sim:0.0"}), Result::Ignored);
    // "SIM:0.1" counts as this mouse's removal even though it differs from the opened "sim:0.0" in
    // case and after the dot, while "sim:9.0" is ignored.
    EXPECT_EQ(rig.link.handleDeviceChange({hid::HotplugKind::Removal, "SIM:0.1"}), Result::Removed);
    EXPECT_FALSE(rig.link.isPresent());
    // An arrival is ignored while the mouse is present and reopens it after a removal.
    EXPECT_EQ(rig.link.handleDeviceChange({hid::HotplugKind::Arrival, "sim:0.0"}), Result::Reopened);
}

TEST(MouseLink, InputReportsOfSimulatedPresses) {
    sim::SimMouse::Options options;
    options.model = 1;
    MouseTestRig rig(options);
    ASSERT_TRUE(rig.open());
    rig.commands.sendButtonFunction(6, 6); // DPI cycle by the mouse
    // Mask 0x0B sets bits 0, 1 and 3, so the levels go 0, 1, 3. Starting at level 0, the first
    // press moves to level 1.
    rig.commands.sendDpiLevel(0, 1, 0, 0x0B); // levels 0, 1 and 3 enabled
    uint8_t report[8] = {};
    rig.mouse->pressButton(6);
    ASSERT_GT(rig.link.readInput(report, sizeof report, 1000), 0);
    EXPECT_EQ(report[0], 6);
    EXPECT_EQ(report[1], 0xF6);
    EXPECT_EQ(report[2], 1); // the new DPI level
    rig.mouse->releaseButton(6);
    ASSERT_GT(rig.link.readInput(report, sizeof report, 1000), 0);
    // On release, byte 2 holds 0x80 instead of a level.
    EXPECT_EQ(report[2], 0x80);
    rig.mouse->pressButton(1); // the left button is the mouse's own business: no report
    // The 20 ms wait ends with nothing read, so readInput returns 0.
    EXPECT_EQ(rig.link.readInput(report, sizeof report, 20), 0);
}

struct FunctionCase {
    int32_t code;
    bool send;
    uint8_t device;
    bool dpi, rate;
};

TEST(DeviceFunctionCodes, Models0And1) {
    const FunctionCase cases[] = {
        {0, true, 0, false, false},  {5, true, 5, false, false},  {6, true, 6, true, false},
        {7, true, 0, false, false},  {11, true, 7, false, false}, {13, true, 9, false, false},
        {14, true, 10, false, true}, {15, true, 11, true, false}, {16, true, 12, true, false},
        {28, true, 0, false, false}, {300, true, 0, false, false},
    };
    for (const FunctionCase& test : cases) {
        // Codes 28 and 300 are still sent, but as device code 0, like code 7.
        const auto result = mouse::deviceFunctionModel01(test.code);
        EXPECT_EQ(result.code, test.device) << test.code;
        EXPECT_EQ(result.dpiMark, test.dpi) << test.code;
        EXPECT_EQ(result.reportRateMark, test.rate) << test.code;
    }
    // Codes from 256 up are macro codes; 256 + 3 asks for its macro to be loaded.
    EXPECT_TRUE(mouse::deviceFunctionModel01(256 + 3).loadsMacro);
}

TEST(DeviceFunctionCodes, Model2) {
    const FunctionCase cases[] = {
        {3, true, 3, false, false},   {6, true, 31, false, false},  {11, true, 7, false, false},
        {21, true, 10, false, false}, {25, true, 14, false, false}, {26, true, 17, false, false},
        {27, true, 16, false, false}, {29, true, 15, false, false}, {28, true, 31, false, false},
        {40, true, 31, false, false}, {14, false, 0, false, false}, {45, false, 0, false, false},
        {256 + 11, true, 31, false, false}, {256 + 12, false, 0, false, false},
    };
    for (const FunctionCase& test : cases) {
        const auto result = mouse::deviceFunctionModel2(test.code);
        EXPECT_EQ(result.send, test.send) << test.code;
        // Codes that model 2 does not send (14, 45, 256 + 12) have their device code left
        // unchecked. Codes 6, 28, 40 and 256 + 11 are all sent as 31.
        if (test.send) {
            EXPECT_EQ(result.code, test.device) << test.code;
        }
    }
    EXPECT_EQ(mouse::deviceFunctionModel2(6).softwareDpi, mouse::SoftwareDpi::Cycle);
    EXPECT_EQ(mouse::deviceFunctionModel2(12).softwareDpi, mouse::SoftwareDpi::DoubleClick);
    EXPECT_EQ(mouse::deviceFunctionModel2(16).softwareDpi, mouse::SoftwareDpi::Down);
}

} // namespace
