// Encodes random macros with encodeMacros and with the independent reference encoder
// (reference_encoder.py) and compares every write and every warning.

#include "common/macros/KbMacroEncoder.h"
#include "common/macros/KbMacroEvents.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <sstream>

using namespace macros;
namespace fs = std::filesystem;

namespace {

// One random case: the macro slots handed to encodeMacros, where an empty optional is an unused
// slot, and the encoder settings.
struct Scenario {
    std::vector<std::optional<KbMacro>> slots;
    MacroEncodeSettings settings;
};

uint16_t randomPause(std::mt19937& random) {
    switch (random() % 6) {
    case 0:
        return static_cast<uint16_t>(random() % 9);
    case 1:
        return static_cast<uint16_t>(1100 + random() % 300); // around u = 128
    case 2:
        return static_cast<uint16_t>(random() % 10001);
    case 3:
        return static_cast<uint16_t>(random() % 65536); // recorded, above the limit
    default:
        return static_cast<uint16_t>(random() % 400);
    }
}

// Inserts one event of a random kind at a random position, giving each special kind its own range
// of types; if insertEvent refuses (any() is set) the macro is left as it was, and no pause or
// coordinates are written for a position that holds no new event.
void randomEvent(KbMacro& macro, std::mt19937& random) {
    static const uint8_t kinds[] = {0x04,          0x2C,         0xE1,
                                    0xF1,          0xF3,         kind::Delay,
                                    kind::Pointer, kind::KindF7, kind::Sensitivity,
                                    kind::LedA,    kind::KindFA, kind::LedB};
    const uint8_t eventKind = kinds[random() % std::size(kinds)];
    // Type 1 or 2 for ordinary kinds; the switch overrides it for each special kind.
    uint8_t eventType = static_cast<uint8_t>(1 + random() % 2);
    switch (eventKind) {
    case kind::Pointer:
        eventType = static_cast<uint8_t>(3 + random() % 5);
        break;
    case kind::KindF7:
        eventType = static_cast<uint8_t>(6 + random() % 4);
        break;
    case kind::Sensitivity:
        eventType = static_cast<uint8_t>(9 + random() % 2);
        break;
    case kind::LedA:
        eventType = static_cast<uint8_t>(12 + random() % 5);
        break;
    case kind::KindFA:
        eventType = static_cast<uint8_t>(10 + random() % 4);
        break;
    case kind::LedB:
        eventType = static_cast<uint8_t>(random() % 5);
        break;
    default:
        // One ordinary event in ten gets type 0.
        if (random() % 10 == 0)
            eventType = 0;
        break;
    }
    // Position eventCount appends the event; any lower position inserts it before an existing one.
    const int position = static_cast<int>(random() % (macro.eventCount + 1));
    if (insertEvent(macro, position, eventKind, eventType).any())
        return;
    macro.pause[position] = randomPause(random);
    // Only these three kinds get x and y; the others keep what insertEvent left in those fields.
    if (eventKind == kind::Pointer || eventKind == kind::KindF7 || eventKind == kind::KindFA) {
        macro.x[position] = static_cast<uint16_t>(random() % 300);
        macro.y[position] = static_cast<uint16_t>(random() % 300);
    }
}

KbMacro randomMacro(std::mt19937& random) {
    KbMacro macro = KbMacro::cleared();
    macro.mode = static_cast<uint8_t>(random() % 16);
    macro.repeatCount = static_cast<uint16_t>(random() % 70000);
    // One macro in five asks for up to 275 events, the rest for fewer than 30; refused insertions
    // can leave the macro with fewer than asked.
    const int events =
        random() % 5 == 0 ? static_cast<int>(random() % 276) : static_cast<int>(random() % 30);
    for (int i = 0; i < events; ++i)
        randomEvent(macro, random);
    for (auto* bank : {&macro.bankA, &macro.bankB}) {
        for (LedBlock& block : *bank) {
            for (uint8_t& byte : block.bytes)
                byte = static_cast<uint8_t>(random());
            // After the bytes are filled at random, each LED block's first byte is set to a value
            // in 1..16.
            block.bytes[0] = static_cast<uint8_t>(1 + random() % 16);
        }
    }
    return macro;
}

// Builds 1 to 20 slots, each left empty one time in five, then random settings.
Scenario randomScenario(std::mt19937& random) {
    Scenario scenario;
    const int slots = 1 + static_cast<int>(random() % 20);
    for (int s = 0; s < slots; ++s) {
        if (random() % 5 == 0)
            scenario.slots.emplace_back();
        else
            scenario.slots.emplace_back(randomMacro(random));
    }
    // base lies in 0x0100..0x08FF, so the first setting (the directory address, base + 248) lies
    // in 0x01F8..0x09F7; one scenario in four gets a memory top in 0x0800..0x17FF, the rest 16383,
    // and the third value is a lighting mode 0..3.
    const int base = 0x0100 + static_cast<int>(random() % 0x0800);
    const int top = random() % 4 == 0 ? 0x0800 + static_cast<int>(random() % 0x1000) : 16383;
    scenario.settings = {base + 248, top, static_cast<int>(random() % 4)};
    return scenario;
}

// Two lower-case hex digits per byte; pair holds three chars because snprintf also writes the
// terminator.
std::string hex(const uint8_t* bytes, size_t count) {
    std::string text;
    char pair[3];
    for (size_t i = 0; i < count; ++i) {
        std::snprintf(pair, sizeof pair, "%02x", bytes[i]);
        text += pair;
    }
    return text;
}

// Serialises a scenario into the lines the Python script reads: a settings line, then per slot
// either "slot none" or a header, one "e" line per event and one "a" or "b" line per LED block.
// uint8_t fields go through int so they print as numbers, not characters.
std::string describe(const Scenario& scenario) {
    std::ostringstream out;
    out << "settings " << scenario.settings.directoryAddress << ' ' << scenario.settings.memoryTop
        << ' ' << scenario.settings.lightingMode << '\n';
    for (const auto& slot : scenario.slots) {
        if (!slot) {
            out << "slot none\n";
            continue;
        }
        const KbMacro& m = *slot;
        out << "slot " << int(m.mode) << ' ' << m.repeatCount << ' ' << m.eventCount << ' '
            << m.movementCount << ' ' << m.f7Count << ' ' << m.sensitivityCount << ' ' << m.faCount
            << ' ' << int(m.ledCountA) << ' ' << int(m.ledCountB) << '\n';
        for (int k = 0; k < m.eventCount; ++k)
            out << "e " << int(m.type[k]) << ' ' << int(m.kind[k]) << ' ' << m.x[k] << ' ' << m.y[k]
                << ' ' << m.pause[k] << '\n';
        for (const LedBlock& block : m.bankA)
            out << "a " << hex(block.bytes.data(), block.bytes.size()) << '\n';
        for (const LedBlock& block : m.bankB)
            out << "b " << hex(block.bytes.data(), block.bytes.size()) << '\n';
    }
    return out.str();
}

// Records each write as "W address hex" and each tip as "T number" in the order encodeMacros calls
// them, so the text compares line for line with the script's output.
std::string encodeHere(const Scenario& scenario) {
    std::ostringstream out;
    encodeMacros(
        scenario.slots, scenario.settings,
        [&](uint16_t address, const uint8_t* bytes, size_t count) {
            out << "W " << address << ' ' << hex(bytes, count) << '\n';
        },
        [&](int tip) { out << "T " << tip << '\n'; });
    return out.str();
}

std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

// Writes all 300 scenarios to one input file, runs the script once over them, then splits its
// output at "end" lines and compares each block with the C++ encoding. The fixed seed gives the
// same scenarios every run, so a failing run number can be reproduced from the saved input.
TEST(ReferenceEncoder, RandomMacrosGiveTheSameBytes) {
    const fs::path script = fs::path(TC_SOURCE_DIR) / "tests/common/macros/reference_encoder.py";
    const fs::path work = fs::path(TC_BINARY_DIR) / "reference-encoder";
    fs::create_directories(work);
    std::mt19937 random(20240611);
    constexpr int kRuns = 300;
    std::vector<Scenario> scenarios;
    std::string inputText;
    for (int run = 0; run < kRuns; ++run) {
        scenarios.push_back(randomScenario(random));
        inputText += describe(scenarios.back()) + "end\n";
    }
    const fs::path input = work / "input.txt";
    const fs::path output = work / "output.txt";
    std::ofstream(input) << inputText;
    const std::string command =
        "python3 '" + script.string() + "' < '" + input.string() + "' > '" + output.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::istringstream reference(readAll(output));
    int stoppedRuns = 0;
    for (int run = 0; run < kRuns; ++run) {
        std::string expected;
        // Collects the script's lines up to the next "end"; if its output runs short, expected
        // stays empty and the comparison fails.
        for (std::string line; std::getline(reference, line) && line != "end";)
            expected += line + "\n";
        const std::string here = encodeHere(scenarios[run]);
        // Counts runs whose output contains tip 22; the final expectation needs at least one, so
        // the random settings do reach that path.
        stoppedRuns += here.find("T 22") != std::string::npos;
        ASSERT_EQ(here, expected) << "run " << run << " of the scenarios in " << input;
    }
    EXPECT_GT(stoppedRuns, 0) << "the random scenarios also reach the memory top";
}
