/*
 * Reads and writes the mouse's group file, a single [Macros] section holding the macro count under
 * the count key and each macro as one text value under keys 0, 1, 2 and so on. MouseMacroFormat
 * turns each value into a record and back using the key translator. It also maps each Refusal of
 * the library to the mouse's notice: a TipName entry, a fixed text, or no notice.
 */
#include "common/macros/MouseGroupFormat.h"

#include "common/macros/GroupFileCommon.h"
#include "common/macros/MouseMacroFormat.h"

namespace macros {

GroupFileInfo MouseGroupFormat::readGroup(const ini::IniDocument& file,
                                          std::array<MouseMacro, 12>& records,
                                          const keys::MacVkAndText& keys) {
    GroupFileInfo info;
    // Only the first macroCount keys are read, and records past the count are left as they were.
    info.macroCount = readMacroCount(file);
    for (int j = 0; j < info.macroCount; ++j)
        readMacro(file, j, records[j], keys);
    return info;
}

bool MouseGroupFormat::readMacro(const ini::IniDocument& file, int index, MouseMacro& record,
                                 const keys::MacVkAndText& keys) {
    // An index outside the range is refused before any read, which leaves the record untouched.
    if (index < 0 || index >= kMaxMacros)
        return false;
    // A missing key gives the empty default, which is still handed to MouseMacroFormat::read.
    const std::string value =
        file.readString(kMacrosSection, std::to_string(index), "", MouseMacroFormat::kReadChars);
    MouseMacroFormat::read(value, record, keys);
    return true;
}

std::vector<std::string> MouseGroupFormat::readNames(const ini::IniDocument& file) {
    int raw = 0;
    // The count as stored comes back in raw; below 1 or above kMaxMacros no names are returned,
    // otherwise the returned count bounds the loop.
    const int count = readMacroCount(file, &raw);
    std::vector<std::string> names;
    if (raw < 1 || raw > kMaxMacros)
        return names;
    for (int j = 0; j < count; ++j)
        names.push_back(MouseMacroFormat::readName(file.readString(
            kMacrosSection, std::to_string(j), "", 3 * MouseMacroFormat::kNameTokens)));
    return names;
}

void MouseGroupFormat::writeMacro(ini::IniDocument& file, int index, int macroCount,
                                  const MouseMacro& record, const keys::MacVkAndText& keys) {
    // Saving one macro also rewrites the count, so a macro appended at index count - 1 is listed
    // once the document is written.
    file.writeString(kMacrosSection, kMacroCountKey, std::to_string(macroCount));
    file.writeString(kMacrosSection, std::to_string(index), MouseMacroFormat::write(record, keys));
}

void MouseGroupFormat::writeGroup(ini::IniDocument& file, const std::array<MouseMacro, 12>& records,
                                  const GroupFileInfo& info, const keys::MacVkAndText& keys) {
    file.writeString(kMacrosSection, kMacroCountKey, std::to_string(info.macroCount));
    // The count is written as given, but values are written only for keys 0 to count - 1 and never
    // more than kMaxMacros of them.
    for (int j = 0; j < info.macroCount && j < kMaxMacros; ++j)
        file.writeString(kMacrosSection, std::to_string(j),
                         MouseMacroFormat::write(records[j], keys));
}

MacroNotice MouseGroupFormat::notice(Refusal refusal, std::string_view name) {
    const std::string text(name);
    // Several refusals share an entry: a taken rename name, a disallowed group name and a taken
    // import name all give 21, and an empty or disallowed macro name or an empty import name gives
    // 22.
    switch (refusal) {
    case Refusal::ListFileMissing:
        return MacroNotice::fixed("Can't find the file.");
    case Refusal::TooManyGroups:
        return MacroNotice::tipName(24);
    case Refusal::NewGroupNameTaken:
        // The name in single quotes is put before the list text only for a taken new group name or
        // a taken macro name.
        return MacroNotice::tipName(27, "'" + text + "'");
    case Refusal::RenameGroupNameTaken:
        return MacroNotice::tipName(21);
    case Refusal::GroupNameNotAllowed:
        return MacroNotice::tipName(21);
    case Refusal::GroupFileMissing:
        return MacroNotice::fixed("not find File!");
    case Refusal::GroupFileNotWritten:
        return MacroNotice::fixed("Please create new mac_file Fail!");
    case Refusal::TooManyMacros:
        return MacroNotice::tipName(24);
    case Refusal::MacroNameTaken:
        return MacroNotice::tipName(20, "'" + text + "'");
    case Refusal::MacroNameEmpty:
        return MacroNotice::tipName(22);
    case Refusal::MacroNameTooLong:
        return MacroNotice::tipName(23);
    case Refusal::MacroNameNotAllowed:
        return MacroNotice::tipName(22);
    case Refusal::LockedGroup:
        // LockedGroup and NoGroup map to the empty notice, so the mouse shows no text for them.
        return {};
    case Refusal::ImportNameEmpty:
        return MacroNotice::tipName(22);
    case Refusal::ImportNameTaken:
        return MacroNotice::tipName(21);
    case Refusal::ImportFileUnusable:
        return MacroNotice::fixed("not find File!");
    case Refusal::NoGroup:
        return {};
    case Refusal::ResetFolderMissing:
        return MacroNotice::fixed("Can't find the file.");
    }
    // Reached only for a value outside the listed enumerators.
    return {};
}

} // namespace macros
