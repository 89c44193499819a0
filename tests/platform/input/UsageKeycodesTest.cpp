// The one key table every synthesis path uses: what a user can record or bind must come back
// out as the same key.
#include "platform/input/UsageKeycodes.h"

#include "common/keys/MacVkAndText.h"
#include "common/keys/X11KeyMap.h"

#include <gtest/gtest.h>
#include <linux/input-event-codes.h>
#include <map>
#include <set>

namespace {

constexpr uint32_t kEvdevOffset = 8; // X keycode = Linux input code + 8

// The mouse program's two key layouts (English and Chinese interface).
constexpr int kMouseLayouts[] = {1, 5};

bool isMouseButtonCode(uint8_t code) {
    return code >= 0xF0 && code <= 0xF4;
}

} // namespace

// A key recorded at a keyboard position is played back at that same position.
TEST(UsageKeycodes, EveryKeyboardPositionPlaysBackAsItself) {
    int positions = 0;
    for (uint32_t linuxCode = 1; linuxCode < 248; ++linuxCode) {
        const uint8_t usage = keys::usageFromXKeycode(linuxCode + kEvdevOffset);
        if (usage == 0)
            continue;
        ++positions;
        EXPECT_EQ(input::linuxKeyForUsage(usage), linuxCode) << "usage " << int(usage);
    }
    EXPECT_GT(positions, 100) << "the position table went missing";
}

// Every virtual key the key capture can produce, on a position or from a keysym alone (media
// keys, synthesized events), becomes a device code that the table can play.
TEST(UsageKeycodes, EveryCapturedKeyHasALinuxKey) {
    std::set<uint8_t> virtualKeys;
    for (int layout : kMouseLayouts) {
        const keys::MacVkAndText tables(keys::CallerKind::Mouse, layout);
        for (uint32_t xKeycode = kEvdevOffset; xKeycode < 256; ++xKeycode)
            virtualKeys.insert(keys::vkFromXKey(0, xKeycode, tables));
    }
    for (uint32_t keysym = 0; keysym <= 0xFFFF; ++keysym)
        virtualKeys.insert(keys::vkFromKeysym(keysym));
    for (uint32_t keysym = 0x1008FF00; keysym <= 0x1008FFFF; ++keysym)
        virtualKeys.insert(keys::vkFromKeysym(keysym));
    virtualKeys.erase(0);
    for (int layout : kMouseLayouts) {
        const keys::MacVkAndText tables(keys::CallerKind::Mouse, layout);
        for (uint8_t vk : virtualKeys) {
            const uint8_t code = tables.VkToUsage(vk);
            if (isMouseButtonCode(code))
                continue;
            EXPECT_NE(input::linuxKeyForUsage(code), 0)
                << "layout " << layout << " virtual key 0x" << std::hex << int(vk) << " code 0x"
                << int(code);
        }
    }
}

// A recorded multimedia key is played as the key a keyboard's own media key sends.
TEST(UsageKeycodes, RecordedMediaKeysPlayAsTheSameKeys) {
    struct Case {
        uint32_t keysym;
        const char* name;
        uint16_t key;
    };
    const Case cases[] = {
        {0x1008FF12, "XF86AudioMute", KEY_MUTE},
        {0x1008FF11, "XF86AudioLowerVolume", KEY_VOLUMEDOWN},
        {0x1008FF13, "XF86AudioRaiseVolume", KEY_VOLUMEUP},
        {0x1008FF14, "XF86AudioPlay", KEY_PLAYPAUSE},
        {0x1008FF15, "XF86AudioStop", KEY_STOPCD},
        {0x1008FF16, "XF86AudioPrev", KEY_PREVIOUSSONG},
        {0x1008FF17, "XF86AudioNext", KEY_NEXTSONG},
        {0x1008FF18, "XF86HomePage", KEY_HOMEPAGE},
        {0x1008FF19, "XF86Mail", KEY_MAIL},
        {0x1008FF1B, "XF86Search", KEY_SEARCH},
        {0x1008FF1D, "XF86Calculator", KEY_CALC},
        {0x1008FF26, "XF86Back", KEY_BACK},
        {0x1008FF27, "XF86Forward", KEY_FORWARD},
        {0x1008FF28, "XF86Stop", KEY_STOP},
        {0x1008FF29, "XF86Refresh", KEY_REFRESH},
        {0x1008FF30, "XF86Favorites", KEY_BOOKMARKS},
        {0x1008FF32, "XF86AudioMedia", KEY_MEDIA},
        {0x1008FF33, "XF86MyComputer", KEY_COMPUTER},
    };
    for (int layout : kMouseLayouts) {
        const keys::MacVkAndText tables(keys::CallerKind::Mouse, layout);
        for (const Case& c : cases) {
            const uint8_t code = tables.VkToUsage(keys::vkFromKeysym(c.keysym));
            EXPECT_EQ(input::linuxKeyForUsage(code), c.key) << c.name << " layout " << layout;
        }
    }
}

// Two different keys never come out as one: only keys that are the same key under two names
// share a Linux key (the keyboard page's own stop, mute and volume keys and the recorded media
// keys of the same name, and the keypad keys that a position-less capture names otherwise).
TEST(UsageKeycodes, DifferentKeysGiveDifferentLinuxKeys) {
    const std::set<std::set<int>> synonyms = {
        {0x31, 0x32}, // backslash and the ISO hash key sit on one Linux key
        {0x5D, 0x9C}, // keypad 5 and Clear (keypad 5 with Num Lock off)
        {0x85, 0x9F}, // keypad comma and Separator
        {0x78, 0xA9}, // stop
        {0x7F, 0xAD}, // mute
        {0x80, 0xAF}, // volume up
        {0x81, 0xAE}, // volume down
    };
    std::map<uint16_t, std::set<int>> codesOfKey;
    for (int code = 0; code < 256; ++code)
        if (const uint16_t key = input::linuxKeyForUsage(static_cast<uint8_t>(code)))
            codesOfKey[key].insert(code);
    for (const auto& [key, codes] : codesOfKey) {
        if (codes.size() > 1) {
            EXPECT_TRUE(synonyms.count(codes)) << "Linux key " << key << " has " << codes.size()
                                               << " codes, first 0x" << std::hex << *codes.begin();
        }
    }
}
