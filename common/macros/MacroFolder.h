#pragma once

#include <filesystem>
#include <string_view>

namespace macros {

// File work of the macro folder. Nothing here follows a symbolic link out of a folder, and a
// name can only ever give a file directly inside the folder.
class MacroFolder {
  public:
    // The folder's file for a group name (name + ".dat"), or an empty path when the name
    // could reach outside the folder.
    static std::filesystem::path groupFile(const std::filesystem::path& folder,
                                           std::string_view name);

    // Copies one regular file (links to one count), replacing the target. False when the
    // source is no regular file or the copy fails.
    static bool copyRegularFile(const std::filesystem::path& from, const std::filesystem::path& to);

    // Deletes the folder with everything in it: sub-folders first, each entry made writable
    // before it goes; a symbolic link is removed itself, never what it points to.
    static bool removeTree(const std::filesystem::path& folder);

    // Copies the regular files and sub-folders of from into to, recursively; links, devices
    // and other special files are left out.
    static bool copyTree(const std::filesystem::path& from, const std::filesystem::path& to);
};

} // namespace macros
