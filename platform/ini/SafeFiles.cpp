#include "platform/ini/SafeFiles.h"

#include "platform/ini/FileAccess.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <memory>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace ini {
namespace {

constexpr size_t kRandomPart = 6;
constexpr size_t kMaxEntryName = NAME_MAX;
constexpr const char* kAsideMark = "~old";

std::string refusal(const fs::path& file, const std::string& why) {
    return "\"" + file.string() + "\" " + why;
}

// Process-wide state of the folder locks: per folder, a mutex that orders the process's own
// threads, the descriptor that holds the flock and how deep the holding thread has nested it.
// Entries stay for the life of the process (a program uses a handful of folders).
struct FolderEntry {
    std::recursive_mutex mutex;
    int descriptor = -1;
    int depth = 0;
};

struct LockTable {
    std::mutex mutex;
    std::map<std::string, std::unique_ptr<FolderEntry>> folders;
};

LockTable& lockTable() {
    static LockTable table;
    return table;
}

bool randomPart(std::string_view text) {
    if (text.size() != kRandomPart)
        return false;
    for (char c : text)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            return false;
    return true;
}

} // namespace

OutsideFile readOutsideFile(const fs::path& file, SizeLimit limit) {
    OutsideFile result;
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer forever.
    const int descriptor = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (descriptor < 0) {
        result.error = refusal(file, std::string("cannot be opened: ") + std::strerror(errno));
        return result;
    }
    struct stat info {};
    if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(descriptor);
        result.error = refusal(file, "is not a regular file");
        return result;
    }
    const std::string tooLarge = refusal(file, std::string("is too large for ") + limit.kind +
                                                   " (at most " +
                                                   std::to_string(limit.bytes / 1024) + " KB)");
    if (static_cast<unsigned long long>(info.st_size) > limit.bytes) {
        ::close(descriptor);
        result.error = tooLarge;
        return result;
    }
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t count = ::read(descriptor, buffer, sizeof buffer);
        if (count < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (count < 0) {
            result.error = refusal(file, std::string("cannot be read: ") + std::strerror(errno));
            ::close(descriptor);
            return result;
        }
        if (count == 0)
            break;
        bytes.append(buffer, static_cast<size_t>(count));
        if (bytes.size() > limit.bytes) {
            ::close(descriptor);
            result.error = tooLarge;
            return result;
        }
    }
    ::close(descriptor);
    result.ok = true;
    result.bytes = std::move(bytes);
    return result;
}

WriteResult writeFileAtomically(const fs::path& file, std::string_view bytes) {
    return detail::writeFileAtomically(file, bytes);
}

std::string temporaryPattern(const std::string& fileName) {
    const size_t room = kMaxEntryName - 2 - kRandomPart; // the leading dot and ".XXXXXX"
    std::string name = fileName.substr(0, room);
    return "." + name + "." + std::string(kRandomPart, 'X');
}

bool isOurTemporary(const std::string& fileName) {
    if (fileName.size() < 3 + kRandomPart || fileName[0] != '.')
        return false;
    const size_t dot = fileName.size() - kRandomPart - 1;
    return fileName[dot] == '.' && dot > 1 && randomPart(std::string_view(fileName).substr(dot + 1));
}

fs::path makeTemporaryFolder(const fs::path& target) {
    std::string pattern = (target.parent_path() / temporaryPattern(target.filename().string())).string();
    if (!::mkdtemp(pattern.data()))
        return {};
    return pattern;
}

namespace {

bool flushFolder(const fs::path& folder) {
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    const bool flushed = ::fsync(descriptor) == 0 || errno == EINVAL;
    ::close(descriptor);
    return flushed;
}

// Every file below the folder flushed to disk, so that the swap never shows a folder whose
// files are still only in memory.
void flushTree(const fs::path& folder) {
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        const int descriptor = ::open(it->path().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (descriptor >= 0) {
            ::fsync(descriptor);
            ::close(descriptor);
        }
    }
    flushFolder(folder);
}

} // namespace

WriteResult replaceFolder(const fs::path& target, const fs::path& replacement) {
    flushTree(replacement);
    const fs::path parent = target.parent_path();
    std::error_code error;
    if (::renameat2(AT_FDCWD, replacement.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0) {
        flushFolder(parent);
        fs::remove_all(replacement, error); // now the old contents
        return {};
    }
    if (errno != EINVAL && errno != ENOSYS && errno != ENOENT)
        return {false, "Cannot replace \"" + target.string() + "\": " + std::strerror(errno)};
    // No swap on this file system (or no old folder): move the old one aside first.
    fs::path aside;
    if (fs::exists(target, error)) {
        std::string pattern =
            (parent / temporaryPattern(target.filename().string() + kAsideMark)).string();
        const int descriptor = ::mkstemp(pattern.data());
        if (descriptor < 0)
            return {false, "Cannot replace \"" + target.string() + "\": " + std::strerror(errno)};
        ::close(descriptor);
        ::unlink(pattern.c_str());
        aside = pattern;
        if (::rename(target.c_str(), aside.c_str()) != 0)
            return {false, "Cannot replace \"" + target.string() + "\": " + std::strerror(errno)};
    }
    if (::rename(replacement.c_str(), target.c_str()) != 0) {
        const int failure = errno;
        if (!aside.empty())
            ::rename(aside.c_str(), target.c_str());
        return {false, "Cannot replace \"" + target.string() + "\": " + std::strerror(failure)};
    }
    flushFolder(parent);
    if (!aside.empty())
        fs::remove_all(aside, error);
    return {};
}

void removeStaleTemporaries(const fs::path& folder) {
    std::error_code error;
    if (!fs::is_directory(folder, error))
        return;
    FolderLock lock(folder);
    std::vector<fs::path> found;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (isOurTemporary(it->path().filename().string()))
            found.push_back(it->path());
    for (const fs::path& path : found) {
        const std::string name = path.filename().string();
        const std::string base = name.substr(1, name.size() - kRandomPart - 2);
        const std::string mark = kAsideMark;
        std::error_code ignored;
        // A folder moved aside whose replacement never arrived goes back in its place.
        if (base.size() > mark.size() && base.ends_with(mark)) {
            const fs::path original = folder / base.substr(0, base.size() - mark.size());
            if (!fs::exists(original, ignored) && fs::is_directory(fs::symlink_status(path, ignored))) {
                fs::rename(path, original, ignored);
                continue;
            }
        }
        const fs::file_status status = fs::symlink_status(path, ignored);
        if (fs::is_regular_file(status) || fs::is_directory(status))
            fs::remove_all(path, ignored);
    }
}

namespace {

FolderEntry& folderEntry(const std::string& key) {
    LockTable& table = lockTable();
    std::lock_guard lock(table.mutex);
    std::unique_ptr<FolderEntry>& entry = table.folders[key];
    if (!entry)
        entry = std::make_unique<FolderEntry>();
    return *entry;
}

} // namespace

FolderLock::FolderLock(const fs::path& folder) {
    std::error_code error;
    const fs::path absolute = fs::absolute(folder, error);
    const std::string path = (error ? folder : absolute).lexically_normal().string();
    // One folder reached by two paths (a link on the way) is one entry: a second flock of the
    // same folder through another descriptor would wait on this process itself.
    struct stat info {};
    m_key = ::stat(path.c_str(), &info) == 0
                ? std::to_string(info.st_dev) + ":" + std::to_string(info.st_ino)
                : path;
    FolderEntry& entry = folderEntry(m_key);
    entry.mutex.lock();
    if (entry.depth++ > 0)
        return;
    entry.descriptor = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Without the folder (it is being created) there is nothing to share yet; the process's
    // own lock still orders its threads.
    if (entry.descriptor >= 0) {
        while (::flock(entry.descriptor, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
}

FolderLock::~FolderLock() {
    FolderEntry& entry = folderEntry(m_key);
    if (--entry.depth == 0 && entry.descriptor >= 0) {
        ::close(entry.descriptor); // closing the only descriptor releases the flock
        entry.descriptor = -1;
    }
    entry.mutex.unlock();
}

} // namespace ini
