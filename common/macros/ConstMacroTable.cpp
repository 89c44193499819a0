/*
 * Loads the mouse program's constant macros from its group file into a vector.
 */
#include "common/macros/ConstMacroTable.h"

#include "common/macros/MouseGroupFormat.h"

namespace macros {

std::vector<MouseMacro> ConstMacroTable::load(const std::filesystem::path& programFolder,
                                              const keys::MacVkAndText& keys) {
    const ini::IniDocument file = ini::IniDocument::load(programFolder / kFileName);
    // Twelve slots, the most a group file holds; only the first macroCount reported by readGroup
    // are returned.
    std::array<MouseMacro, 12> records{};
    const GroupFileInfo info = MouseGroupFormat::readGroup(file, records, keys);
    return {records.begin(), records.begin() + info.macroCount};
}

} // namespace macros
