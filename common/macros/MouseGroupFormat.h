/*
 * Describes the mouse's group file format for MacroLibrary: the record type, the group, macro and
 * name limits, and static functions that read and write whole groups, single macros and the macro
 * names, plus the mapping from refusals to notices.
 */
#pragma once

#include "common/keys/MacVkAndText.h"
#include "common/macros/GroupFileInfo.h"
#include "common/macros/MacroNotice.h"
#include "common/macros/MouseMacro.h"
#include "platform/ini/IniFile.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace macros {

// The mouse's group file: only [Macros] with macroNum and one byte-text value per macro.
struct MouseGroupFormat {
    using Record = MouseMacro;
    // Both limits are 12, the same size as the record arrays that readGroup and writeGroup take.
    static constexpr int kMaxGroups = 12;
    static constexpr int kMaxMacros = 12;
    static constexpr size_t kMaxGroupNameChars = 39;
    static constexpr size_t kMaxMacroNameChars = MouseMacro::kMaxNameChars;
    static constexpr bool kWritesAllListKeys = false; // keys 0 to count - 1 only

    static GroupFileInfo readGroup(const ini::IniDocument& file,
                                   std::array<MouseMacro, 12>& records,
                                   const keys::MacVkAndText& keys);
    // Returns false, without reading, for an index outside 0 to kMaxMacros - 1.
    static bool readMacro(const ini::IniDocument& file, int index, MouseMacro& record,
                          const keys::MacVkAndText& keys);
    // Gives the names of the stored macros without filling any record.
    static std::vector<std::string> readNames(const ini::IniDocument& file);
    // Also rewrites the macro count with macroCount each time.
    static void writeMacro(ini::IniDocument& file, int index, int macroCount,
                           const MouseMacro& record, const keys::MacVkAndText& keys);
    static void writeGroup(ini::IniDocument& file, const std::array<MouseMacro, 12>& records,
                           const GroupFileInfo& info, const keys::MacVkAndText& keys);

    static MacroNotice notice(Refusal refusal, std::string_view name);
    // A group file missing on load gives no notice for the mouse.
    static MacroNotice missingFileOnLoad() { return {}; }
};

} // namespace macros
