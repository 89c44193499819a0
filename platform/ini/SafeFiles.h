#pragma once

#include "platform/ini/IniFile.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

// The rules every file change of the programs follows, so that a crash, a kill or a second
// copy of a program never loses the user's settings, and a file from outside can never hang a
// program or fill its memory.
//
// - One file: writeFileAtomically (temporary file beside it, flushed, renamed over it).
// - Several files: the new files are written under their own names first (each atomically),
//   the list that names them is switched last, and old files are removed only after that. A
//   crash then leaves the old state or the new one as the program reads it, plus at most some
//   files no list names.
// - A whole folder: replaceFolder builds the new folder beside the old one and swaps the two.
// - Read-change-replace of a shared file holds a FolderLock on its folder, so that the windows,
//   the tools and a second copy of a program never lose one another's changes.
// - Temporary files and folders of ours are named "." + name + "." + six characters;
//   removeStaleTemporaries clears what a killed process left behind.
namespace ini {

// What a file from outside (an import, a file the user names) may be at most, by kind.
struct SizeLimit {
    size_t bytes;
    const char* kind; // for the refusal: "a profile", "a macro group file", ...
};
inline constexpr SizeLimit kProfileFileLimit{256 * 1024, "a profile"};
inline constexpr SizeLimit kSettingsFileLimit{1024 * 1024, "a settings file"};
inline constexpr SizeLimit kGroupFileLimit{1024 * 1024, "a macro group file"};

struct OutsideFile {
    bool ok = false;
    std::string bytes;
    std::string error; // names the file and says why it was refused
};

// Reads a file from outside: only a regular file (a FIFO, device or folder is refused without
// waiting on it), no larger than the limit (checked before reading, and again while reading in
// case the file grows). A symbolic link is followed to what it names.
OutsideFile readOutsideFile(const std::filesystem::path& file, SizeLimit limit);

// Replaces the file with the bytes in one step (see detail::writeFileAtomically).
WriteResult writeFileAtomically(const std::filesystem::path& file, std::string_view bytes);

// Replaces the folder `target` with the complete folder `replacement` (which must lie beside
// it) in one step where the file system can swap two folders, and removes the old contents
// afterwards. Where it cannot, the old folder is first moved aside under a temporary name that
// removeStaleTemporaries moves back if the process dies before the new one is in place.
WriteResult replaceFolder(const std::filesystem::path& target,
                          const std::filesystem::path& replacement);
// A new empty folder beside `target` for replaceFolder, named as our temporaries are; empty
// on failure.
std::filesystem::path makeTemporaryFolder(const std::filesystem::path& target);

// The temporary name for a file or folder (without the random part's actual characters:
// "." + name + ".XXXXXX" for mkstemp), cut so that it fits in a folder entry even when the
// name itself nearly fills one.
std::string temporaryPattern(const std::string& fileName);
bool isOurTemporary(const std::string& fileName);

// Removes the temporary files and folders of ours that a killed process left in `folder`, and
// moves back a folder that was moved aside by replaceFolder and never replaced. Holds the
// folder's lock while it does so, so a live writer's temporary is never taken away.
void removeStaleTemporaries(const std::filesystem::path& folder);

// An advisory lock (flock) on a folder, held from construction to destruction, taken by every
// read-change-replace of a file in that folder. Locks of one process nest: a thread that holds
// a folder's lock may take it again, and other threads of the process wait as other processes
// do. Whoever holds two folder locks takes the outer folder's first.
class FolderLock {
  public:
    explicit FolderLock(const std::filesystem::path& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

  private:
    std::string m_key;
};

} // namespace ini
