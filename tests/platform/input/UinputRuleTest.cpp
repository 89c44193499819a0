// The udev rule that opens /dev/uinput to the logged-in user, as shipped and as the README
// shows it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string readText(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string ruleLine(const std::string& text) {
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line))
        if (line.rfind("KERNEL==\"uinput\"", 0) == 0)
            return line;
    return {};
}

} // namespace

TEST(UinputRule, GrantsTheSessionUserAndRunsBeforeTheSeatRules) {
    const fs::path rules = fs::path(TC_SOURCE_DIR) / "assets" / "udev" / "70-caliper-uinput.rules";
    const std::string rule = ruleLine(readText(rules));
    ASSERT_FALSE(rule.empty()) << "no uinput rule in " << rules;
    EXPECT_NE(rule.find("SUBSYSTEM==\"misc\""), std::string::npos) << rule;
    EXPECT_NE(rule.find("TAG+=\"uaccess\""), std::string::npos) << rule;
    // A node made before the module is loaded is static; without this it keeps root's rights.
    EXPECT_NE(rule.find("OPTIONS+=\"static_node=uinput\""), std::string::npos) << rule;
    // The seat rules (73-seat-late.rules) turn the tag into rights; a later file is too late.
    EXPECT_LT(std::stoi(rules.filename().string()), 73) << rules.filename();
    // Never a mode that opens the node to every local account.
    EXPECT_EQ(rule.find("MODE"), std::string::npos) << rule;

    EXPECT_EQ(ruleLine(readText(fs::path(TC_SOURCE_DIR) / "README.md")), rule)
        << "the README shows another rule than the one shipped";
}
