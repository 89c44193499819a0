#pragma once

namespace macros {

// What reading a group file tells besides its records.
struct GroupFileInfo {
    int macroCount = 0;  // 0-12 (larger counts in a file are cut to 12)
    bool locked = false; // a locked keyboard group (MacMd5)
    int version = 0;     // DAT_VER as read (keyboard)
};

// Why an operation of the group and macro table was refused; each program turns it into its
// own language text.
enum class Refusal {
    ListFileMissing,
    TooManyGroups,
    NewGroupNameTaken,
    RenameGroupNameTaken,
    GroupNameNotAllowed, // separators, "..", control characters, or too long to be read back
    GroupFileMissing,
    GroupFileNotWritten,
    TooManyMacros,
    MacroNameTaken,
    MacroNameEmpty,
    MacroNameTooLong,
    MacroNameNotAllowed,
    LockedGroup,
    ImportNameEmpty,
    ImportNameTaken,
    ImportFileUnusable,
    NoGroup,
    ResetFolderMissing,
};

} // namespace macros
