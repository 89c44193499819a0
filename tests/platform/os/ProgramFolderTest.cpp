// The program folder of a build, of --dir and of an installed program, and how an installed
// program's user folder is seeded on its first start and after an upgrade.
#include "platform/os/ProgramFolder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Owns a unique temp folder made by mkdtemp and removes it, with everything under it, when it goes
// out of scope.
class TemporaryFolder {
public:
    TemporaryFolder() {
        std::string pattern = (fs::temp_directory_path() / "program-folder-XXXXXX").string();
        m_path = ::mkdtemp(pattern.data());
    }
    ~TemporaryFolder() {
        std::error_code error;
        // Owner permissions are added back first: some tests make folders read-only, and
        // remove_all could not delete inside them. Errors go into the error code, so the
        // destructor never throws.
        fs::permissions(m_path, fs::perms::owner_all, fs::perm_options::add, error);
        fs::remove_all(m_path, error);
    }
    const fs::path& path() const { return m_path; }

private:
    fs::path m_path;
};

// Creates the parent folders, then replaces any older content.
void write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::trunc) << text;
}

std::string read(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A package's read-only data as version 1 ships it.
void writeVersionOne(const fs::path& data) {
    // This config/config.ini is the settings file the folder-choice cases look for. old_over.png
    // exists so that one upgrade case can remove it.
    write(data / "config/config.ini", "[Init]\nVER_SEL=1\n");
    write(data / "config/reset_config.ini", "factory 1");
    write(data / "1/skins/1_INI_EN/macro/default.mcr", "macro 1");
    write(data / "1/skins/main_normal.png", "picture 1");
    write(data / "1/skins/old_over.png", "picture going away");
}

// What a later start expects at one path of the user folder.
struct Expected {
    // Relative to the user folder. LinkToData expects a symlink to the same relative path under
    // the data folder.
    const char* path;
    enum class Is { Text, LinkToData, Absent } is;
    // Checked only for Is::Text.
    const char* text = "";
};

// Each case seeds at version 1, runs `between`, then seeds again with secondVersion. secondWalks
// is whether that second call reports walking the data tree.
struct SeedCase {
    const char* name;
    // Between the first start (version 1) and the second one (`secondVersion`).
    std::function<void(const fs::path& data, const fs::path& user)> between;
    const char* secondVersion;
    bool secondWalks;
    std::vector<Expected> expected;
};

using Is = Expected::Is;

const std::vector<SeedCase>& seedCases() {
    // Built once on first use and then shared by every run of the test.
    static const std::vector<SeedCase> cases{
        {"a later start of the same version touches nothing",
         [](const fs::path&, const fs::path& user) { write(user / "config/config.ini", "mine"); },
         "1", false,
         {{"config/config.ini", Is::Text, "mine"},
          {"1/skins/1_INI_EN/macro/default.mcr", Is::Text, "macro 1"},
          {"1/skins/main_normal.png", Is::LinkToData}}},
        {"an upgrade keeps the user's settings and macros",
         [](const fs::path& data, const fs::path& user) {
             // Both the user's copies and the shipped files change. The user's must survive the
             // upgrade.
             write(user / "config/config.ini", "my settings");
             write(user / "1/skins/1_INI_EN/macro/default.mcr", "my macro");
             write(data / "config/config.ini", "new defaults");
             write(data / "1/skins/1_INI_EN/macro/default.mcr", "new macro");
         },
         "2", true,
         {{"config/config.ini", Is::Text, "my settings"},
          {"1/skins/1_INI_EN/macro/default.mcr", Is::Text, "my macro"}}},
        {"an upgrade adds new language folders and new default files",
         [](const fs::path& data, const fs::path&) {
             write(data / "25/skins/25_INI_XX/macro/default.mcr", "macro 25");
             write(data / "25/skins/key_normal.png", "picture 25");
             write(data / "config/new_defaults.ini", "added");
         },
         "2", true,
         {{"25/skins/25_INI_XX/macro/default.mcr", Is::Text, "macro 25"},
          {"25/skins/key_normal.png", Is::LinkToData},
          {"config/new_defaults.ini", Is::Text, "added"}}},
        {"a default the user deleted stays deleted after an upgrade",
         [](const fs::path&, const fs::path& user) {
             // The file was handed out at the first start. If it is missing after the upgrade,
             // seeding did not copy it again.
             fs::remove(user / "1/skins/1_INI_EN/macro/default.mcr");
         },
         "2", true, {{"1/skins/1_INI_EN/macro/default.mcr", Is::Absent}}},
        {"a user's file under the name of a new default stays the user's",
         [](const fs::path& data, const fs::path& user) {
             write(user / "1/skins/1_INI_EN/macro/mine.mcr", "my own");
             write(data / "1/skins/1_INI_EN/macro/mine.mcr", "shipped");
         },
         "2", true, {{"1/skins/1_INI_EN/macro/mine.mcr", Is::Text, "my own"}}},
        {"pictures follow the data: a removed one's link goes, a new one is linked",
         [](const fs::path& data, const fs::path&) {
             fs::remove(data / "1/skins/old_over.png");
             write(data / "1/skins/new_over.png", "picture 2");
         },
         "2", true,
         {{"1/skins/old_over.png", Is::Absent},
          {"1/skins/new_over.png", Is::LinkToData},
          {"1/skins/main_normal.png", Is::LinkToData}}},
        {"a start cut off before the record was written seeds the rest and keeps what is there",
         [](const fs::path&, const fs::path& user) {
             // Removing the record makes the folder look like a start cut off before it finished.
             // With the same version "1" the second call still walks.
             fs::remove(user / platform::kSeedRecordName);
             fs::remove(user / "config/reset_config.ini");
             write(user / "config/config.ini", "changed before the cut");
         },
         "1", true,
         {{"config/reset_config.ini", Is::Text, "factory 1"},
          {"config/config.ini", Is::Text, "changed before the cut"}}},
    };
    return cases;
}

TEST(SeedUserFolder, FirstStartCopiesTheDataAndLinksThePictures) {
    TemporaryFolder root;
    const fs::path data = root.path() / "share/tessel";
    const fs::path user = root.path() / "home/.local/share/tessel";
    writeVersionOne(data);
    // Only owner_read and group_read are left, like a packaged file. The user's copy must still
    // get owner write (checked below).
    fs::permissions(data / "config/config.ini", fs::perms::owner_read | fs::perms::group_read);

    const platform::SeedResult result = platform::seedUserFolder(data, user, "1");

    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_TRUE(result.walked);
    // Five is every file writeVersionOne writes. The three non-pictures are copied and the two
    // .png files are linked.
    EXPECT_EQ(result.filesAdded, 5);
    EXPECT_EQ(read(user / "config/config.ini"), "[Init]\nVER_SEL=1\n");
    EXPECT_EQ(read(user / "1/skins/1_INI_EN/macro/default.mcr"), "macro 1");
    EXPECT_FALSE(fs::is_symlink(user / "config/config.ini"));
    // The link holds the data file's path, not a copy of it.
    EXPECT_EQ(fs::read_symlink(user / "1/skins/main_normal.png"), data / "1/skins/main_normal.png");
    // The package's files are read-only; the user's copies must take the programs' writes.
    const auto perms = fs::status(user / "config/config.ini").permissions();
    EXPECT_NE(perms & fs::perms::owner_write, fs::perms::none);
    EXPECT_TRUE(fs::exists(user / platform::kSeedRecordName));
}

TEST(SeedUserFolder, LaterStartsAndUpgrades) {
    for (const SeedCase& seedCase : seedCases()) {
        SCOPED_TRACE(seedCase.name);
        TemporaryFolder root;
        const fs::path data = root.path() / "share/tessel";
        const fs::path user = root.path() / "user/tessel";
        writeVersionOne(data);
        const auto first = platform::seedUserFolder(data, user, "1");
        ASSERT_TRUE(first.ok) << first.error;

        // Runs after the first seeding, so it sees and changes the seeded user folder.
        seedCase.between(data, user);
        const auto second = platform::seedUserFolder(data, user, seedCase.secondVersion);

        ASSERT_TRUE(second.ok) << second.error;
        EXPECT_EQ(second.walked, seedCase.secondWalks);
        for (const Expected& expected : seedCase.expected) {
            SCOPED_TRACE(expected.path);
            const fs::path path = user / expected.path;
            switch (expected.is) {
            case Is::Text:
                EXPECT_FALSE(fs::is_symlink(path));
                EXPECT_EQ(read(path), expected.text);
                break;
            case Is::LinkToData:
                ASSERT_TRUE(fs::is_symlink(path));
                EXPECT_EQ(fs::read_symlink(path), data / expected.path);
                break;
            case Is::Absent:
                // symlink_status counts a dangling link as present. Checking with status alone
                // would let a broken link pass as absent.
                EXPECT_FALSE(fs::exists(fs::symlink_status(path)));
                break;
            }
        }
        // No temporary file of the copying is left behind.
        for (const auto& entry : fs::recursive_directory_iterator(user))
            EXPECT_EQ(entry.path().string().find(".seeding"), std::string::npos) << entry.path();
    }
}

// The program and its tool started together (at login, from a script) seed one folder at once.
TEST(SeedUserFolder, TwoStartsSeedingAtOnceBothSucceed) {
    TemporaryFolder root;
    const fs::path data = root.path() / "share/tessel";
    const fs::path user = root.path() / "user/tessel";
    writeVersionOne(data);
    // Adds 25 language folders of 20 text and 20 picture files each, 1000 files in all, so that
    // the two seedings overlap.
    for (int language = 0; language < 25; ++language) {
        const fs::path skins = data / std::to_string(language) / "skins";
        for (int file = 0; file < 20; ++file) {
            write(skins / ("text" + std::to_string(file) + ".ini"), "text");
            write(skins / ("picture" + std::to_string(file) + ".jpg"), "picture");
        }
    }

    // Parent and child seed the same folder at once. The child reports through its exit status,
    // and _exit skips the parent's test teardown inside the child.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        ::_exit(platform::seedUserFolder(data, user, "1").ok ? 0 : 1);
    const auto result = platform::seedUserFolder(data, user, "1");
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);

    EXPECT_TRUE(result.ok) << result.error;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other start failed";
    // The last file of the last language folder shows that the whole tree was seeded, not just a
    // part.
    EXPECT_EQ(read(user / "24/skins/text19.ini"), "text");
    EXPECT_TRUE(fs::is_symlink(user / "24/skins/picture19.jpg"));
    for (const auto& entry : fs::recursive_directory_iterator(user))
        EXPECT_EQ(entry.path().string().find(".seeding"), std::string::npos) << entry.path();
}

TEST(SeedUserFolder, AFolderThatCannotBeCreatedIsAnError) {
    TemporaryFolder root;
    const fs::path data = root.path() / "share/tessel";
    writeVersionOne(data);
    // A regular file sits where a folder is needed, so creating "a file/tessel" fails. The error
    // has to name that path.
    write(root.path() / "a file", "in the way");

    const auto result = platform::seedUserFolder(data, root.path() / "a file/tessel", "1");

    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("a file/tessel"), std::string::npos) << result.error;
}

// Which folder a program works in, for a build folder, --dir and an installed layout.
TEST(ChooseProgramFolder, BuildFolderDirAndInstalledLayouts) {
    using Kind = platform::FolderChoice::Kind;
    struct Case {
        const char* name;
        const char* executable; // relative to the scratch root
        const char* requested;  // --dir, relative to the scratch root ("" when not given)
        const char* xdgDataHome; // "" unset, otherwise relative to the root (or "relative")
        Kind kind;
        const char* folder; // relative to the root
    };
    // A folder holding config/config.ini is used as its own folder. An executable in usr/bin with
    // usr/share/tessel beside it gets a user folder: under XDG_DATA_HOME, or else
    // home/.local/share. A relative XDG_DATA_HOME falls back to home.
    const Case cases[] = {
        {"a build folder holding its settings", "build/keyboard-program", "", "xdg", Kind::OwnFolder,
         "build/keyboard-program"},
        {"--dir holding its settings", "usr/bin", "mine", "xdg", Kind::OwnFolder, "mine"},
        {"an installed program", "usr/bin", "", "xdg", Kind::UserFolder, "xdg/tessel"},
        {"an installed program without XDG_DATA_HOME", "usr/bin", "", "", Kind::UserFolder,
         "home/.local/share/tessel"},
        {"a relative XDG_DATA_HOME is ignored", "usr/bin", "", "relative", Kind::UserFolder,
         "home/.local/share/tessel"},
        {"a folder without settings and no installed data", "elsewhere/bin", "", "xdg",
         Kind::AsGiven, "elsewhere/bin"},
        {"--dir without settings is used as given", "usr/bin", "empty", "xdg", Kind::AsGiven,
         "empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryFolder scratch;
        const fs::path root = scratch.path();
        write(root / "build/keyboard-program/config/config.ini", "build");
        write(root / "mine/config/config.ini", "mine");
        fs::create_directories(root / "empty");
        fs::create_directories(root / "usr/bin");
        fs::create_directories(root / "elsewhere/bin");
        writeVersionOne(root / "usr/share/tessel");

        platform::FolderEnvironment environment;
        environment.executableFolder = root / c.executable;
        environment.home = (root / "home").string();
        const std::string xdg = c.xdgDataHome;
        // "relative" becomes the bare path "xdg", so chooseProgramFolder sees a value that is not
        // absolute.
        environment.xdgDataHome = xdg == "relative" ? "xdg" : xdg.empty() ? "" : (root / xdg).string();
        // An empty path means --dir was not given.
        const fs::path requested = *c.requested ? root / c.requested : fs::path();

        const auto choice =
            platform::chooseProgramFolder({"tessel", "config/config.ini", "1"}, requested, environment);

        EXPECT_TRUE(choice.error.empty()) << choice.error;
        EXPECT_EQ(choice.kind, c.kind);
        EXPECT_EQ(choice.folder, root / c.folder);
        if (c.kind == Kind::UserFolder) {
            EXPECT_EQ(read(choice.folder / "config/config.ini"), "[Init]\nVER_SEL=1\n");
            // The expected data folder is compared in weakly canonical form.
            EXPECT_EQ(choice.dataFolder, fs::weakly_canonical(root / "usr/share/tessel"));
        }
        // Nothing is ever written below the installed data.
        EXPECT_FALSE(fs::exists(root / "usr/share/tessel" / platform::kSeedRecordName));
    }
}

TEST(ChooseProgramFolder, ReadOnlyDirIsSeededIntoTheUserFolder) {
    // root ignores permission bits, so the folder below would still be writable.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may write any folder, so no folder is read-only for this test";
    TemporaryFolder scratch;
    const fs::path shipped = scratch.path() / "shipped";
    writeVersionOne(shipped);
    // Owner read and exec only: the folder can be listed and read but not written, so a --dir
    // pointing here is seeded into the user folder.
    fs::permissions(shipped, fs::perms::owner_read | fs::perms::owner_exec);
    platform::FolderEnvironment environment;
    environment.executableFolder = scratch.path() / "bin";
    environment.xdgDataHome = (scratch.path() / "xdg").string();

    const auto choice =
        platform::chooseProgramFolder({"tessel", "config/config.ini", "1"}, shipped, environment);

    EXPECT_EQ(choice.kind, platform::FolderChoice::Kind::UserFolder);
    EXPECT_EQ(choice.folder, scratch.path() / "xdg/tessel");
    EXPECT_EQ(read(choice.folder / "config/reset_config.ini"), "factory 1");
}

TEST(ChooseProgramFolder, NoHomeIsAnErrorForAnInstalledProgram) {
    TemporaryFolder scratch;
    writeVersionOne(scratch.path() / "usr/share/caliper");
    fs::create_directories(scratch.path() / "usr/bin");
    // home and xdgDataHome are left empty, so no user folder can be placed.
    platform::FolderEnvironment environment;
    environment.executableFolder = scratch.path() / "usr/bin";

    const auto choice =
        platform::chooseProgramFolder({"caliper", "config/config.ini", "1"}, {}, environment);

    EXPECT_EQ(choice.kind, platform::FolderChoice::Kind::UserFolder);
    // The kind is still UserFolder, but the error names HOME.
    EXPECT_NE(choice.error.find("HOME"), std::string::npos) << choice.error;
}

} // namespace
