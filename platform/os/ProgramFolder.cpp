/*
 * Decides which folder a program works in and, for an installed program, prepares a per-user copy
 * of its read-only data. chooseProgramFolder keeps a writable folder that holds the settings file;
 * otherwise it finds the installed data and calls seedUserFolder on $XDG_DATA_HOME/<name>. Seeding
 * copies ordinary files once, links pictures back to the data, prunes links whose target vanished,
 * and writes the .seeded record last, which lets later starts skip the walk. Files are written
 * under temporary names carrying the process id and then renamed into place.
 */
#include "platform/os/ProgramFolder.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <array>
#include <cstdlib>
#include <fstream>
#include <set>
#include <system_error>
#include <vector>

namespace platform {

namespace fs = std::filesystem;

std::filesystem::path programFolder() {
    std::error_code error;
    // Resolves the running executable even when it was started through a link; when it cannot be
    // read, the working folder stands in, which may itself come back empty on error.
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return std::filesystem::current_path(error);
    return executable.parent_path();
}

const char* packageVersion() { return TC_PACKAGE_VERSION; }

FolderEnvironment FolderEnvironment::current() {
    FolderEnvironment environment;
    environment.executableFolder = programFolder();
    if (const char* value = std::getenv("XDG_DATA_HOME"))
        environment.xdgDataHome = value;
    if (const char* value = std::getenv("HOME"))
        environment.home = value;
    return environment;
}

namespace {

bool isRegularFile(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

bool isWritableFolder(const fs::path& folder) {
    std::error_code error;
    // access(W_OK) checks write permission for this process, which the directory test alone does
    // not.
    return fs::is_directory(folder, error) && ::access(folder.c_str(), W_OK) == 0;
}

// $XDG_DATA_HOME must be absolute to count; otherwise ~/.local/share is the base.
fs::path userDataHome(const FolderEnvironment& environment) {
    if (!environment.xdgDataHome.empty() && fs::path(environment.xdgDataHome).is_absolute())
        return environment.xdgDataHome;
    if (!environment.home.empty())
        return fs::path(environment.home) / ".local" / "share";
    return {};
}

// Pictures are never written by the programs, so the user folder links to the read-only copy
// instead of holding a second one of each.
bool isPicture(const fs::path& path) {
    static constexpr std::array<std::string_view, 5> kExtensions{".png", ".jpg", ".jpeg", ".bmp",
                                                                  ".gif"};
    std::string extension = path.extension().string();
    // Lower-cased first, so Logo.PNG counts as a picture.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return std::find(kExtensions.begin(), kExtensions.end(), extension) != kExtensions.end();
}

// The program and its tool may seed the same folder at the same moment (both started at
// login, say); each writes its temporary files under its own name.
std::string uniqueSuffix(const char* kind) { return kind + std::to_string(::getpid()); }

struct SeedRecord {
    std::string version;
    fs::path data;
    std::set<std::string> files;
};

// Reads the "version", "data" and "file" lines; a missing file gives an empty record, which
// matches no version and so forces a walk. headerOnly stops once both header values are seen, so
// the usual start reads only the first lines.
SeedRecord readRecord(const fs::path& file, bool headerOnly) {
    SeedRecord record;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("version ", 0) == 0)
            record.version = line.substr(8);
        else if (line.rfind("data ", 0) == 0)
            record.data = line.substr(5);
        else if (line.rfind("file ", 0) == 0)
            record.files.insert(line.substr(5));
        if (headerOnly && !record.version.empty() && !record.data.empty())
            break;
    }
    return record;
}

bool writeRecord(const fs::path& file, const SeedRecord& record, std::string& error) {
    // .seeded becomes .seeded.new1234 for process 1234, so two processes never share a temporary
    // file.
    const fs::path temporary = file.parent_path() / (file.filename().string() + uniqueSuffix(".new"));
    {
        std::ofstream out(temporary, std::ios::trunc);
        out << "version " << record.version << "\n" << "data " << record.data.string() << "\n";
        for (const auto& name : record.files)
            out << "file " << name << "\n";
        out.flush();
        if (!out) {
            error = "cannot write " + temporary.string();
            return false;
        }
    }
    std::error_code code;
    fs::rename(temporary, file, code);
    if (code) {
        error = "cannot write " + file.string() + ": " + code.message();
        return false;
    }
    return true;
}

// Copies through a temporary name, so a start cut off half way never leaves half a file
// that a later start would take for the user's own. Of two starts copying the same file at
// once, the later rename wins with the same contents.
bool copyNew(const fs::path& source, const fs::path& target, std::string& error) {
    const fs::path temporary = target.parent_path() / (target.filename().string() + uniqueSuffix(".seeding"));
    std::error_code code;
    fs::copy_file(source, temporary, fs::copy_options::overwrite_existing, code);
    if (!code) {
        // The data is read-only in the installed tree; the user's copy must be writable.
        fs::permissions(temporary, fs::perms::owner_read | fs::perms::owner_write,
                        fs::perm_options::add, code);
    }
    if (!code)
        fs::rename(temporary, target, code);
    // Any failed step removes the temporary copy; the target itself is only ever made by the
    // rename.
    if (code) {
        fs::remove(temporary, code);
        error = "cannot copy " + source.string() + " to " + target.string();
        return false;
    }
    return true;
}

bool linkPicture(const fs::path& source, const fs::path& target, int& added, std::string& error) {
    std::error_code code;
    const auto status = fs::symlink_status(target, code);
    // A link already pointing at this picture is kept; one pointing elsewhere, such as an older
    // data folder, is replaced.
    if (fs::is_symlink(status)) {
        if (fs::read_symlink(target, code) == source)
            return true;
        fs::remove(target, code);
    } else if (fs::exists(status)) {
        return true; // the user's own picture in its place stays
    }
    fs::create_symlink(source, target, code);
    // Another start seeding at the same moment may have made the same link first.
    if (code == std::errc::file_exists && fs::read_symlink(target, code) == source)
        return true;
    if (code) {
        error = "cannot link " + target.string() + ": " + code.message();
        return false;
    }
    ++added;
    return true;
}

// Links into the data folder whose picture a newer version no longer has.
void removeStaleLinks(const fs::path& dataFolder, const fs::path& userFolder) {
    std::error_code code;
    // Links are collected first and removed after the walk, so removal does not disturb the
    // directory iteration.
    std::vector<fs::path> stale;
    for (fs::recursive_directory_iterator it(userFolder, code), end; !code && it != end;
         it.increment(code)) {
        if (!it->is_symlink(code))
            continue;
        const fs::path target = fs::read_symlink(it->path(), code);
        const std::string targetText = target.string();
        // The trailing slash keeps /usr/share/tessel from matching a link into /usr/share/tessel2.
        const std::string dataText = dataFolder.string() + "/";
        // Only dangling links into this data folder go; links pointing anywhere else stay.
        if (!code && targetText.rfind(dataText, 0) == 0 && !fs::exists(target, code))
            stale.push_back(it->path());
    }
    for (const auto& link : stale)
        fs::remove(link, code);
}

} // namespace

SeedResult seedUserFolder(const fs::path& dataFolder, const fs::path& userFolder,
                          const std::string& version) {
    SeedResult result;
    const fs::path recordFile = userFolder / kSeedRecordName;
    const SeedRecord header = readRecord(recordFile, /*headerOnly=*/true);
    // Same version and same data folder: the folder is up to date and nothing is walked.
    if (header.version == version && header.data == dataFolder)
        return result;

    result.walked = true;
    std::error_code code;
    fs::create_directories(userFolder, code);
    if (code) {
        result.ok = false;
        result.error = "cannot create " + userFolder.string() + ": " + code.message();
        return result;
    }
    // The full list from earlier seeds is needed to tell a file the user deleted from one never
    // seeded.
    SeedRecord record = readRecord(recordFile, /*headerOnly=*/false);
    record.version = version;
    record.data = dataFolder;

    for (fs::recursive_directory_iterator it(dataFolder, code), end; it != end; it.increment(code)) {
        if (code)
            break;
        const fs::path relative = it->path().lexically_relative(dataFolder);
        const fs::path target = userFolder / relative;
        if (it->is_symlink(code))
            continue; // only what the package itself holds is seeded
        if (it->is_directory(code)) {
            fs::create_directories(target, code);
            if (code) {
                result.error = "cannot create " + target.string() + ": " + code.message();
                break;
            }
            continue;
        }
        if (!it->is_regular_file(code))
            continue;
        // Pictures skip the record check: whenever a walk runs and the place is empty, the link is
        // made again.
        if (isPicture(relative)) {
            if (!linkPicture(it->path(), target, result.filesAdded, result.error))
                break;
            continue;
        }
        const std::string name = relative.generic_string();
        const bool seededBefore = record.files.count(name) != 0;
        std::error_code existsError;
        // symlink_status makes a dangling link count as present, so it is left alone rather than
        // overwritten.
        if (!seededBefore && !fs::exists(fs::symlink_status(target, existsError))) {
            if (!copyNew(it->path(), target, result.error))
                break;
            ++result.filesAdded;
        }
        // Recorded whether copied or already there, so a file the user deletes later is never
        // copied back.
        record.files.insert(name);
    }
    if (code && result.error.empty())
        result.error = "cannot read " + dataFolder.string() + ": " + code.message();
    // On any error the record is not rewritten, so the next start walks again and seeds what is
    // missing.
    if (!result.error.empty()) {
        result.ok = false;
        return result;
    }
    removeStaleLinks(dataFolder, userFolder);
    if (!writeRecord(recordFile, record, result.error))
        result.ok = false;
    return result;
}

FolderChoice chooseProgramFolder(const ProgramIdentity& program, const fs::path& requested,
                                 const FolderEnvironment& environment) {
    FolderChoice choice;
    const fs::path executableFolder =
        environment.executableFolder.empty() ? programFolder() : environment.executableFolder;
    // A given --dir replaces the executable's folder; /usr/bin/tessel with no --dir gives the
    // candidate /usr/bin.
    const fs::path candidate = requested.empty() ? executableFolder : requested;
    choice.folder = candidate;
    const bool holdsSettings = isRegularFile(candidate / program.settingsFile);
    if (holdsSettings && isWritableFolder(candidate)) {
        choice.kind = FolderChoice::Kind::OwnFolder;
        return choice;
    }

    fs::path data;
    if (holdsSettings) {
        data = candidate;
    } else if (requested.empty()) {
        const fs::path shared = executableFolder.parent_path() / "share" / program.name;
        if (isRegularFile(shared / program.settingsFile))
            data = shared;
    }
    // No data found: the kind stays AsGiven and the folder stays the candidate, with no error.
    if (data.empty())
        return choice;

    choice.kind = FolderChoice::Kind::UserFolder;
    // weakly_canonical gives the data folder one spelling, so the path stored in .seeded compares
    // equal on the next start instead of causing another walk.
    choice.dataFolder = fs::weakly_canonical(data);
    const fs::path base = userDataHome(environment);
    if (base.empty()) {
        choice.error = "neither XDG_DATA_HOME nor HOME is set: no folder for the settings";
        // Without a base the folder stays at the candidate; callers see the error.
        return choice;
    }
    // HOME=/home/u with no XDG_DATA_HOME gives /home/u/.local/share/tessel.
    choice.folder = base / program.name;
    const SeedResult seeded = seedUserFolder(choice.dataFolder, choice.folder, program.version);
    if (!seeded.ok)
        choice.error = seeded.error;
    return choice;
}

bool resolveProgramFolder(const ProgramIdentity& program, fs::path& folder, std::string& error) {
    // Uses the process's own environment through the default argument.
    const FolderChoice choice = chooseProgramFolder(program, folder);
    folder = choice.folder;
    error = choice.error;
    return choice.error.empty();
}

} // namespace platform
