/*
 * Checks the X11 key mapping: X keycodes become position usages, keysyms become virtual keys, and
 * vkFromXKey combines the two through a layout's MacVkAndText tables. The tables are written in
 * Linux codes and turned into X keycodes before each call. Results are compared either with fixed
 * numbers or with the layout table's own UsageToVk and VkToUsage.
 */
#include "common/keys/MacVkAndText.h"
#include "common/keys/X11KeyMap.h"

#include <gtest/gtest.h>

using keys::CallerKind;
using keys::MacVkAndText;

namespace {
constexpr uint32_t kNoKeysym = 0;
// X keycodes run 8 above Linux codes, so Linux code 30 becomes X keycode 38.
constexpr uint32_t xKeycode(uint32_t linuxCode) { return linuxCode + 8; }
} // namespace

TEST(X11KeyMap, KeycodesGiveTheirPositions) {
    struct Case { uint32_t linuxCode; int usage; };
    // Linux codes 0, 113 and 248 are listed with usage 0, so some codes inside the tested range
    // still map to nothing.
    const Case cases[] = {
        {30, 0x04}, {16, 0x14}, {44, 0x1D}, {2, 0x1E}, {11, 0x27}, {28, 0x28}, {1, 0x29},
        {57, 0x2C}, {41, 0x35}, {58, 0x39}, {59, 0x3A}, {88, 0x45}, {99, 0x46}, {119, 0x48},
        {106, 0x4F}, {103, 0x52}, {69, 0x53}, {98, 0x54}, {96, 0x58}, {79, 0x59}, {83, 0x63},
        {86, 0x64}, {127, 0x65}, {183, 0x68}, {194, 0x73}, {29, 0xE0}, {125, 0xE3},
        {100, 0xE6}, {126, 0xE7}, {0, 0}, {113, 0}, {248, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(keys::usageFromXKeycode(xKeycode(c.linuxCode)), c.usage) << c.linuxCode;
    // X keycodes 0 and 7 lie below the offset of 8, and 100000 lies far above every tested code;
    // all three give 0.
    EXPECT_EQ(keys::usageFromXKeycode(0), 0);
    EXPECT_EQ(keys::usageFromXKeycode(7), 0);
    EXPECT_EQ(keys::usageFromXKeycode(100000), 0);
}

TEST(X11KeyMap, KeysymsGiveUsVirtualKeys) {
    struct Case { uint32_t keysym; int vk; };
    // Both cases of a letter give the same virtual key, as '-' and '_' do; keysym 0x00E9 and
    // keysym 0 give 0.
    const Case cases[] = {
        {'a', 0x41}, {'Z', 0x5A}, {'5', 0x35}, {' ', 0x20}, {'-', 0xBD}, {'_', 0xBD},
        {';', 0xBA}, {'/', 0xBF}, {'`', 0xC0}, {0xFF0D, 0x0D}, {0xFF8D, 0x0D}, {0xFF1B, 0x1B},
        {0xFFBE, 0x70}, {0xFFD5, 0x87}, {0xFFB7, 0x67}, {0xFFE1, 0xA0}, {0xFFEA, 0xA5},
        {0xFE03, 0xA5}, {0xFFEB, 0x5B}, {0x1008FF12, 0xAD}, {0x1008FF14, 0xB3},
        {0x00E9, 0x00}, {0, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(keys::vkFromKeysym(c.keysym), c.vk) << c.keysym;
}

// A captured key goes through its layout's own position table, so on the US layout (whose
// two directions are inverses) every position comes back as itself.
TEST(X11KeyMap, CapturedKeysFollowTheLayoutTable) {
    // Each of layouts 0 to 24 builds its own tables, and every Linux code from 1 to 247 is tried
    // against them.
    for (int layout = 0; layout < 25; ++layout) {
        const MacVkAndText tables(CallerKind::Keyboard, layout);
        for (uint32_t linuxCode = 1; linuxCode < 248; ++linuxCode) {
            const uint8_t usage = keys::usageFromXKeycode(xKeycode(linuxCode));
            // Codes without a usage are left out of the comparison, as are the usages listed here;
            // 0x32 is kept only for layout 2.
            if (usage == 0 || usage == 0x58 || usage == 0x64 || (usage == 0x32 && layout != 2))
                continue;
            // With no keysym, the result can come only from the keycode's position through the
            // layout table.
            const uint8_t vk = keys::vkFromXKey(kNoKeysym, xKeycode(linuxCode), tables);
            EXPECT_EQ(vk, tables.UsageToVk(usage)) << "layout " << layout << " usage " << int(usage);
            if (layout == 1) {
                EXPECT_EQ(tables.VkToUsage(vk), usage) << "usage " << int(usage);
            }
        }
    }
}

TEST(X11KeyMap, PositionDecidesOnNationalLayouts) {
    const MacVkAndText french(CallerKind::Keyboard, 2);
    // The key left of Z on a US keyboard types "q" on a French one.
    EXPECT_EQ(keys::vkFromXKey('q', xKeycode(30), french), 0x51);
    EXPECT_EQ(french.VkToUsage(keys::vkFromXKey('q', xKeycode(30), french)), 0x04);
    const MacVkAndText us(CallerKind::Keyboard, 1);
    EXPECT_EQ(keys::vkFromXKey(0xFF8D, xKeycode(96), us), 0x0D); // keypad Enter
    EXPECT_EQ(keys::vkFromXKey(0x1008FF12, xKeycode(113), us), 0xAD); // mute: by keysym
    // Layout 30 lies past the 0-24 range looped over above; here the keysym 'a' decides the
    // result, 0x41, as in the keysym table.
    const MacVkAndText unknown(CallerKind::Keyboard, 30);
    EXPECT_EQ(keys::vkFromXKey('a', xKeycode(30), unknown), 0x41);
}
