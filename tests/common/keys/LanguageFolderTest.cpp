/*
 * Pins down the language folder naming and the mouse program's language choice. The first test
 * fixes the 25 keyboard folder names by index and requires an empty name for indexes outside 0-24.
 * The second checks how a setting maps to the English flag, which text folder and file suffix each
 * language uses, and the layout index each language gets.
 */
#include "common/keys/LanguageFolder.h"

#include <gtest/gtest.h>

using namespace keys;

TEST(LanguageFolder, NamesOfAllLanguages) {
    const char* names[25] = {
        "0_INI_CN",  "1_INI_EN",  "2_INI_FR",   "3_INI_BILI",  "4_INI_DE",
        "5_INI_SP",  "6_INI_IT",  "7_INI_RU",   "8_INI_TU",    "9_INI_PO",
        "10_INI_TH", "11_INI_KR", "12_INI_JP",  "13_INI_AR",   "14_INI_PL",
        "15_INI_CZ", "16_INI_SE", "17_INI_NL",  "18_INI_POBR", "19_INI_CNTW",
        "20_INI_NLBE", "21_INI_DA", "22_INI_SL", "23_INI_FA",  "24_INI_UA"};
    for (int index = 0; index < 25; ++index)
        EXPECT_EQ(LanguageFolderName(index), names[index]);
    // One below the range, one past the last index and one further out; each must give an empty
    // name rather than fail.
    for (int index : {-1, 25, 30})
        EXPECT_EQ(LanguageFolderName(index), "") << index;
}

TEST(LanguageFolder, MouseLanguageFlagAndFiles) {
    struct Case { long setting; bool english; };
    // Only the setting's low bits decide here: 256 and -256 read as Chinese like 0, while 257
    // reads as English like 1.
    const Case cases[] = {{0, false}, {1, true}, {7, true}, {256, false}, {257, true}, {-256, false}};
    for (const Case& c : cases) EXPECT_EQ(mouseUsesEnglish(c.setting), c.english) << c.setting;
    EXPECT_EQ(mouseTextFolderName(false), "INI_CN");
    EXPECT_EQ(mouseTextFolderName(true), "INI_EN");
    // English file names get "_en" before the extension; the Chinese name is used unchanged.
    EXPECT_EQ(mouseFileName("skin_main.ini", false), "skin_main.ini");
    EXPECT_EQ(mouseFileName("skin_main.ini", true), "skin_main_en.ini");
    EXPECT_EQ(mouseFileName("LBWarning.ini", true), "LBWarning_en.ini");
    EXPECT_EQ(mouseLayoutIndex(true), 1);
    EXPECT_EQ(mouseLayoutIndex(false), 5);
}
