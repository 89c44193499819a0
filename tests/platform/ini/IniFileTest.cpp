/*
 * Exercises the file-level INI reads and writes on real files, each test in a fresh temporary
 * folder. Files written by other programs, in UTF-16 of either byte order or in UTF-8 with or
 * without a mark, keep every byte except the changed key. A missing file reads as defaults and is
 * created as UTF-8. Failed writes return the path and the system's reason and leave what was
 * there. A save through a symbolic link keeps the link and the target's permissions, and leaves no
 * temporary file.
 */
#include "platform/ini/IniFile.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string readBytes(const fs::path& file) {
    std::ifstream stream(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(stream), {});
}

void writeBytes(const fs::path& file, std::string_view bytes) {
    std::ofstream stream(file, std::ios::binary);
    stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The bytes another program would have written: a byte order mark, then each UTF-16 unit.
std::string utf16Bytes(std::u16string_view text, bool littleEndian) {
    // After the mark, each unit is split into its low and high byte and emitted in the chosen
    // order, so u'A' (0x0041) gives 41 00 little endian and 00 41 big endian. A character outside
    // the first plane is already two units in the u16string.
    std::string bytes = littleEndian ? "\xFF\xFE" : "\xFE\xFF";
    for (const char16_t unit : text) {
        const char low = static_cast<char>(unit & 0xFF);
        const char high = static_cast<char>(unit >> 8);
        bytes += littleEndian ? low : high;
        bytes += littleEndian ? high : low;
    }
    return bytes;
}

class IniFileTest : public testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp replaces the trailing XXXXXX in place and creates the folder, so it needs a
        // writable buffer rather than the path itself.
        std::string name = (fs::temp_directory_path() / "ini-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(name.data()), nullptr);
        m_folder = name;
    }
    void TearDown() override {
        std::error_code ignored;
        // Owner rights are added back first, because ReadOnlyFolder takes write permission from
        // the folder and remove_all could not delete its entries otherwise. The error_code
        // overloads keep teardown from throwing.
        fs::permissions(m_folder, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(m_folder, ignored);
    }
    std::vector<std::string> folderEntries() const {
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(m_folder))
            names.push_back(entry.path().filename().string());
        // Sorted so that comparisons do not depend on the order of directory iteration.
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path m_folder;
};

// A file saved by another program in UTF-16: one key changes, every other unit stays, including
// the CRLF line ends, the characters outside the first plane and a stray surrogate that some
// editors leave behind.
TEST_F(IniFileTest, Utf16FilesKeepTheirBytes) {
    const std::u16string before = u"; written elsewhere\r\n[Init]\r\nCurConfig=2\r\n"
                                  u"ConfigName1=\u00DCbung \U0001D11E\r\nOdd=a\xD800z\r\n";
    const std::u16string after =
        u"; written elsewhere\r\n[Init]\r\nCurConfig=5\r\n"
        u"ConfigName1=\u00DCbung \U0001D11E\r\nOdd=a\xD800z\r\nNew=\u20AC\r\n";
    // Both byte orders use the same path; writeBytes overwrites the file left by the previous
    // round.
    for (const bool littleEndian : {true, false}) {
        const fs::path file = m_folder / "config.ini";
        writeBytes(file, utf16Bytes(before, littleEndian));

        const ini::IniDocument document = ini::IniDocument::load(file);
        EXPECT_TRUE(document.exists());
        EXPECT_EQ(document.encoding(),
                  littleEndian ? ini::Encoding::Utf16Le : ini::Encoding::Utf16Be);
        // The section and key are found regardless of case, and the value comes back as UTF-8
        // whatever encoding the file uses.
        EXPECT_EQ(document.readString("INIT", "configname1", "", 19), "\xC3\x9C"
                                                                      "bung \xF0\x9D\x84\x9E");
        // The lone surrogate reads as the replacement character, yet the writes below must still
        // leave its original unit in the file.
        EXPECT_EQ(document.readString("Init", "Odd", "", 19), "a\xEF\xBF\xBDz");

        // Each call loads and saves the file on its own: the first replaces an existing value in
        // place, and the second appends a key at the end of the Init section, which is also the
        // end of the file.
        EXPECT_TRUE(ini::writeString(file, "Init", "CurConfig", "5").ok);
        EXPECT_TRUE(ini::writeString(file, "Init", "New", "\xE2\x82\xAC").ok);
        EXPECT_EQ(readBytes(file), utf16Bytes(after, littleEndian)) << littleEndian;
    }
}

TEST_F(IniFileTest, Utf8FilesKeepTheirBytes) {
    struct Case {
        const char* name;
        std::string before;
        std::string after;
    };
    const Case cases[] = {
        {"with byte order mark", "\xEF\xBB\xBF[A]\r\nx=1\r\n", "\xEF\xBB\xBF[A]\r\nx=2\r\n"},
        {"without byte order mark", "[A]\nx=1\n", "[A]\nx=2\n"},
        // Bytes of another code page are not UTF-8 but survive a write of another key.
        {"other code page", "[A]\r\nname=caf\xE9\r\nx=1\r\n", "[A]\r\nname=caf\xE9\r\nx=2\r\n"},
    };
    for (const Case& c : cases) {
        const fs::path file = m_folder / "a.ini";
        writeBytes(file, c.before);
        // Failure is reported through WriteResult rather than by throwing, and its error text is
        // shown next to the case name.
        const ini::WriteResult result = ini::writeString(file, "A", "x", "2");
        EXPECT_TRUE(result.ok) << c.name << ": " << result.error;
        EXPECT_EQ(readBytes(file), c.after) << c.name;
    }
}

TEST_F(IniFileTest, MissingFileReadsDefaultsAndIsCreatedAsUtf8) {
    const fs::path file = m_folder / "config.ini";
    const ini::IniDocument missing = ini::IniDocument::load(file);
    EXPECT_FALSE(missing.exists());
    EXPECT_TRUE(missing.loadError().empty());
    // readString gives the default, but readInt gives 0 for a missing key, even when the folder
    // does not exist either; its last argument is a width, not a default.
    EXPECT_EQ(ini::readString(file, "Init", "VER_SEL", "def", 4), "def");
    EXPECT_EQ(ini::readInt(file, "Init", "VER_SEL", 4), 0);
    EXPECT_EQ(ini::readInt(m_folder / "no-folder" / "x.ini", "Init", "VER_SEL", 4), 0);

    const ini::WriteResult result = ini::writeString(file, "Init", "CurConfig", "1");
    ASSERT_TRUE(result.ok) << result.error;
    // A newly created file gets LF line ends and no byte order mark.
    EXPECT_EQ(readBytes(file), "[Init]\nCurConfig=1\n");
    EXPECT_EQ(ini::IniDocument::load(file).encoding(), ini::Encoding::Utf8);
    EXPECT_EQ(folderEntries(), std::vector<std::string>{"config.ini"}); // no temporary file left
}

TEST_F(IniFileTest, FailedWritesSayWhy) {
    // The error must carry both the path and the system's message text for the missing folder.
    const ini::WriteResult noFolder =
        ini::writeString(m_folder / "missing" / "a.ini", "A", "x", "1");
    EXPECT_FALSE(noFolder.ok);
    EXPECT_NE(noFolder.error.find("missing/a.ini"), std::string::npos) << noFolder.error;
    EXPECT_NE(noFolder.error.find("No such file or directory"), std::string::npos)
        << noFolder.error;

    // Something that is not a file where the file should be: it cannot be read, so it must not
    // be replaced by a file holding only the new key.
    fs::create_directory(m_folder / "dir.ini");
    // A directory counts as existing but unreadable, so writeString refuses it instead of treating
    // it as an empty file.
    const ini::IniDocument unreadable = ini::IniDocument::load(m_folder / "dir.ini");
    EXPECT_TRUE(unreadable.exists());
    EXPECT_FALSE(unreadable.loadError().empty());
    const ini::WriteResult refused = ini::writeString(m_folder / "dir.ini", "A", "x", "1");
    EXPECT_FALSE(refused.ok);
    EXPECT_NE(refused.error.find("could not be read"), std::string::npos) << refused.error;
    EXPECT_TRUE(fs::is_directory(m_folder / "dir.ini"));
}

// A save into a folder the user may not write to fails with the reason and leaves the file.
// Root may write anywhere, so as root the save runs in a child that gives up its rights.
TEST_F(IniFileTest, ReadOnlyFolder) {
    const fs::path file = m_folder / "config.ini";
    writeBytes(file, "[A]\nx=1\n");
    // Read and search permission stay, so the file can still be read, but nothing can be created
    // or renamed in the folder.
    fs::permissions(m_folder, fs::perms::owner_read | fs::perms::owner_exec |
                                  fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The write runs in a child process, so dropping root rights does not affect the test process.
    // The error text goes back through the pipe. The child exits with 0 only when the write failed
    // and its error was sent, and with 2 when it could not drop root rights.
    if (child == 0) {
        ::close(pipeEnds[0]);
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(2);
        const ini::WriteResult result = ini::writeString(file, "A", "x", "2");
        const ssize_t written = ::write(pipeEnds[1], result.error.data(), result.error.size());
        ::_exit(result.ok || written < 0 ? 1 : 0);
    }
    ::close(pipeEnds[1]);
    std::string error;
    char buffer[512];
    // The loop reads until the child's end closes at exit, so end of file marks the end of the
    // whole message.
    for (ssize_t count; (count = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        error.append(buffer, static_cast<size_t>(count));
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the save into a read-only folder did not fail";
    EXPECT_NE(error.find("Permission denied"), std::string::npos) << error;
    EXPECT_EQ(readBytes(file), "[A]\nx=1\n");
}

TEST_F(IniFileTest, SaveKeepsPermissionsAndLinks) {
    const fs::path real = m_folder / "real.ini";
    const fs::path link = m_folder / "link.ini";
    writeBytes(real, "[A]\nx=1\n");
    fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write);
    // The link target is relative, so it resolves against the link's own folder.
    fs::create_symlink("real.ini", link);

    const ini::WriteResult result = ini::writeString(link, "A", "x", "2");
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(readBytes(real), "[A]\nx=2\n");
    EXPECT_EQ(fs::status(real).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    // Only the two original names remain: the save went through the link to real.ini, did not turn
    // the link into a regular file, and left no temporary file.
    EXPECT_EQ(folderEntries(), (std::vector<std::string>{"link.ini", "real.ini"}));
}

} // namespace
