/*
 * Reads the layout file into a KbLayout: each matrix position from key "row_column" and each Fn+F1
 * ... Fn+F12 factory function from "FN_F1" ... "FN_F12", all in section KBconfig.
 */
#include "keyboard/app/KbLayout.h"

#include "platform/ini/IniFile.h"

#include <string>

namespace kb {

namespace {
constexpr size_t kLayoutValueWidth = 9;
constexpr const char* kSection = "KBconfig";
} // namespace

KbLayout KbLayout::load(const std::filesystem::path& file) {
    const ini::IniDocument document = ini::IniDocument::load(file);
    KbLayout layout;
    for (int row = 0; row < kMatrixRows; ++row) {
        for (int column = 0; column < kMatrixColumns; ++column) {
            // Unpadded numbers: row 2, column 10 reads key "2_10".
            const std::string key = std::to_string(row) + "_" + std::to_string(column);
            layout.defaultCodes[row][column] =
                static_cast<int>(document.readInt(kSection, key, kLayoutValueWidth));
        }
    }
    for (int fn = 0; fn < kFnKeyCount; ++fn) {
        const std::string key = "FN_F" + std::to_string(fn + 1);
        // Array index 0 holds FN_F1.
        layout.factoryFn[fn] = static_cast<int>(document.readInt(kSection, key, kLayoutValueWidth));
    }
    return layout;
}

} // namespace kb
