#include "platform/ini/FileAccess.h"

#include "platform/ini/SafeFiles.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace ini::detail {
namespace {

std::string describe(const std::filesystem::path& file, const std::string& what, int error) {
    return "Cannot save \"" + file.string() + "\": " + what + ": " + std::strerror(error);
}

// The mode a newly created file would get. umask() itself cannot be read without changing it
// for every thread, so the value comes from /proc.
mode_t newFileMode() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("Umask:", 0) == 0)
            return 0666 & ~static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
    }
    return 0644;
}

bool writeAll(int descriptor, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

std::filesystem::path resolvedTarget(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::is_symlink(file, error))
        return file;
    const std::filesystem::path target = std::filesystem::canonical(file, error);
    return error ? file : target;
}

// Writes, flushes and closes the temporary file; returns the failing step or an empty text.
std::string fillTemporary(int descriptor, const std::filesystem::path& target,
                          std::string_view bytes, int& error) {
    struct stat existing {};
    const mode_t mode =
        ::stat(target.c_str(), &existing) == 0 ? existing.st_mode & 07777 : newFileMode();
    std::string failedStep;
    if (::fchmod(descriptor, mode) != 0)
        failedStep = "setting the permissions of the temporary file";
    else if (!writeAll(descriptor, bytes))
        failedStep = "writing the temporary file";
    else if (::fsync(descriptor) != 0)
        failedStep = "flushing the temporary file to disk";
    error = errno;
    if (::close(descriptor) != 0 && failedStep.empty()) {
        error = errno;
        failedStep = "closing the temporary file";
    }
    return failedStep;
}

} // namespace

ReadResult readFileBytes(const std::filesystem::path& file) {
    ReadResult result;
    const int descriptor = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        const bool missing = errno == ENOENT || errno == ENOTDIR;
        result.status = missing ? ReadStatus::Missing : ReadStatus::Failed;
        if (!missing)
            result.error = "Cannot read \"" + file.string() + "\": " + std::strerror(errno);
        return result;
    }
    char buffer[65536];
    for (;;) {
        const ssize_t count = ::read(descriptor, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0) {
            result.status = ReadStatus::Failed;
            result.error = "Cannot read \"" + file.string() + "\": " + std::strerror(errno);
            result.bytes.clear();
            break;
        }
        if (count == 0) {
            result.status = ReadStatus::Read;
            break;
        }
        result.bytes.append(buffer, static_cast<size_t>(count));
    }
    ::close(descriptor);
    return result;
}

WriteResult writeFileAtomically(const std::filesystem::path& file, std::string_view bytes) {
    const std::filesystem::path target = resolvedTarget(file);
    std::filesystem::path folder = target.parent_path();
    if (folder.empty())
        folder = ".";
    // The temporary name is cut where the file's own name nearly fills a folder entry, and
    // stays recognisable for the clean-up after a crash.
    // Held while our temporary file exists, so that the clean-up of another process's start
    // never takes it away.
    FolderLock lock(folder);
    std::string temporaryName = (folder / temporaryPattern(target.filename().string())).string();
    const int descriptor = ::mkostemp(temporaryName.data(), O_CLOEXEC);
    if (descriptor < 0)
        return {
            false,
            describe(file, "cannot create a temporary file in \"" + folder.string() + "\"", errno)};

    int error = 0;
    const std::string failedStep = fillTemporary(descriptor, target, bytes, error);
    if (!failedStep.empty()) {
        ::unlink(temporaryName.c_str());
        return {false, describe(file, failedStep, error)};
    }
    if (::rename(temporaryName.c_str(), target.c_str()) != 0) {
        error = errno;
        ::unlink(temporaryName.c_str());
        return {false, describe(file, "replacing the file", error)};
    }
    // The rename is only durable once the folder entry is on disk too. Some file systems do
    // not support flushing a folder (EINVAL); there is nothing more to do on those.
    const int folderDescriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderDescriptor >= 0) {
        const bool flushed = ::fsync(folderDescriptor) == 0 || errno == EINVAL;
        error = errno;
        ::close(folderDescriptor);
        if (!flushed)
            return {false,
                    describe(file,
                             "the file was replaced but its folder could not be flushed to disk",
                             error)};
    }
    return {};
}

} // namespace ini::detail
