/*
 * Fills a program folder with random macro groups and a random profile for end-to-end runs of the
 * command-line tool. All randomness comes from the caller's mt19937, so one seed reproduces one
 * folder. The group files are written first, and their macro counts are passed to randomProfile.
 * That function binds each macro slot either to a group and macro that exist or to 255 as unbound.
 * identityKeys copies the company and keyboard name lines out of the existing config.ini before it
 * is overwritten.
 */
#include "RandomProfile.h"

#include "ToolRun.h"

#include <array>
#include <string>
#include <vector>

namespace e2e {
namespace {

namespace fs = std::filesystem;

// Inclusive at both ends: pick(r, 1, 2) returns 1 or 2.
int pick(std::mt19937& random, int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
}

// True with the given probability in percent: 0 never, 100 always.
bool chance(std::mt19937& random, int percent) {
    return pick(random, 0, 99) < percent;
}

// ---- Group files, written byte by byte as the keyboard program stores them ----

struct Event {
    int type = 0, kind = 0, x = 0, y = 0, pause = 0; // kind as a virtual-key code
};

struct Macro {
    std::string name;
    int mode = 0, repeat = 1, moves = 0, ledBlocks = 0;
    std::vector<Event> events;
    // Five lighting blocks of 68 values each; a block holds its entry count at index 0 and up to
    // three 4-value entries from index 4.
    std::array<std::array<int, 68>, 5> bankA{};
};

int randomPause(std::mt19937& random) {
    // 60% of pauses come from this fixed list; the rest are uniform in 0 to 3000.
    const int classes[] = {0, 5, 9, 50, 100, 1143, 1152, 2286, 5000, 10000};
    return chance(random, 60) ? classes[pick(random, 0, 9)] : pick(random, 0, 3000);
}

Event randomEvent(std::mt19937& random, Macro& macro) {
    Event event;
    event.pause = randomPause(random);
    // Bands of the roll: 0 to 39 key, 40 to 54 mouse button, 55 to 64 pause, 65 to 84 move. From
    // 85, or once 50 moves exist, the event is a lighting event while fewer than 5 blocks are
    // used; otherwise it is a plain 0x41 press with type 1.
    const int roll = pick(random, 0, 99);
    if (roll < 40) {
        event.kind = chance(random, 70) ? pick(random, 0x41, 0x5A) : pick(random, 0x30, 0x39);
        event.type = chance(random, 95) ? pick(random, 1, 2) : 0; // a stray type writes no entry
    } else if (roll < 55) {
        event.kind = pick(random, 0xF0, 0xF2); // mouse buttons
        event.type = pick(random, 1, 2);
    } else if (roll < 65) {
        event.kind = 0; // a pure pause
    } else if (roll < 85 && macro.moves < 50) {
        event.kind = 0xF6;
        event.type = chance(random, 95) ? pick(random, 3, 6) : 7;
        event.x = pick(random, 0, 100);
        event.y = pick(random, 0, 100);
        ++macro.moves;
    } else if (macro.ledBlocks < 5) {
        // As the editor makes them: every lighting event has its own block, numbered in order.
        event.kind = 0xF9;
        event.type = pick(random, 13, 15);
        // The block number is stored in the event's x and counts up, so a macro's first lighting
        // event uses block 0, and at most blocks 0 to 4 are ever filled.
        event.x = macro.ledBlocks++;
        auto& block = macro.bankA[static_cast<size_t>(event.x)];
        const int entries = pick(random, 1, 3);
        block[0] = entries;
        for (int e = 0; e < entries; ++e) {
            block[static_cast<size_t>(4 + 4 * e)] = pick(random, 0, 12);
            block[static_cast<size_t>(5 + 4 * e)] = pick(random, 0, 255);
            block[static_cast<size_t>(6 + 4 * e)] = pick(random, 0, 100);
            block[static_cast<size_t>(7 + 4 * e)] = 1;
        }
    } else {
        event.kind = 0x41;
        event.type = 1;
    }
    return event;
}

Macro randomMacro(std::mt19937& random, const std::string& name) {
    Macro macro;
    macro.name = name;
    // Mode 0 to 2, with 4 ORed in 20% of the time; 10% of macros get no events, the rest 1 to 10.
    macro.mode = pick(random, 0, 2) | (chance(random, 20) ? 4 : 0);
    macro.repeat = pick(random, 0, 5);
    const int count = chance(random, 10) ? 0 : pick(random, 1, 10);
    for (int k = 0; k < count; ++k)
        macro.events.push_back(randomEvent(random, macro));
    return macro;
}

// Each value becomes exactly three decimal digits of its low byte: 7 gives "007", and 300 gives 44
// as "044".
std::string byteText(const std::vector<int>& bytes) {
    std::string text;
    for (int byte : bytes) {
        const std::string digits = std::to_string(byte & 0xFF);
        text += std::string(3 - digits.size(), '0') + digits;
    }
    return text;
}

// Fixed layout: a 60-byte name area with one character every second byte, then a 21-byte header
// whose 16-bit values are stored low byte first. Then come 275 event records of 8 bytes and the
// five lighting blocks: 2621 bytes in all, or 7863 digits of text.
std::string storedMacro(const Macro& macro) {
    std::vector<int> bytes(60, 0);
    for (size_t i = 0; i < macro.name.size(); ++i)
        bytes[2 * i] = static_cast<unsigned char>(macro.name[i]); // ASCII names
    auto word = [&](int value) {
        bytes.push_back(value & 0xFF);
        bytes.push_back(value >> 8);
    };
    bytes.push_back(macro.mode);
    word(macro.repeat);
    word(static_cast<int>(macro.events.size()));
    word(macro.moves);
    word(0); // kind 0xF7
    word(0); // sensitivity
    word(0); // kind 0xFA
    bytes.push_back(macro.ledBlocks);
    bytes.push_back(0);              // bank B is never stored
    bytes.insert(bytes.end(), 6, 0); // extra header
    for (size_t k = 0; k < 275; ++k) {
        // Records past the macro's own events are written as default Events, all zeros.
        const Event event = k < macro.events.size() ? macro.events[k] : Event{};
        bytes.push_back(event.type);
        bytes.push_back(event.kind);
        word(event.x);
        word(event.y);
        word(event.pause);
    }
    for (const auto& block : macro.bankA)
        bytes.insert(bytes.end(), block.begin(), block.end());
    return byteText(bytes);
}

// Returns the number of macros of every group written.
std::vector<int> writeRandomGroups(std::mt19937& random, const fs::path& macroFolder) {
    // The old macro folder is removed, so no group file from an earlier run remains.
    fs::remove_all(macroFolder);
    fs::create_directories(macroFolder);
    const std::vector<std::string> names = {"Alpha", "Beta", "Gamma"};
    std::vector<int> counts;
    std::string list = "[MACRO_GROUP_NUM]\nmacGrpNum=3\n[MACRO_GROUP_NAME]\n";
    for (size_t g = 0; g < names.size(); ++g) {
        list += std::to_string(g) + "=" + names[g] + "\n";
        // Each group holds 1 to 4 macros, so every group has at least macro 0 available to bind.
        const int count = pick(random, 1, 4);
        counts.push_back(count);
        std::string file = "[Init]\nDAT_VER=3\n[Macros]\nmacroNum=" + std::to_string(count) + "\n";
        for (int m = 0; m < count; ++m)
            file += std::to_string(m) + "=" +
                    storedMacro(randomMacro(random, names[g] + std::to_string(m))) + "\n";
        toolrun::writeText(macroFolder / (names[g] + ".dat"), file);
    }
    toolrun::writeText(macroFolder / "macroGrp.ini", list);
    return counts;
}

// ---- The profile ----

bool isMacroSlotCode(int code) {
    // These codes are turned into 255 in random key values, so slot codes come from the placement
    // step in randomProfile alone.
    return (code >= 165 && code <= 175) || (code >= 184 && code <= 192);
}

std::string randomKeyValue(std::mt19937& random, int index) {
    const std::string key = "KU_" + std::to_string(index) + "=";
    const int roll = pick(random, 0, 99);
    // 80% a code from 0 to 255, 10% a macro key from 256 to 265, 5% no line at all, and 5% a
    // malformed value such as "12abc" or an empty one.
    if (roll < 80) {
        int code = pick(random, 0, 255);
        if (isMacroSlotCode(code))
            code = 255;
        return key + std::to_string(code) + "\n";
    }
    if (roll < 90)
        return key + std::to_string(pick(random, 256, 265)) + "\n"; // the macro keys G1-G10
    if (roll < 95)
        return "";
    const char* odd[] = {"300", "-7", "12abc", "99999", " 42", ""};
    return key + odd[pick(random, 0, 5)] + "\n";
}

std::string randomProfile(std::mt19937& random, const std::vector<int>& groupSizes,
                          const std::string& identityKeys) {
    auto number = [&](int low, int high) { return std::to_string(pick(random, low, high)); };
    std::string text =
        "[Init]\n" + identityKeys +
        "CurConfig=1\nVER_SEL=1\nConfgCnt=1\nConfigName1=Random\n[Config1]\nKB_CFG=1\n";
    text += "KEYSMODE=1\nBALTF4=" + number(0, 1) + "\nBWINLOCK=" + number(0, 1) +
            "\nBALLKEYSLOCK=" + number(0, 1) + "\nBMODELED=" + number(0, 1) + "\n";
    std::vector<std::string> keys(160);
    for (int i = 0; i < 160; ++i)
        keys[static_cast<size_t>(i)] = randomKeyValue(random, i);
    // Up to 7 distinct key indices, taken from the front of a shuffled 0 to 159 list, get slot
    // codes 165 + s. These overwrite whatever randomKeyValue produced for those keys, including an
    // absent line.
    const int macroKeys = pick(random, 0, 7);
    std::vector<int> indices(160);
    for (int i = 0; i < 160; ++i)
        indices[static_cast<size_t>(i)] = i;
    std::shuffle(indices.begin(), indices.end(), random);
    for (int s = 0; s < macroKeys; ++s)
        keys[static_cast<size_t>(indices[static_cast<size_t>(s)])] =
            "KU_" + std::to_string(indices[static_cast<size_t>(s)]) + "=" +
            std::to_string(165 + s) + "\n";
    for (const std::string& key : keys)
        text += key;
    for (int s = 0; s < 20; ++s) {
        // The group is drawn from the groups written and the macro from that group's count, so a
        // bound slot always names an existing macro; 15% of slots set both to 255 instead.
        int group = pick(random, 0, static_cast<int>(groupSizes.size()) - 1);
        int macro = pick(random, 0, groupSizes[static_cast<size_t>(group)] - 1);
        if (chance(random, 15))
            group = macro = 255; // an unbound slot
        text += "MACROGRP_MAP" + std::to_string(s) + "=" + std::to_string(group) + "\n";
        text += "MACRO_MAP" + std::to_string(s) + "=" + std::to_string(macro) + "\n";
    }
    for (int f = 1; f <= 12; ++f)
        text += "UFN_F" + std::to_string(f) + "=" + number(0, 255) + "\n";
    text += "USCROLL0=" + number(0, 10) + "\nUSCROLL1=" + number(0, 10) + "\n[Config1_LED_COLOR]\n";
    text += "SINGLECOL=" + number(0, 1) + "\n";
    for (int c = 1; c <= 7; ++c)
        for (const char* part : {"R", "G", "B"})
            text += std::string("LED_COL_") + part + std::to_string(c) + "=" + number(0, 15) + "\n";
    text += "HR_DIRECTION=" + number(0, 3) + "\nHR_BRIGHT=" + number(0, 6) +
            "\nHR_SPEED=" + number(0, 5) + "\nHR_SYMMETRY=" + number(0, 1) +
            "\nHR_COLOR_SEL=" + number(0, 7) + "\n";
    for (int c = 0; c < 7; ++c)
        text += "RGB_HR_COLOR_EN" + std::to_string(c) + "=" + number(0, 1) + "\n";
    // Lighting modes 0, 1 and 2 change how lighting programs inside macros are written.
    text += "HR_LED_MODE=" + (chance(random, 50) ? number(0, 2) : number(3, 11)) +
            "\nHR_REACT_TYPE=" + number(0, 3) + "\n";
    return text;
}

// The identity keys of the folder's own config.ini, so the simulated keyboard still matches.
std::string identityKeys(const fs::path& configFile) {
    std::string keys;
    for (const std::string& line : toolrun::lines(toolrun::readText(configFile)))
        if (line.rfind("KBCOMPANY_NAME=", 0) == 0 || line.rfind("KB_NAME=", 0) == 0)
            keys += line + "\n";
    return keys;
}

} // namespace

// Same path as the fixture's ProgramFolder::languageFolder.
fs::path englishFolder(const fs::path& programFolder) {
    return programFolder / "1" / "skins" / "1_INI_EN";
}

void writeRandomKeyboardFolder(std::mt19937& random, const fs::path& programFolder) {
    const std::vector<int> sizes =
        writeRandomGroups(random, englishFolder(programFolder) / "macro");
    const fs::path config = programFolder / "config" / "config.ini";
    // identityKeys reads config.ini while the call's arguments are evaluated, before writeText
    // replaces the file.
    toolrun::writeText(config, randomProfile(random, sizes, identityKeys(config)));
}

} // namespace e2e
