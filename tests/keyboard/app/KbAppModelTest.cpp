// The program folder's key labels: the picture's keys find their matrix positions by the
// caption of KB.ini, never by the free label in field 0.
#include "KbTestFixture.h"
#include "keyboard/app/KbAppModel.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// KB.ini with the fixture's names as captions and, in field 0, the name of a different key:
// junk that still looks like a key name, the worst case for a reader taking the wrong field.
void writeKeysWithMisleadingLabels(const kbtest::ProgramFolder& folder) {
    const auto labels = kbtest::fixtureLabels();
    std::string text = "[BUTTONPOS]\n";
    for (size_t i = 0; i < labels.size(); ++i) {
        const std::string& other = labels[(i + 1) % labels.size()];
        text += std::to_string(i) + "=" + other + "," + std::to_string(10 + 30 * (i % 20)) + "," +
                std::to_string(40 + 30 * (i / 20)) + ",28,28," + labels[i] + ",\n";
    }
    folder.write(folder.languageFolder() / "KB.ini", text);
}

TEST(KbAppModel, KeyLabelsAreTheCaptionsNotTheFreeField) {
    const auto folder = kbtest::ProgramFolder::create("app-model-labels");
    writeKeysWithMisleadingLabels(folder);
    kb::KbAppModel model(folder.root);
    ASSERT_FALSE(model.startUp());
    EXPECT_EQ(model.keys().labels(), kbtest::fixtureLabels());

    // A remapped key reaches the device key map at its own matrix position: with labels taken
    // from field 0 the key would match another position (or none) and Apply would send the
    // factory function while reporting success.
    const auto labels = kbtest::fixtureLabels();
    const int keyA = static_cast<int>(std::find(labels.begin(), labels.end(), "A") - labels.begin());
    ASSERT_LT(keyA, kb::kKeyCount);
    EXPECT_NE(model.keys().factoryMap()[static_cast<size_t>(keyA)], 0);
    model.keys().assignByName(keyA, "B");
    model.keys().buildDeviceKeyMap();
    const auto matrix = kbtest::fixtureMatrix();
    const int positionA = static_cast<int>(std::find(matrix.begin(), matrix.end(), 4) - matrix.begin());
    ASSERT_LT(positionA, 160);
    EXPECT_EQ(model.keys().deviceKeyMap()[positionA / 20][positionA % 20], 5); // B's code
}

TEST(KbAppModel, LoadKeyLabelsReadsFieldFive) {
    const auto folder = kbtest::ProgramFolder::create("app-model-field-five");
    folder.write(folder.languageFolder() / "KB.ini",
                 "[BUTTONPOS]\n0=junk,1,2,3,4,Esc,\n1=F1,1,2,3,4,,\n2=Tab\n");
    const auto labels = kb::KbAppModel::loadKeyLabels(folder.languageFolder() / "KB.ini");
    ASSERT_EQ(labels.size(), static_cast<size_t>(kb::kKeyCount));
    EXPECT_EQ(labels[0], "Esc");
    EXPECT_EQ(labels[1], "");  // an empty caption is no key, whatever field 0 says
    EXPECT_EQ(labels[2], "");  // a value without commas has no caption
    EXPECT_EQ(labels[3], "");  // absent
}

} // namespace
