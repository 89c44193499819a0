/*
 * Provides path and tree helpers for the macro folder. They use the std::filesystem overloads that
 * take an error_code, so failures come back as false results instead of exceptions. groupFile
 * admits only names that pass isSafeName, and removeTree and copyTree read entries with
 * symlink_status so that links are treated as links.
 */
#include "common/macros/MacroFolder.h"

#include "common/macros/MacroName.h"

#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace macros {

fs::path MacroFolder::groupFile(const fs::path& folder, std::string_view name) {
    if (!isSafeName(name) || folder.empty())
        return {};
    return folder / (std::string(name) + ".dat");
}

bool MacroFolder::copyRegularFile(const fs::path& from, const fs::path& to) {
    std::error_code error;
    if (!fs::is_regular_file(from, error))
        return false;
    // copy_file reports an error when both paths name the same file, so that case counts as
    // already done.
    if (fs::exists(to, error) && fs::equivalent(from, to, error))
        return true;
    return fs::copy_file(from, to, fs::copy_options::overwrite_existing, error) && !error;
}

bool MacroFolder::removeTree(const fs::path& folder) {
    std::error_code error;
    const fs::file_status status = fs::symlink_status(folder, error);
    if (!fs::exists(status))
        return true;
    if (fs::is_directory(status)) {
        // Owner permissions are added first so that the folder can be listed and its entries
        // removed.
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, error);
        std::vector<fs::path> entries;
        for (fs::directory_iterator it(folder, error), end; !error && it != end;
             it.increment(error))
            entries.push_back(it->path());
        for (const fs::path& entry : entries)
            removeTree(entry);
    } else if (!fs::is_symlink(status)) {
        fs::permissions(folder, fs::perms::owner_write, fs::perm_options::add, error);
    }
    // Earlier errors are cleared so the result reflects only the final remove, which fails if any
    // entry could not be deleted.
    error.clear();
    fs::remove(folder, error);
    return !error;
}

bool MacroFolder::copyTree(const fs::path& from, const fs::path& to) {
    std::error_code error;
    bool ok = true;
    for (fs::directory_iterator it(from, error), end; !error && it != end; it.increment(error)) {
        const fs::file_status status = it->symlink_status();
        const fs::path target = to / it->path().filename();
        if (fs::is_regular_file(status)) {
            std::error_code copyError;
            ok = fs::copy_file(it->path(), target, fs::copy_options::overwrite_existing,
                               copyError) &&
                 ok;
        } else if (fs::is_directory(status)) {
            std::error_code dirError;
            fs::create_directory(target, dirError);
            // A sub-folder fails if it cannot be created or anything under it fails. ok is
            // combined after the copy, so later entries are still copied.
            ok = !dirError && copyTree(it->path(), target) && ok;
        }
    }
    return ok && !error;
}

} // namespace macros
