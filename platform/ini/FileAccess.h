#pragma once

#include "platform/ini/IniFile.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace ini::detail {

enum class ReadStatus { Read, Missing, Failed };

struct ReadResult {
    ReadStatus status = ReadStatus::Missing;
    std::string bytes;
    std::string error; // set when status is Failed
};

// Reads the whole file. A file that does not exist (or whose folder does not) is Missing;
// anything else that stops the read (no permission, a folder in its place, an I/O error) is
// Failed, so that a later write never replaces a file that could not be read.
ReadResult readFileBytes(const std::filesystem::path& file);

// Replaces the file with the bytes in one step: a temporary file beside it is written and
// flushed to disk, then renamed over the file, then the folder is flushed. A crash at any
// moment leaves either the old or the new file. The file keeps its permission bits; a new one
// gets the usual ones for the process's umask. A symbolic link is followed, so the file it
// points to is replaced and the link stays.
WriteResult writeFileAtomically(const std::filesystem::path& file, std::string_view bytes);

} // namespace ini::detail
