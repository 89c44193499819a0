#pragma once

#include "common/keys/MacVkAndText.h"
#include "common/macros/MouseMacro.h"

#include <array>
#include <filesystem>

namespace mouse {

// The built-in macros of buttons with function codes 31-38 (entry code - 31), read once at
// start from constMacro.dat in the program folder, a file in the mouse's group file layout.
class ConstantMacros {
public:
    static constexpr int kEntries = 8;

    // A missing file or macro leaves records of zeros, which play nothing.
    void load(const std::filesystem::path& file, const keys::MacVkAndText& keys);
    const macros::MouseMacro& entry(int index) const;
    void setEntry(int index, const macros::MouseMacro& macro);

private:
    std::array<macros::MouseMacro, kEntries> m_entries{};
};

} // namespace mouse
