// The keys of a stored profile, exactly and in the order they are written: other programs and
// the shipped files read the same sections, so no key may be added, dropped or reordered.
#include "keyboard/app/KbProfileFile.h"
#include "platform/ini/IniFile.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

std::vector<std::string> numbered(const std::string& prefix, int first, int last) {
    std::vector<std::string> keys;
    for (int n = first; n <= last; ++n)
        keys.push_back(prefix + std::to_string(n));
    return keys;
}

void append(std::vector<std::string>& keys, const std::vector<std::string>& more) {
    keys.insert(keys.end(), more.begin(), more.end());
}

std::vector<std::string> profileKeys() {
    std::vector<std::string> keys = {"KB_CFG", "KEYSMODE", "BALTF4", "BWINLOCK", "BALLKEYSLOCK", "BMODELED"};
    append(keys, numbered("KU_", 0, 159));
    append(keys, numbered("MACROGRP_MAP", 0, 19));
    append(keys, numbered("MACRO_MAP", 0, 19));
    append(keys, numbered("UFN_F", 1, 12));
    append(keys, numbered("USCROLL", 0, 1));
    return keys;
}

std::vector<std::string> lightingKeys() {
    std::vector<std::string> keys = {"SINGLECOL"};
    for (int c = 1; c <= 7; ++c)
        append(keys, {"LED_COL_R" + std::to_string(c), "LED_COL_G" + std::to_string(c), "LED_COL_B" + std::to_string(c)});
    append(keys, {"HR_REACT_LED", "HR_DIRECTION", "HR_BRIGHT", "HR_SPEED", "HR_SYMMETRY", "HR_COLOR_SEL"});
    append(keys, numbered("RGB_HR_COLOR_EN", 0, 6));
    keys.push_back("HR_LED_MODE");
    append(keys, numbered("HR_LED_MODE_EN", 0, 8));
    keys.push_back("HR_REACT_TYPE");
    return keys;
}

TEST(KbProfileFileKeys, WritesExactlyTheProfileAndLightingKeysInOrder) {
    kb::KbSettings settings;
    ini::IniDocument document;
    kb::KbProfileFile::write(document, "Config2", settings);
    EXPECT_EQ(document.sectionNames(), (std::vector<std::string>{"Config2", "Config2_LED_COLOR"}));
    EXPECT_EQ(document.keyNames("Config2"), profileKeys());
    EXPECT_EQ(document.keyNames("Config2_LED_COLOR"), lightingKeys());
}

// Mode enables beyond the stored nine keep what the model held; the synchronisation sets them.
TEST(KbProfileFileKeys, ReadsTheNineStoredModeEnables) {
    ini::IniDocument document = ini::IniDocument::fromText(
        "[Config]\n[Config_LED_COLOR]\nHR_LED_MODE_EN0=1\nHR_LED_MODE_EN8=1\nHR_LED_MODE_EN9=1\nHR_LED_MODE_EN12=1\n");
    kb::KbSettings settings;
    settings.modeEnables.fill(0);
    kb::KbProfileFile::read(document, "Config", settings);
    const std::array<int, kb::kModeEnableCount> expected = {1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0};
    EXPECT_EQ(settings.modeEnables, expected);
}

} // namespace
