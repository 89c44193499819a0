/*
 * Reads and writes a keyboard group file through an IniDocument, and hands each macro's value to
 * KbMacroFormat to decode or encode. The DAT_VER read from the file decides whether values are
 * parsed with the six extra header bytes. For that reason, writing one macro first brings every
 * other value to the current layout. The lock is a key whose value is its own name. Refusals from
 * group and macro operations become fixed or TipText notices here.
 */
#include "common/macros/KbGroupFormat.h"

#include "common/macros/GroupFileCommon.h"
#include "common/macros/KbMacroFormat.h"

#include <optional>

namespace macros {

namespace {

constexpr const char* kInitSection = "Init";
constexpr const char* kVersionKey = "DAT_VER";
constexpr const char* kLockKey = "MacMd5";

int readVersion(const ini::IniDocument& file) {
    return static_cast<int>(file.readInt(kInitSection, kVersionKey, 2));
}

// A file of an older version keeps the six extra header bytes out of its values. Before one
// macro of it is written in the current layout (and the file marked as the current version),
// every other value of the file gets the six header tokens (as zeros), so that it reads back
// as it was stored. Nothing else of a value changes.
void upgradeOtherValues(ini::IniDocument& file, int index, int macroCount) {
    // Each byte is three characters of byte text, so this is the end of the 75 header bytes an
    // older value holds: 60 name bytes, the mode, six two-byte counters and two LED counts.
    constexpr size_t kOlderHeaderChars = 3 * 75;
    for (int j = 0; j < macroCount && j < KbGroupFormat::kMaxMacros; ++j) {
        // The macro at index is about to be replaced by a value in the current layout, so it is
        // left alone.
        if (j == index)
            continue;
        const std::string key = std::to_string(j);
        const std::optional<std::string> value = file.find(kMacrosSection, key);
        // A missing or shorter value has no full header to extend and is kept as it is.
        if (!value || value->size() < kOlderHeaderChars)
            continue;
        std::string upgraded = *value;
        upgraded.insert(kOlderHeaderChars, std::string(3 * 6, '0'));
        file.writeString(kMacrosSection, key, upgraded);
    }
}

} // namespace

GroupFileInfo KbGroupFormat::readGroup(const ini::IniDocument& file,
                                       std::array<KbMacro, 12>& records,
                                       const keys::MacVkAndText& keys) {
    GroupFileInfo info;
    info.version = readVersion(file);
    // Locked only when MacMd5 holds exactly the text MacMd5; any other value or a missing key
    // reads as unlocked.
    info.locked = file.readString(kInitSection, kLockKey, "", 19) == kLockKey;
    info.macroCount = readMacroCount(file);
    // Records from the count up keep what they held before the call.
    for (int j = 0; j < info.macroCount; ++j) {
        const std::string value =
            file.readString(kMacrosSection, std::to_string(j), "", KbMacroFormat::kReadChars);
        KbMacroFormat::read(value, info.version, records[j], keys);
    }
    return info;
}

bool KbGroupFormat::readMacro(const ini::IniDocument& file, int index, KbMacro& record,
                              const keys::MacVkAndText& keys) {
    // An out-of-range index leaves record unchanged and returns false; an index in range but past
    // the stored count is still read.
    if (index < 0 || index >= kMaxMacros)
        return false;
    const std::string value =
        file.readString(kMacrosSection, std::to_string(index), "", KbMacroFormat::kReadChars);
    KbMacroFormat::read(value, readVersion(file), record, keys);
    return true;
}

std::vector<std::string> KbGroupFormat::readNames(const ini::IniDocument& file) {
    int raw = 0;
    const int count = readMacroCount(file, &raw);
    std::vector<std::string> names;
    // A raw count outside 1 to 12 gives no names at all, not a cut list.
    if (raw < 1 || raw > kMaxMacros)
        return names;
    for (int j = 0; j < count; ++j)
        names.push_back(KbMacroFormat::readName(file.readString(
            kMacrosSection, std::to_string(j), "", 3 * KbMacroFormat::kNameTokens)));
    return names;
}

void KbGroupFormat::writeMacro(ini::IniDocument& file, int index, int macroCount,
                               const KbMacro& record, const keys::MacVkAndText& keys) {
    // The upgrade must come before DAT_VER is rewritten: once the file names the current version,
    // the other values would be read as having extra header bytes they lack.
    if (readVersion(file) != KbMacroFormat::kCurrentVersion)
        upgradeOtherValues(file, index, macroCount);
    file.writeString(kInitSection, kVersionKey, std::to_string(KbMacroFormat::kCurrentVersion));
    file.writeString(kMacrosSection, kMacroCountKey, std::to_string(macroCount));
    file.writeString(kMacrosSection, std::to_string(index), KbMacroFormat::write(record, keys));
}

void KbGroupFormat::writeGroup(ini::IniDocument& file, const std::array<KbMacro, 12>& records,
                               const GroupFileInfo& info, const keys::MacVkAndText& keys) {
    // Every value this call writes is in the current layout, so the version is set without
    // upgrading anything.
    file.writeString(kInitSection, kVersionKey, std::to_string(KbMacroFormat::kCurrentVersion));
    // A group that is not locked must not take over the lock of a file it is written over.
    if (info.locked)
        file.writeString(kInitSection, kLockKey, kLockKey);
    else if (file.find(kInitSection, kLockKey))
        file.deleteKey(kInitSection, kLockKey);
    file.writeString(kMacrosSection, kMacroCountKey, std::to_string(info.macroCount));
    // At most 12 values are written even when info.macroCount is larger.
    for (int j = 0; j < info.macroCount && j < kMaxMacros; ++j)
        file.writeString(kMacrosSection, std::to_string(j), KbMacroFormat::write(records[j], keys));
}

MacroNotice KbGroupFormat::notice(Refusal refusal, std::string_view name) {
    const std::string text(name);
    // Several refusals share a TipText entry. Name is used only for a new group name that is taken
    // or not allowed (in single quotes) and for a macro name that is taken (followed by a space).
    switch (refusal) {
    case Refusal::ListFileMissing:
        return MacroNotice::fixed("Can't find the file.");
    case Refusal::TooManyGroups:
        return MacroNotice::tipText(81);
    case Refusal::NewGroupNameTaken:
        return MacroNotice::tipText(58, "'" + text + "'");
    case Refusal::RenameGroupNameTaken:
        return MacroNotice::tipText(58);
    case Refusal::GroupNameNotAllowed:
        return MacroNotice::tipText(58, "'" + text + "'");
    case Refusal::GroupFileMissing:
        return MacroNotice::tipText(56);
    case Refusal::GroupFileNotWritten:
        return MacroNotice::tipText(80);
    case Refusal::TooManyMacros:
        return MacroNotice::tipText(81);
    case Refusal::MacroNameTaken:
        return MacroNotice::tipText(58, text + " ");
    case Refusal::MacroNameEmpty:
        return MacroNotice::tipText(59);
    case Refusal::MacroNameTooLong:
        return MacroNotice::tipText(81);
    case Refusal::MacroNameNotAllowed:
        return MacroNotice::tipText(59);
    case Refusal::LockedGroup:
        return MacroNotice::tipText(83);
    case Refusal::ImportNameEmpty:
        return MacroNotice::tipText(79);
    case Refusal::ImportNameTaken:
        return MacroNotice::tipText(59);
    case Refusal::ImportFileUnusable:
        return MacroNotice::tipText(56);
    case Refusal::NoGroup:
        return MacroNotice::tipText(79);
    case Refusal::ResetFolderMissing:
        return MacroNotice::fixed("Can't find the file.");
    }
    // Reached only for a value outside the enumerators, giving an empty notice.
    return {};
}

} // namespace macros
