#pragma once

#include "keyboard/app/KbSettings.h"

#include <array>
#include <filesystem>

namespace kb {

// The keyboard layout file (config/KBconfig.ini, section KBconfig): the key function code
// the keyboard has at each matrix position by default ("%d_%d", row then column) and the
// factory functions of Fn+F1 ... Fn+F12 ("FN_F%d"). Read only.
struct KbLayout {
    std::array<std::array<int, kMatrixColumns>, kMatrixRows> defaultCodes{};
    std::array<int, kFnKeyCount> factoryFn{};

    // A missing file or key reads as 0.
    static KbLayout load(const std::filesystem::path& file);
};

} // namespace kb
