// The file rules under every change: outside files, folder swaps, folder locks across
// processes and temporaries.
#include "platform/ini/SafeFiles.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A per-process scratch folder under the build tree, so concurrent runs do not share files. It is
// wiped on creation in case a crashed run left it behind, and removed again on destruction.
struct Scratch {
    fs::path root = fs::path(TC_BINARY_DIR) / "safe-files-test" / std::to_string(getpid());
    Scratch() {
        fs::remove_all(root);
        fs::create_directories(root);
    }
    ~Scratch() { fs::remove_all(root); }
};

// Binary mode, so the bytes on disk are exactly the given text and the size limits below count
// exactly.
void writeText(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

std::string readText(const fs::path& file) {
    std::ifstream stream(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), {}};
}

TEST(SafeFiles, OutsideFilesAreRegularAndOfTheirSize) {
    Scratch scratch;
    writeText(scratch.root / "small.ini", "[Config]\n");
    // 1024 bytes is accepted and 1025 is refused, so the limit is inclusive.
    writeText(scratch.root / "limit.ini", std::string(1024, 'x'));
    writeText(scratch.root / "over.ini", std::string(1025, 'x'));
    ::mkfifo((scratch.root / "fifo").c_str(), 0600);
    // Following this link reaches a device rather than a regular file, so it is refused like the
    // fifo. link.ini points to a regular file and is read.
    fs::create_symlink("/dev/zero", scratch.root / "zero");
    fs::create_symlink(scratch.root / "small.ini", scratch.root / "link.ini");
    const ini::SizeLimit limit{1024, "a test file"};
    struct Case {
        const char* file;
        bool ok;
        const char* reason;
    };
    for (const Case& c : {Case{"small.ini", true, ""}, Case{"limit.ini", true, ""},
                          Case{"link.ini", true, ""}, Case{"over.ini", false, "too large for a test file"},
                          Case{"fifo", false, "not a regular file"}, Case{"zero", false, "not a regular file"},
                          Case{".", false, "not a regular file"}, Case{"missing", false, "cannot be opened"}}) {
        const ini::OutsideFile read = ini::readOutsideFile(scratch.root / c.file, limit);
        EXPECT_EQ(read.ok, c.ok) << c.file << ": " << read.error;
        if (!c.ok) {
            // A refusal must carry both the reason and the file's name.
            EXPECT_NE(read.error.find(c.reason), std::string::npos) << c.file << ": " << read.error;
            EXPECT_NE(read.error.find(c.file), std::string::npos) << "the refusal names the file";
        }
    }
}

TEST(SafeFiles, TemporaryNamesFitAndAreRecognised) {
    // Lengths around the 255-byte name limit. The pattern must stay within it even when the name
    // alone fills it, which forces the name to be shortened.
    for (size_t length : {1u, 10u, 247u, 248u, 255u}) {
        const std::string pattern = ini::temporaryPattern(std::string(length, 'n'));
        EXPECT_LE(pattern.size(), 255u) << length;
        std::string name = pattern;
        // Fills the last six characters as a random suffix would, then checks that the result is
        // still recognised.
        name.replace(name.size() - 6, 6, "aB3dE9");
        EXPECT_TRUE(ini::isOurTemporary(name)) << name;
    }
    // Ordinary dot files, a name with extra text after the pattern and a name starting with two
    // dots must not be taken for temporaries.
    for (const char* name : {"config.ini", ".config.ini", ".bashrc", ".a.b-c", ".config.ini.part", "..abcdef"})
        EXPECT_FALSE(ini::isOurTemporary(name)) << name;
}

TEST(SafeFiles, AFolderIsReplacedWholeAndAMoveAsideIsUndoneAtTheNextStart) {
    Scratch scratch;
    const fs::path target = scratch.root / "macro";
    fs::create_directories(target);
    writeText(target / "Old.dat", "old");
    const fs::path staging = ini::makeTemporaryFolder(target);
    ASSERT_FALSE(staging.empty());
    writeText(staging / "New.dat", "new");
    ASSERT_TRUE(ini::replaceFolder(target, staging).ok);
    EXPECT_EQ(readText(target / "New.dat"), "new");
    EXPECT_FALSE(fs::exists(target / "Old.dat"));
    EXPECT_FALSE(fs::exists(staging));
    // A process killed between moving the old folder aside and putting the new one in place.
    fs::rename(target, scratch.root / ".macro~old.Qw12Er");
    fs::create_directories(scratch.root / ".macro.Ty34Ui");
    ini::removeStaleTemporaries(scratch.root);
    EXPECT_EQ(readText(target / "New.dat"), "new");
    // One entry left: the restored folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(scratch.root), fs::directory_iterator()), 1);
}

// Another process cannot take the folder while this one holds it, and can once it is let go;
// the same folder reached through a link is the same lock within one process (it nests
// instead of waiting on itself).
TEST(SafeFiles, AFolderLockKeepsOtherProcessesOut) {
    Scratch scratch;
    const fs::path folder = scratch.root / "config";
    fs::create_directories(folder);
    fs::create_directory_symlink(folder, scratch.root / "link");
    int toChild[2];
    int fromChild[2];
    ASSERT_EQ(::pipe(toChild), 0);
    ASSERT_EQ(::pipe(fromChild), 0);
    // The child is forked before the lock is taken, so it shares none of its descriptors.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child asks the kernel directly, without waiting: 'b' busy, 'f' free.
        char locked = 0;
        (void)!::read(toChild[0], &locked, 1);
        const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
        // Busy only when the nonblocking flock fails with EWOULDBLOCK; any other failure reads as
        // free and fails the test.
        const bool heldByParent = ::flock(descriptor, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
        (void)!::write(fromChild[1], heldByParent ? "b" : "f", 1);
        char go = 0;
        (void)!::read(toChild[0], &go, 1);
        // Once the parent has let go, a nonblocking exclusive lock must succeed.
        const bool freeNow = ::flock(descriptor, LOCK_EX | LOCK_NB) == 0;
        (void)!::write(fromChild[1], freeNow ? "f" : "b", 1);
        ::_exit(0);
    }
    // Held on the heap so reset can release it partway through the test.
    auto lock = std::make_unique<ini::FolderLock>(folder);
    { ini::FolderLock again(scratch.root / "link"); }
    (void)!::write(toChild[1], "l", 1);
    char answer = 0;
    // Blocks until the child answers, so the child's check happens only while the parent holds the
    // lock.
    ASSERT_EQ(::read(fromChild[0], &answer, 1), 1);
    EXPECT_EQ(answer, 'b') << "another process took the folder while it was locked";
    // Destroying the lock releases it.
    lock.reset();
    (void)!::write(toChild[1], "x", 1);
    ASSERT_EQ(::read(fromChild[0], &answer, 1), 1);
    EXPECT_EQ(answer, 'f') << "the folder stayed locked after the lock was let go";
    int status = 0;
    ::waitpid(child, &status, 0);
    // The child must have run to its own exit rather than dying.
    EXPECT_TRUE(WIFEXITED(status));
}

} // namespace
