// The udev rules give the logged-in user exactly the hidraw nodes of the devices the programs
// accept: every accepted vendor and product pair, nothing broader, no world-writable mode.
#include "keyboard/device/KbHidLink.h"
#include "mouse/device/MouseModels.h"
#include "platform/hid/AccessAdvice.h"

#include <gtest/gtest.h>

#include <fnmatch.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <set>
#include <utility>
#include <vector>

namespace {

using IdPair = std::pair<uint16_t, uint16_t>;

// The kernel's name of a HID device, the parent of its hidraw node: BUS:VENDOR:PRODUCT.N.
std::string hidDeviceName(uint16_t bus, IdPair ids) {
    char name[32];
    // Each field is printed as four upper-case hex digits, so bus 3, vendor 0x1A2B and product
    // 0x0C give "0003:1A2B:000C.0007". Patterns are matched against this exact text, so their case
    // and zero padding must agree with it.
    std::snprintf(name, sizeof name, "%04X:%04X:%04X.%04X", bus, ids.first, ids.second, 7);
    return name;
}

// Results of parsing one rule file: the device patterns found, and every requirement a rule line
// broke, so one run reports every problem.
struct RuleFile {
    std::vector<std::string> patterns; // the KERNELS== patterns
    std::vector<std::string> problems;
};

RuleFile readRules(const std::string& name) {
    RuleFile rules;
    std::ifstream in(std::string(TC_SOURCE_DIR) + "/assets/udev/" + name);
    // An unreadable file records a problem and then yields no lines, so patterns stays empty and
    // the count check in the test fails as well.
    if (!in)
        rules.problems.push_back("cannot read " + name);
    const std::regex kernels(R"re(KERNELS=="([^"]*)")re");
    std::string line;
    while (std::getline(in, line)) {
        // Only lines whose first character is '#' count as comments; an indented comment would be
        // checked as a rule.
        if (line.empty() || line[0] == '#')
            continue;
        if (line.find(R"(SUBSYSTEM=="hidraw")") == std::string::npos)
            rules.problems.push_back("not limited to hidraw: " + line);
        if (line.find(R"(TAG+="uaccess")") == std::string::npos)
            rules.problems.push_back("no uaccess tag: " + line);
        // The words MODE or GROUP anywhere on the line count as a problem, whatever key or value
        // they appear in.
        if (line.find("MODE") != std::string::npos || line.find("GROUP") != std::string::npos)
            rules.problems.push_back("opens the node beyond the seat's user: " + line);
        std::smatch match;
        // Only the first KERNELS pattern on a line is recorded.
        if (std::regex_search(line, match, kernels))
            rules.patterns.push_back(match[1]);
        else
            rules.problems.push_back("matches no device: " + line);
    }
    return rules;
}

bool anyPatternMatches(const RuleFile& rules, const std::string& name) {
    // With flags 0, '*', '?' and bracket sets in a pattern act as wildcards, so one broad pattern
    // can match many names.
    for (const std::string& pattern : rules.patterns)
        if (::fnmatch(pattern.c_str(), name.c_str(), 0) == 0)
            return true;
    return false;
}

std::set<IdPair> mousePairs() {
    std::set<IdPair> pairs;
    // Tries every pairing of the two vendors with the three products and keeps the ones
    // isAcceptedMouse allows, so the expected set follows the accept function.
    for (uint16_t vendor : {mouse::kVendorA, mouse::kVendorB})
        for (uint16_t product : {mouse::kProductModel0, mouse::kProductModel1, mouse::kProductModel2})
            if (mouse::isAcceptedMouse(vendor, product))
                pairs.insert({vendor, product});
    return pairs;
}

TEST(UdevRules, CoverExactlyTheAcceptedDevices) {
    struct Case {
        const char* file;
        std::set<IdPair> accepted;
        std::set<IdPair> others; // ids the rule must leave alone
    };
    const std::set<IdPair> keyboard{{kb::kVendorId, kb::kFirstPairProduct},
                                    {kb::kVendorId, kb::kSecondPairProduct}};
    const std::set<IdPair> mice = mousePairs();
    const Case cases[] = {
        {kb::kUdevRuleFile, keyboard, mice},
        {mouse::kUdevRuleFile, mice, keyboard},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const RuleFile rules = readRules(c.file);
        for (const std::string& problem : rules.problems)
            ADD_FAILURE() << problem;
        EXPECT_EQ(rules.patterns.size(), c.accepted.size()) << "one rule a vendor and product pair";
        for (const IdPair& ids : c.accepted) {
            // USB, Bluetooth and the kernel's uhid devices alike.
            for (uint16_t bus : {0x0003, 0x0005, 0x0006})
                EXPECT_TRUE(anyPatternMatches(rules, hidDeviceName(bus, ids))) << hidDeviceName(bus, ids);
            // The product id one above an accepted one, for example 0x1234 becomes 0x1235, catches
            // patterns with wildcards that cover more products. The cast wraps 0xFFFF to 0x0000.
            const IdPair neighbour{ids.first, static_cast<uint16_t>(ids.second + 1)};
            EXPECT_FALSE(anyPatternMatches(rules, hidDeviceName(3, neighbour)))
                << hidDeviceName(3, neighbour);
        }
        for (const IdPair& ids : c.others) {
            // A pair that this file also accepts is skipped, so ids accepted by both programs do
            // not fail.
            if (!c.accepted.count(ids)) {
                EXPECT_FALSE(anyPatternMatches(rules, hidDeviceName(3, ids))) << hidDeviceName(3, ids);
            }
        }
    }
}

TEST(UdevRules, AdviceNamesTheRuleAndTheReloadCommand) {
    for (const char* rule : {kb::kUdevRuleFile, mouse::kUdevRuleFile}) {
        // Only the installed rule path and the two udevadm commands are required in the advice;
        // the rest of its wording is free.
        const std::string advice = hid::accessAdvice(rule);
        EXPECT_NE(advice.find(std::string("/usr/lib/udev/rules.d/") + rule), std::string::npos) << advice;
        EXPECT_NE(advice.find("udevadm control --reload-rules"), std::string::npos) << advice;
        EXPECT_NE(advice.find("udevadm trigger"), std::string::npos) << advice;
    }
}

} // namespace
