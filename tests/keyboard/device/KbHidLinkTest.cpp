/*
 * Covers how the keyboard link finds, opens and follows the keyboard through the simulated
 * backend. During start-up the identity probe reads the top 64 bytes below each candidate top
 * (511, 1023 and so on up to 16383) in eight 8-byte reads, stopping at the first match, and it
 * always ends with apply and then an abandon at address 0. Second-pair products and opens outside
 * start-up skip the probe. Further tests cover denied permission, foreign devices, hotplug removal
 * and arrival, an unplug in the middle of a sequence, and how the identity is built from config
 * text.
 */
#include "KbLinkFixture.h"

namespace {

using Layout = sim::SimKeyboard::NodeLayout;

// A read is counted by its abandon frame (07 18 00) carrying a non-zero address; the abandon that
// closes the probe has address 0 and is left out.
int readSequences(const KbLinkFixture& fixture) {
    int count = 0;
    for (const auto& frame : fixture.sentFrames())
        if (frame[2] == 0x00 && frame[1] == 0x18 && (frame[4] | frame[5]) != 0)
            ++count; // the abandon that each read sends with its address
    return count;
}

TEST(KbHidLink, AcceptsTheKeyboardInBothNodeLayouts) {
    for (Layout layout : {Layout::OneNode, Layout::TwoNodes}) {
        KbLinkFixture fixture{{.productId = 0x2130, .layout = layout}};
        // The layout is printed as a number to show which case failed.
        EXPECT_TRUE(fixture.openAtStartUp()) << static_cast<int>(layout);
        EXPECT_TRUE(fixture.link.isOpen());
        EXPECT_EQ(fixture.link.featureReportLength(), 33u);
        // The link takes node 0 in the one-node layout and node 1 in the two-node layout.
        EXPECT_EQ(fixture.link.devicePath(),
                  fixture.backend.nodePath(0, layout == Layout::OneNode ? 0 : 1));
    }
}

TEST(KbHidLink, IdentityProbeFindsTheMemoryTop) {
    struct Case {
        int top;
        int failedComparisons;
    };
    // failedComparisons is the number of candidate tops tried before the match: 8191 is the fifth
    // candidate, so 4 fail and 8 × 5 = 40 reads follow.
    for (Case c : {Case{511, 0}, Case{8191, 4}, Case{16383, 5}}) {
        KbLinkFixture fixture{{.memoryTop = c.top}};
        ASSERT_TRUE(fixture.openAtStartUp()) << c.top;
        EXPECT_TRUE(fixture.link.identityProbed());
        EXPECT_EQ(fixture.link.memoryTop(), c.top);
        // Eight 8-byte reads per compared top.
        EXPECT_EQ(readSequences(fixture), 8 * (c.failedComparisons + 1)) << c.top;
        // The probe closes with apply, then abandon with address 0 after 10 ms.
        const auto frames = fixture.sentFrames();
        ASSERT_GE(frames.size(), 2u);
        EXPECT_EQ(frames[frames.size() - 2], (Frame{0x07, 0x18, 0x11, 0, 0, 0, 0, 0}));
        EXPECT_EQ(frames.back(), (Frame{0x07, 0x18, 0x00, 0, 0, 0, 0, 0}));
        EXPECT_EQ(fixture.timeline().back().second, 10);
    }
}

TEST(KbHidLink, ProbeReadsTheTopSixtyFourBytesOfEachCandidate) {
    KbLinkFixture fixture{{.memoryTop = 8191}};
    ASSERT_TRUE(fixture.openAtStartUp());
    std::vector<int> addresses;
    for (const auto& frame : fixture.sentFrames())
        if (frame[1] == 0x18 && frame[2] == 0x00 && (frame[4] | frame[5]) != 0)
            addresses.push_back(frame[4] | frame[5] << 8);
    ASSERT_EQ(addresses.size(), 40u);
    const int tops[] = {511, 1023, 2047, 4095, 8191};
    for (int step = 0; step < 5; ++step)
        for (int chunk = 0; chunk < 8; ++chunk)
            EXPECT_EQ(addresses[step * 8 + chunk], tops[step] - 63 + 8 * chunk);
}

TEST(KbHidLink, FailedProbeRefusesTheKeyboardButStillClosesTheSeries) {
    // This identity matches no candidate, so all six tops are tried (48 reads); memoryTop stays at
    // the last one, 16383, the keyboard is refused, and the series still closes with the abandon.
    KbLinkFixture fixture{{.memoryTop = 4095, .identity = "Someone ElseKB"}};
    EXPECT_FALSE(fixture.openAtStartUp());
    EXPECT_TRUE(fixture.link.identityProbed());
    EXPECT_EQ(fixture.link.memoryTop(), 16383);
    EXPECT_FALSE(fixture.link.isOpen());
    EXPECT_EQ(readSequences(fixture), 48);
    EXPECT_EQ(fixture.sentFrames().back(), (Frame{0x07, 0x18, 0x00, 0, 0, 0, 0, 0}));
}

TEST(KbHidLink, SecondPairIsNeverProbed) {
    // The wrong identity does not matter here because the second pair is not probed; memoryTop
    // stays 0 and no report is sent at all.
    KbLinkFixture fixture{{.productId = 0x2130, .identity = "not ours"}};
    EXPECT_TRUE(fixture.openAtStartUp());
    EXPECT_FALSE(fixture.link.identityProbed());
    EXPECT_EQ(fixture.link.memoryTop(), 0);
    EXPECT_TRUE(fixture.backend.log().empty());
}

TEST(KbHidLink, NoProbeOutsideStartUp) {
    KbLinkFixture fixture;
    // A plain open() does not turn the identity check on, so there is no probe.
    EXPECT_TRUE(fixture.link.open()); // identity check off
    EXPECT_FALSE(fixture.link.identityProbed());
    EXPECT_TRUE(fixture.backend.log().empty());
}

// A backend that lets the read collection open but refuses the write collection.
struct WriteRefusingBackend final : hid::Backend {
    explicit WriteRefusingBackend(hid::Backend& inner) : m_inner(inner) {}
    std::vector<hid::DeviceInfo> enumerate() override { return m_inner.enumerate(); }
    // Every access other than Read is refused with OpenError::Other.
    hid::OpenResult open(const std::string& path, hid::Access access) override {
        if (access != hid::Access::Read)
            return {nullptr, hid::OpenError::Other, "refused"};
        return m_inner.open(path, access);
    }
    std::unique_ptr<hid::HotplugMonitor> watch(hid::HotplugCallback callback) override {
        return m_inner.watch(std::move(callback));
    }
    hid::Backend& m_inner;
};

TEST(KbHidLink, OnlyTheReadCollectionOpeningIsNotAKeyboard) {
    KbLinkFixture fixture;
    WriteRefusingBackend refusing(fixture.backend);
    // The link is built directly on the refusing backend and shares the fixture's clock.
    kb::KbHidLink link(refusing, fixture.clock);
    link.setIdentityCheck(true);
    EXPECT_FALSE(link.open());
    EXPECT_FALSE(link.isOpen());
}

TEST(KbHidLink, NodeWithoutPermissionIsReported) {
    // With denyOpen both nodes are refused, and both paths are kept as denied.
    KbLinkFixture fixture{{}, {.denyOpen = true}};
    EXPECT_FALSE(fixture.openAtStartUp());
    EXPECT_FALSE(fixture.link.identityProbed());
    EXPECT_EQ(fixture.link.deniedPaths().size(), 2u);
}

TEST(KbHidLink, OtherDevicesAreNotTaken) {
    platform::FakeClock clock;
    sim::SimBackend backend(clock);
    // This device shares the keyboard's vendor id and report descriptor and answers every feature
    // report, so only its product id can make the link refuse it.
    struct Other final : sim::SimDevice {
        uint16_t vendorId() const override { return 0x30FA; }
        uint16_t productId() const override { return 0x1701; } // the mouse's pair
        std::string productName() const override { return "other"; }
        int nodeCount() const override { return 1; }
        std::vector<uint8_t> reportDescriptor(int) const override {
            return sim::SimKeyboard({.layout = Layout::OneNode}).reportDescriptor(0);
        }
        bool setFeature(int, const uint8_t*, size_t) override { return true; }
        bool getFeature(int, uint8_t*, size_t) override { return true; }
    };
    backend.addDevice(std::make_shared<Other>());
    kb::KbHidLink link(backend, clock);
    EXPECT_FALSE(link.open());
}

TEST(KbHidLink, RemovalOfOurPathSendsReleaseAndAsksToEnd) {
    KbLinkFixture fixture{{.productId = 0x2130}};
    ASSERT_TRUE(fixture.openAtStartUp());
    const std::string ours = fixture.link.devicePath();

    using Change = kb::KbHidLink::ChangeResult;
    // Removal of a path that is not ours is ignored and sends nothing.
    EXPECT_EQ(fixture.link.handleDeviceChange({hid::HotplugKind::Removal, "sim:9.0"}),
              Change::Ignored);
    EXPECT_TRUE(fixture.backend.log().empty());

    // Removal of our own path sends a single release report (07 20) before reporting Removed.
    EXPECT_EQ(fixture.link.handleDeviceChange({hid::HotplugKind::Removal, ours}), Change::Removed);
    const auto frames = fixture.sentFrames();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(Frame(frames[0].begin(), frames[0].begin() + 4), (Frame{0x07, 0x20, 0x00, 0x00}));
    EXPECT_EQ(fixture.keyboard->releaseCount(), 1);
}

TEST(KbHidLink, ArrivalOfOurPathReopensWithoutProbe) {
    KbLinkFixture fixture;
    ASSERT_TRUE(fixture.openAtStartUp());
    fixture.backend.clearLog();
    using Change = kb::KbHidLink::ChangeResult;
    // An arrival on our path reopens without a probe and sets the reopen flag.
    EXPECT_EQ(fixture.link.handleDeviceChange({hid::HotplugKind::Arrival, fixture.link.devicePath()}),
              Change::Reopened);
    EXPECT_TRUE(fixture.link.reopened());
    EXPECT_TRUE(fixture.backend.log().empty()); // no probe frames
    // While the reopen flag is set, a further arrival runs nothing.
    EXPECT_EQ(fixture.link.handleDeviceChange({hid::HotplugKind::Arrival, fixture.link.devicePath()}),
              Change::Ignored);
}

TEST(KbHidLink, UnplugInTheMiddleOfASequenceEndsItQuietly) {
    // Writing 8 bytes takes 10 frames, so the unplug after 5 reports lands inside the write, and
    // the read that follows adds nothing to the log.
    KbLinkFixture fixture{{.productId = 0x2130}, {.unplugAfterReports = 5}};
    ASSERT_TRUE(fixture.openAtStartUp());
    const uint8_t bytes[8] = {};
    fixture.link.writeBytes(0x0400, bytes, 8);
    fixture.link.readBytes(0x0400, 8);
    EXPECT_EQ(fixture.backend.log().size(), 5u);
    EXPECT_FALSE(fixture.backend.isPlugged(0));
    // The refused reports tell the link the keyboard is gone; a new discovery clears that.
    EXPECT_FALSE(fixture.link.isOpen());
    // -1 turns the fault off before the keyboard is plugged back in.
    fixture.backend.faults(0).unplugAfterReports = -1;
    fixture.backend.plug(0);
    EXPECT_TRUE(fixture.link.open());
    EXPECT_TRUE(fixture.link.isOpen());
}

TEST(KbHidLink, IdentityComesFromTheConfigFileCutAndPadded) {
    // The two texts are joined and padded with zeros to 64 bytes: 17 + 3 = 20 characters, then
    // zeros from byte 20 through byte 63.
    const auto identity = kb::identityFromText("ABCDEFGHIJKLMNOPQ", "rst");
    EXPECT_EQ(std::string(identity.begin(), identity.begin() + 20), "ABCDEFGHIJKLMNOPQrst");
    EXPECT_EQ(identity[20], 0);
    EXPECT_EQ(identity[63], 0);
    // 80 characters are cut to 64: the a's fill bytes 0 to 39 and the b's fill 40 to 63.
    const auto longer = kb::identityFromText(std::string(40, 'a'), std::string(40, 'b'));
    EXPECT_EQ(longer[63], 'b');
}

} // namespace
