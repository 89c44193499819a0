/*
 * Compares the keyboard memory left by a full synchronisation with the bytes an independent Python
 * model predicts for the same inputs. Forty random profiles are each loaded into a sync rig with a
 * random settings base, with 64 random bytes already at that base. The memory before the sync is
 * saved, and the sync must end Applied. One python3 run then receives four arguments per profile:
 * folder, before image, base and output path. It writes each expected image, which must match the
 * simulated memory byte for byte.
 */
#include "KbSyncRig.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>

namespace {

// Profile values as a user's files may hold them: mostly codes of the picture's keys, also
// any byte, the macro keys G1-G10, missing keys and values no code has.
std::string randomKeyValue(std::mt19937& random, int index) {
    const auto matrix = kbtest::fixtureMatrix();
    std::uniform_int_distribution<int> percent(0, 99);
    const int roll = percent(random);
    const std::string key = "KU_" + std::to_string(index) + "=";
    // Roll shares: 0-54 a matrix code, 55-79 any byte, 80-89 a macro key code, 90-93 no line at
    // all, 94-99 an unusual value.
    if (roll < 55)
        return key + std::to_string(matrix[std::uniform_int_distribution<int>(0, 159)(random)]) + "\n";
    if (roll < 80) {
        int code = std::uniform_int_distribution<int>(0, 255)(random);
        // Macro slot codes are turned into 255, so this branch never writes one.
        if (kb::isMacroSlotCode(code))
            code = 255;
        return key + std::to_string(code) + "\n";
    }
    if (roll < 90)
        return key + std::to_string(std::uniform_int_distribution<int>(256, 265)(random)) + "\n";
    if (roll < 94)
        return "";
    // The empty string yields a line with the key and no value.
    const char* odd[] = {"300", "-7", "12abc", "99999", " 42", ""};
    return key + odd[std::uniform_int_distribution<int>(0, 5)(random)] + "\n";
}

std::string randomProfile(std::mt19937& random) {
    auto pick = [&](int low, int high) { return std::to_string(std::uniform_int_distribution<int>(low, high)(random)); };
    std::string text = "[Init]\nCurConfig=1\nVER_SEL=1\nConfgCnt=1\nConfigName1=Random\n[Config1]\nKB_CFG=1\n";
    text += "KEYSMODE=" + pick(0, 1) + "\nBALTF4=" + pick(0, 1) + "\nBWINLOCK=" + pick(0, 1) +
            "\nBALLKEYSLOCK=" + pick(0, 1) + "\nBMODELED=" + pick(0, 1) + "\n";
    for (int i = 0; i < 160; ++i)
        text += randomKeyValue(random, i);
    for (int f = 1; f <= 12; ++f)
        text += "UFN_F" + std::to_string(f) + "=" + pick(0, 255) + "\n";
    text += "USCROLL0=" + pick(0, 10) + "\nUSCROLL1=" + pick(0, 10) + "\n[Config1_LED_COLOR]\n";
    text += "SINGLECOL=" + pick(0, 1) + "\n";
    for (int c = 1; c <= 7; ++c)
        for (const char* part : {"R", "G", "B"})
            text += std::string("LED_COL_") + part + std::to_string(c) + "=" + pick(0, 15) + "\n";
    text += "HR_DIRECTION=" + pick(0, 3) + "\nHR_BRIGHT=" + pick(0, 6) + "\nHR_SPEED=" + pick(0, 5) +
            "\nHR_SYMMETRY=" + pick(0, 1) + "\nHR_COLOR_SEL=" + pick(0, 7) + "\n";
    for (int c = 0; c < 7; ++c)
        text += "RGB_HR_COLOR_EN" + std::to_string(c) + "=" + pick(0, 1) + "\n";
    text += "HR_LED_MODE=" + pick(0, 11) + "\nHR_REACT_TYPE=" + pick(0, 3) + "\n";
    return text;
}

std::vector<uint8_t> readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

TEST(KbReferenceModel, MemoryAfterASynchronisationMatchesTheIndependentModel) {
    const char* script = std::getenv("TC_KB_REFERENCE");
    const std::string reference = script ? script : std::string(TC_SOURCE_DIR) + "/tests/keyboard/app/kb_reference_model.py";
    // The test is skipped rather than failed when python3 cannot be run.
    if (std::system("python3 --version > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "python3 is not available";
    // A fixed seed keeps the profiles, bases and noise the same on every run.
    std::mt19937 random(20240611);
    constexpr int kProfiles = 40;
    struct Run { std::filesystem::path folder; int base; std::vector<uint8_t> memory; };
    std::vector<Run> runs;
    std::string command = "python3 '" + reference + "'";
    for (int run = 0; run < kProfiles; ++run) {
        // Bases run from 0x0300 to 0x0500 in steps of 8.
        const int base = 0x0300 + 8 * std::uniform_int_distribution<int>(0, 64)(random);
        kbtest::SyncRig rig("reference-" + std::to_string(run), {}, base);
        rig.folder.write(rig.folder.configIni(), randomProfile(random));
        ASSERT_FALSE(rig.model.startUp()) << run;
        std::vector<uint8_t> noise(64);
        for (auto& byte : noise)
            byte = static_cast<uint8_t>(random());
        // The random bytes at the base, saved in before.bin, give the Python model the same
        // starting memory as the simulated keyboard.
        rig.keyboard->pokeMemory(base, noise);
        writeFile(rig.folder.root / "before.bin", rig.keyboard->memory());
        ASSERT_EQ(rig.sync().end, kb::KbSyncResult::End::Applied) << run;
        runs.push_back({rig.folder.root, base, rig.keyboard->memory()});
        command += " '" + rig.folder.root.string() + "' '" + (rig.folder.root / "before.bin").string() + "' " +
                   std::to_string(base) + " '" + (rig.folder.root / "expected.bin").string() + "'";
    }
    // One python3 call covers every run; a nonzero exit fails the test before any image is
    // compared.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    for (size_t run = 0; run < runs.size(); ++run) {
        const std::vector<uint8_t> model = readFile(runs[run].folder / "expected.bin");
        const std::vector<uint8_t>& memory = runs[run].memory;
        // Sizes must match first, so the byte loop cannot read past the end of the model's image.
        ASSERT_EQ(model.size(), memory.size());
        for (size_t address = 0; address < memory.size(); ++address)
            ASSERT_EQ(memory[address], model[address]) << "profile " << run << " address " << address
                                                        << " (base " << runs[run].base << ")";
    }
}

} // namespace
