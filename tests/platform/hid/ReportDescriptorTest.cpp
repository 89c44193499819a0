#include "platform/hid/ReportDescriptor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

struct Case {
    std::string name;
    Bytes descriptor;
    std::vector<hid::Capabilities> expected;
};

// Two vendor collections in one descriptor, the way a keyboard with both on one interface
// describes itself: an 8-byte input report 6 and a 32-byte feature report 7.
const Bytes kTwoVendorCollections = {
    0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01,             // page FF00, usage 1, application
    0x85, 0x06, 0x75, 0x08, 0x95, 0x08, 0x09, 0x01, 0x81, 0x02, // id 6, 8 x 8 bits input
    0xC0,                                                 //
    0x06, 0x01, 0xFF, 0x09, 0x01, 0xA1, 0x01,             // page FF01, usage 1, application
    0x85, 0x07, 0x75, 0x08, 0x95, 0x20, 0x09, 0x01, 0xB1, 0x02, // id 7, 32 x 8 bits feature
    0xC0,
};

// No report ids: the length still counts one byte for the (zero) report id.
const Bytes kNoReportIds = {
    0x06, 0x01, 0xFF, 0x09, 0x01, 0xA1, 0x01, //
    0x75, 0x08, 0x95, 0x07, 0xB1, 0x02,       // 7 bytes feature
    0x75, 0x08, 0x95, 0x03, 0x81, 0x02,       // 3 bytes input
    0xC0,
};

// Several report ids in one collection: the largest report of each kind counts; bits of one
// report add up across main items, rounded up to whole bytes.
const Bytes kSeveralReports = {
    0x05, 0x01, 0x09, 0x02, 0xA1, 0x01,       // generic desktop, mouse, application
    0x85, 0x01, 0x75, 0x01, 0x95, 0x05, 0x81, 0x02, // id 1: 5 bits
    0x75, 0x03, 0x95, 0x01, 0x81, 0x01,       //       3 bits padding -> 1 byte
    0xA1, 0x00,                               // physical collection (nested)
    0x75, 0x10, 0x95, 0x02, 0x81, 0x06,       //       2 x 16 bits -> id 1 is 5 bytes
    0xC0,                                     //
    0x85, 0x02, 0x75, 0x08, 0x95, 0x02, 0x81, 0x02, // id 2: 2 bytes
    0x85, 0x03, 0x75, 0x08, 0x95, 0x05, 0x91, 0x02, // id 3: 5 bytes output
    0xC0,
};

// Push and pop restore the global state, report id included.
const Bytes kPushPop = {
    0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, //
    0x85, 0x01, 0x75, 0x08, 0x95, 0x04,       // id 1, 4 bytes
    0xA4,                                     // push
    0x85, 0x02, 0x95, 0x10, 0xB1, 0x02,       // id 2: 16-byte feature
    0xB4,                                     // pop: back to id 1, count 4
    0xB1, 0x02,                               // id 1: 4-byte feature
    0xC0,
};

TEST(ReportDescriptor, CapabilitiesPerTopLevelCollection) {
    const std::vector<Case> cases = {
        {"two vendor collections",
         kTwoVendorCollections,
         {{0xFF00, 1, 9, 0, 0}, {0xFF01, 1, 0, 0, 33}}},
        {"no report ids", kNoReportIds, {{0xFF01, 1, 4, 0, 8}}},
        {"several reports, nested collection", kSeveralReports, {{0x0001, 2, 6, 6, 0}}},
        {"push and pop", kPushPop, {{0xFF00, 1, 0, 0, 17}}},
        {"empty", {}, {}},
    };
    for (const auto& c : cases) {
        const auto caps = hid::parseReportDescriptor(c.descriptor);
        ASSERT_EQ(caps.size(), c.expected.size()) << c.name;
        for (size_t i = 0; i < caps.size(); ++i) {
            EXPECT_EQ(caps[i].usagePage, c.expected[i].usagePage) << c.name << " #" << i;
            EXPECT_EQ(caps[i].usage, c.expected[i].usage) << c.name << " #" << i;
            EXPECT_EQ(caps[i].inputReportByteLength, c.expected[i].inputReportByteLength)
                << c.name << " #" << i;
            EXPECT_EQ(caps[i].outputReportByteLength, c.expected[i].outputReportByteLength)
                << c.name << " #" << i;
            EXPECT_EQ(caps[i].featureReportByteLength, c.expected[i].featureReportByteLength)
                << c.name << " #" << i;
        }
    }
}

TEST(ReportDescriptor, TruncatedDescriptorKeepsWhatWasComplete) {
    Bytes cut = kTwoVendorCollections;
    cut.resize(cut.size() - 3); // the second collection loses its end
    const auto caps = hid::parseReportDescriptor(cut);
    ASSERT_EQ(caps.size(), 1u);
    EXPECT_EQ(caps[0].usagePage, 0xFF00);
    // An item whose data runs past the end is not read at all.
    EXPECT_TRUE(hid::parseReportDescriptor(Bytes{0x06, 0x00}).empty());
}

} // namespace
