/*
 * Gathers the keyboard group format's limits and the static functions that read and write its
 * group file, with Record naming the macro type they handle. Group names may take 59 characters
 * and macro names as many as KbMacro allows.
 */
#pragma once

#include "common/keys/MacVkAndText.h"
#include "common/macros/GroupFileInfo.h"
#include "common/macros/KbMacro.h"
#include "common/macros/MacroNotice.h"
#include "platform/ini/IniFile.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace macros {

// The keyboard's group file: [Init] DAT_VER (and MacMd5 in a locked group), [Macros] macroNum
// and one byte-text value per macro.
struct KbGroupFormat {
    using Record = KbMacro;
    static constexpr int kMaxGroups = 12;
    static constexpr int kMaxMacros = 12;
    static constexpr size_t kMaxGroupNameChars = 59;
    static constexpr size_t kMaxMacroNameChars = KbMacro::kMaxNameChars;
    static constexpr bool kWritesAllListKeys = true; // keys 0-11, empty beyond the count

    static GroupFileInfo readGroup(const ini::IniDocument& file, std::array<KbMacro, 12>& records,
                                   const keys::MacVkAndText& keys);
    // Returns false only for an index outside 0 to 11.
    static bool readMacro(const ini::IniDocument& file, int index, KbMacro& record,
                          const keys::MacVkAndText& keys);
    static std::vector<std::string> readNames(const ini::IniDocument& file);
    static void writeMacro(ini::IniDocument& file, int index, int macroCount, const KbMacro& record,
                           const keys::MacVkAndText& keys);
    static void writeGroup(ini::IniDocument& file, const std::array<KbMacro, 12>& records,
                           const GroupFileInfo& info, const keys::MacVkAndText& keys);

    static MacroNotice notice(Refusal refusal, std::string_view name);
    // A missing file on load gives TipText 56, the same entry as the missing-group-file refusal.
    static MacroNotice missingFileOnLoad() { return MacroNotice::tipText(56); }
};

} // namespace macros
