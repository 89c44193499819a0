// Every key the shipped keyboard picture shows, in every language, must find its factory
// function in the shipped layout file: the picture's label names a key position's default
// code. A label that matches nothing would leave that key without a factory function (shown
// as changed, restored to nothing).
#include "keyboard/app/KbAppModel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// A program folder whose settings choose the given language and whose skins are the built
// program folder's own.
fs::path programFolderFor(int language) {
    const fs::path built = TC_KEYBOARD_DIR;
    const fs::path folder = fs::path(TC_BINARY_DIR) / "test-data" / "shipped-keys" / std::to_string(language);
    fs::remove_all(folder);
    fs::create_directories(folder / "config");
    for (const char* file : {"KBconfig.ini", "reset_config.ini"})
        fs::copy_file(built / "config" / file, folder / "config" / file);
    std::ifstream in(built / "config" / "config.ini");
    std::ofstream out(folder / "config" / "config.ini");
    for (std::string line; std::getline(in, line);)
        out << (line.rfind("VER_SEL=", 0) == 0 ? "VER_SEL=" + std::to_string(language) : line) << "\n";
    fs::create_directory_symlink(built / std::to_string(language), folder / std::to_string(language));
    return folder;
}

TEST(ShippedKeys, EveryLabelOfThePictureHasItsFactoryFunction) {
    for (int language = 0; language <= 24; ++language) {
        kb::KbAppModel model(programFolderFor(language));
        ASSERT_FALSE(model.startUp()) << "language " << language;
        const auto& labels = model.keys().labels();
        const auto& factory = model.keys().factoryMap();
        int keys = 0;
        // Key indices 124 and 125 are the scroll controls, not keys of the matrix.
        for (int i = 0; i < kb::kKeyCount; ++i) {
            if (i == 124 || i == 125 || labels[static_cast<size_t>(i)].empty())
                continue;
            ++keys;
            EXPECT_NE(factory[static_cast<size_t>(i)], 0)
                << "language " << language << ", key " << i << " '" << labels[static_cast<size_t>(i)] << "'";
        }
        EXPECT_GE(keys, 104) << "language " << language;
    }
}

} // namespace
