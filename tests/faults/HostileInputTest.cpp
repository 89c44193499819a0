// Hostile files and names given to both tools: each is refused with the true reason and a
// non-zero exit, nothing in the program folder changes, and nothing hangs or grows without
// bound. Also: numbers that would wrap, temporary names, the language setting as a path, and
// two tools changing one folder at the same time.
#include "ToolFolders.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using faults::ProgramCopy;
using faults::Tool;
using toolrun::contains;
using toolrun::quoted;

// Gives each test its own scratch folder.
std::string testName() { return ::testing::UnitTest::GetInstance()->current_test_info()->name(); }

// One refusal: the tool, its arguments and a part of the message it must print.
struct HostileCase {
    const char* name;
    Tool tool;
    std::string arguments; // FILES stands for a folder of hostile files beside the program folder
    std::string reason;    // a part of the refusal
};

// Files an attacker (or an accident) can hand the tools.
void makeHostileFiles(const fs::path& files) {
    // The FIFOs, links to /dev/zero and oversized files come with both a lower-case .ini name and
    // a capitalised .dat name, so both kinds of import meet each of them.
    fs::create_directories(files);
    ::mkfifo((files / "fifo.ini").c_str(), 0600);
    ::mkfifo((files / "Fifo.dat").c_str(), 0600);
    fs::create_symlink("/dev/zero", files / "zero.ini");
    fs::create_symlink("/dev/zero", files / "Zero.dat");
    fs::create_symlink("/etc/passwd", files / "Passwd.dat");
    for (const char* big : {"big.ini", "Big.dat"}) { // 200 MB, sparse: costs no disk
        toolrun::writeText(files / big, "[Config]\n");
        fs::resize_file(files / big, 200u * 1024 * 1024);
    }
    std::string binary;
    // Multiplying by the odd number 37 steps through all 256 byte values every 256 bytes, so the
    // file holds every byte, zero included.
    for (int i = 0; i < 4096; ++i)
        binary.push_back(static_cast<char>(i * 37 % 256));
    toolrun::writeText(files / "Binary.dat", binary);
    // A folder with a file's name must be refused by the regular-file check.
    fs::create_directories(files / "Folder.dat");
}

std::string withFiles(std::string text, const fs::path& files) {
    // Replaces every FILES in the arguments with the path of the hostile files.
    for (size_t at = text.find("FILES"); at != std::string::npos; at = text.find("FILES"))
        text.replace(at, 5, files.string());
    return text;
}

TEST(HostileInput, RefusedWithTheTrueReasonAndNothingWritten) {
    // The single quotes keep the bytes together as one shell argument; the bytes 0xFF and 0xFE
    // never occur in UTF-8.
    const std::string invalidUtf8 = "'\xff\xfe'";
    // Keyboard group names are limited to 59 characters and mouse group names to 39, so the names
    // of 60 and 40 characters are each one too long.
    const std::vector<HostileCase> cases = {
        // Outside files: regular files of their kind's size only.
        {"profile import from a FIFO", Tool::Keyboard, "profile import FILES/fifo.ini", "not a regular file"},
        {"profile import from /dev/zero", Tool::Keyboard, "profile import FILES/zero.ini", "not a regular file"},
        {"profile import of 200 MB", Tool::Keyboard, "profile import FILES/big.ini", "too large"},
        {"macro export into a FIFO", Tool::Keyboard, "macro export Office FILES/fifo.ini", "not a regular file"},
        {"group import from a FIFO", Tool::Keyboard, "macro import FILES/Fifo.dat", "not a regular file"},
        {"group import from /dev/zero", Tool::Keyboard, "macro import FILES/Zero.dat", "not a regular file"},
        {"group import of 200 MB", Tool::Keyboard, "macro import FILES/Big.dat", "too large"},
        {"group import of /etc/passwd", Tool::Keyboard, "macro import FILES/Passwd.dat", "not a macro group file"},
        {"group import of a binary file", Tool::Keyboard, "macro import FILES/Binary.dat", "not a macro group file"},
        {"group import of a folder", Tool::Keyboard, "macro import FILES/Folder.dat", "not a regular file"},
        {"mouse settings import of 200 MB", Tool::Mouse, "--simulate profile import FILES/big.ini", "too large"},
        {"mouse settings import from a FIFO", Tool::Mouse, "--simulate profile import FILES/fifo.ini", "not a regular file"},
        {"mouse group import of /etc/passwd", Tool::Mouse, "macro import FILES/Passwd.dat", "not a macro group file"},
        {"mouse group import of 200 MB", Tool::Mouse, "macro import FILES/Big.dat", "too large"},
        // Names that would not read back the same, with the true reason.
        {"group name with a leading blank", Tool::Keyboard, "macro new-group ' lead'", "blank"},
        {"group name with a trailing blank", Tool::Keyboard, "macro new-group 'trail '", "blank"},
        {"group name in double quotes", Tool::Keyboard, "macro new-group '\"Quoted\"'", "double quotes"},
        {"group name not UTF-8", Tool::Keyboard, "macro new-group " + invalidUtf8, "UTF-8"},
        {"empty group name", Tool::Keyboard, "macro new-group ''", "empty"},
        {"rename to a blank-led name", Tool::Keyboard, "macro rename-group Office ' Gaming'", "blank"},
        {"mouse rename to a blank-led name", Tool::Mouse, "macro rename-group Office ' Gaming'", "blank"},
        {"mouse group name in double quotes", Tool::Mouse, "macro new-group '\"Quoted\"'", "double quotes"},
        {"unsafe group name", Tool::Keyboard, "macro new-group 'a/b'", "slash"},
        {"too long group name", Tool::Keyboard, "macro new-group " + std::string(60, 'g'), "longer than 59"},
        {"mouse too long group name", Tool::Mouse, "macro new-group " + std::string(40, 'g'), "longer than 39"},
        {"unsafe macro name", Tool::Keyboard, "macro new-macro Office 'a\\b'", "slash"},
        {"macro name with a trailing blank", Tool::Mouse, "macro new-macro Office 'Jump '", "blank"},
        {"profile name in double quotes", Tool::Keyboard, "profile rename 4 '\"Default\"'", "double quotes"},
        {"profile name with a trailing blank", Tool::Keyboard, "profile rename 5 'Default '", "blank"},
        {"profile name not UTF-8", Tool::Keyboard, "profile rename 5 " + invalidUtf8, "UTF-8"},
        {"profile name taken", Tool::Keyboard, "profile rename 5 Default", "already named"},
        // Numbers are taken whole or not at all.
        {"profile number that would wrap", Tool::Keyboard, "profile rename 4294967298 X", "profile"},
        {"button number that would wrap", Tool::Mouse, "--simulate assign 4294967298 9 --yes", "usage"},
        {"profile number with blanks", Tool::Keyboard, "profile switch ' 2'", "profile"},
    };
    toolrun::ScratchFolder scratch(testName());
    const fs::path files = scratch.root / "files";
    makeHostileFiles(files);
    // At most six cases run at once, each in its own copy of the program folder, so their
    // snapshots cannot mix.
    faults::runParallel(cases.size(), 6, [&](size_t i) {
        const HostileCase& c = cases[i];
        const ProgramCopy copy(c.tool, scratch.root / std::to_string(i));
        const auto before = toolrun::snapshot(copy.folder);
        // A tool that waits on a FIFO would hang the test: it gets 20 s.
        const toolrun::Run run = toolrun::run("timeout 20 " + copy.commandLine(withFiles(c.arguments, files)) +
                                              " </dev/null");
        EXPECT_NE(run.status, 0) << c.name << "\n" << run.out;
        // timeout exits with 124 when it had to stop the tool, so that status marks a hang rather
        // than a refusal.
        EXPECT_NE(run.status, 124) << c.name << " hung";
        EXPECT_NE(run.status, -1) << c.name << " died of a signal\n" << run.out;
        EXPECT_TRUE(contains(run.out, c.reason)) << c.name << ": wanted '" << c.reason << "'\n" << run.out;
        // Only the taken-name case may mention a name already used; for any other case that
        // message would be the wrong reason.
        EXPECT_FALSE(contains(run.out, "already used") && c.reason != "already named") << c.name << "\n" << run.out;
        // The snapshots before and after must match exactly, so a refusal leaves no file behind,
        // temporary or not.
        EXPECT_EQ(toolrun::snapshot(copy.folder), before) << c.name << " changed the program folder";
    });
}

// Profile 2 is Gaming and profile 3 is made current. The import lands on profile 3, marked by the
// star, and it gets Gaming[1] because Gaming is already profile 2's.
TEST(HostileInput, ImportedProfileNamesStayUnique) {
    toolrun::ScratchFolder scratch(testName());
    const ProgramCopy copy(Tool::Keyboard, scratch.root / "program");
    ASSERT_EQ(copy.run("profile switch 3").status, 0);
    const fs::path exported = scratch.root / "Gaming.ini"; // profile 2 is named Gaming
    ASSERT_EQ(copy.run("profile export " + quoted(exported.string())).status, 0);
    const toolrun::Run imported = copy.run("profile import " + quoted(exported.string()));
    ASSERT_EQ(imported.status, 0) << imported.out;
    const std::string list = copy.run("profile list").out;
    EXPECT_TRUE(contains(list, "  2 Gaming\n")) << list;
    EXPECT_TRUE(contains(list, "* 3 Gaming[1]\n")) << list;
}

TEST(HostileInput, ExportsWriteOnlyTheirTarget) {
    toolrun::ScratchFolder scratch(testName());
    const ProgramCopy mouse(Tool::Mouse, scratch.root / "mouse");
    // A symbolic link planted where a fixed temporary name would be is never written through.
    const fs::path victim = scratch.root / "victim.txt";
    toolrun::writeText(victim, "keep me");
    const fs::path out = scratch.root / "out.ini";
    // The link sits at the target's name plus .part. The victim must keep its text, and out.ini
    // must hold the config.
    fs::create_symlink(victim, scratch.root / "out.ini.part");
    const toolrun::Run exported = mouse.run("--simulate profile export " + quoted(out.string()));
    EXPECT_EQ(exported.status, 0) << exported.out;
    EXPECT_EQ(toolrun::readText(victim), "keep me");
    EXPECT_EQ(toolrun::readText(out), toolrun::readText(mouse.config()));
    // A path through a file is an error message, not an abort.
    const toolrun::Run through = mouse.run("--simulate profile export " + quoted((victim / "x.ini").string()));
    // Exit status 1 with the system's message, not a crash.
    EXPECT_EQ(through.status, 1) << through.out;
    EXPECT_TRUE(contains(through.out, "Not a directory")) << through.out;
    // Names that nearly fill a folder entry still get their temporary file.
    const ProgramCopy keyboard(Tool::Keyboard, scratch.root / "keyboard");
    // Each length counts the whole name with .ini. Linux file systems commonly allow at most 255
    // characters in a name, so a temporary name longer than the target would not fit.
    for (size_t length : {240u, 248u, 251u, 255u}) {
        const fs::path target = scratch.root / (std::string(length - 4, 'n') + ".ini");
        const toolrun::Run run = keyboard.run("profile export " + quoted(target.string()));
        EXPECT_EQ(run.status, 0) << length << "\n" << run.out;
        EXPECT_TRUE(fs::is_regular_file(target)) << length;
    }
}

TEST(HostileInput, TheLanguageSettingNeverLeadsOutOfTheProgramFolder) {
    toolrun::ScratchFolder scratch(testName());
    const fs::path outside = scratch.root / "outside";
    const ProgramCopy copy(Tool::Keyboard, outside / "program");
    std::string config = toolrun::readText(copy.config());
    // Nine characters replace exactly the VER_SEL=1 entry, so only its value changes.
    config.replace(config.find("VER_SEL=1"), 9, "VER_SEL=..");
    toolrun::writeText(copy.config(), config);
    // "../skins/0_INI_.../macro" as the setting would name it, planted beside the program
    // folder: the tool must not take it for its own.
    fs::create_directories(outside / "skins");
    // The English skin folder is copied to where that setting would point, so a tool that followed
    // it would find real macro files to change.
    fs::copy(copy.folder / "1/skins/1_INI_EN", outside / "skins/0_INI_CN", fs::copy_options::recursive);
    auto before = toolrun::snapshot(outside);
    // Files under program/ may change; only those outside the program folder are compared. rfind
    // from position 0 is a prefix test.
    std::erase_if(before, [](const auto& file) { return file.first.rfind("program/", 0) == 0; });
    // The exit statuses are not checked: a refusal is allowed here, but a write outside the
    // program folder is not.
    copy.run("macro new-group X");
    copy.run("macro delete-group Office");
    auto after = toolrun::snapshot(outside);
    std::erase_if(after, [](const auto& file) { return file.first.rfind("program/", 0) == 0; });
    EXPECT_EQ(after, before) << "a file outside the program folder was written";
}

TEST(HostileInput, LeftoverTemporariesAreClearedAtTheNextStart) {
    toolrun::ScratchFolder scratch(testName());
    const ProgramCopy keyboard(Tool::Keyboard, scratch.root / "keyboard");
    const ProgramCopy mouse(Tool::Mouse, scratch.root / "mouse");
    const fs::path macroFolder = keyboard.folder / "1/skins/1_INI_EN/macro";
    // Each planted name is a dot, the real file's name and a six-character suffix, beside the
    // keyboard config, a macro group file and the mouse config.
    const std::vector<fs::path> planted = {keyboard.folder / "config/.config.ini.Ab12Cd",
                                           macroFolder / ".Office.dat.x9Y8z7",
                                           mouse.folder / ".config.ini.QwErTy"};
    for (const fs::path& file : planted)
        toolrun::writeText(file, "half a file");
    // A leftover temporary folder with a subfolder must go as well, contents and all.
    fs::create_directories(keyboard.folder / "1/skins/1_INI_EN/.macro.Zz11Yy/sub");
    const fs::path userFile = keyboard.folder / "config/.hidden-notes"; // not ours: stays
    toolrun::writeText(userFile, "mine");
    // Ordinary commands start the tools, and that alone must clear the leftovers.
    EXPECT_EQ(keyboard.run("macro groups").status, 0);
    EXPECT_EQ(keyboard.run("profile list").status, 0);
    EXPECT_EQ(mouse.run("--simulate profile switch 2").status, 0);
    for (const fs::path& file : planted)
        EXPECT_FALSE(fs::exists(file)) << file;
    EXPECT_FALSE(fs::exists(keyboard.folder / "1/skins/1_INI_EN/.macro.Zz11Yy"));
    // A hidden file that does not follow the temporary naming pattern belongs to the user and
    // stays.
    EXPECT_TRUE(fs::exists(userFile));
}

// Two tools changing the same folder at once: each change reads, changes and replaces the file
// under the folder's lock, so neither is lost.
TEST(HostileInput, TwoToolsAtOnceLoseNoChange) {
    toolrun::ScratchFolder scratch(testName());
    // Eight rounds normally, fifty in the long sweep.
    const int rounds = faults::longSweep() ? 50 : 8;
    for (int round = 0; round < rounds; ++round) {
        const ProgramCopy copy(Tool::Keyboard, scratch.root / ("r" + std::to_string(round)));
        const std::string a = copy.commandLine("profile rename 2 First");
        const std::string b = copy.commandLine("profile rename 3 Second");
        const std::string c = copy.commandLine("macro new-group Alpha");
        const std::string d = copy.commandLine("macro new-group Beta");
        // All four commands start in the background of one shell, and wait holds the run until
        // each has ended; two rename profiles and two add macro groups at the same time.
        const toolrun::Run both = toolrun::run("(" + a + " & " + b + " & " + c + " & " + d + " & wait)");
        const std::string list = copy.run("profile list").out;
        // Every round must show both renames and both new groups; a lost change leaves one of them
        // out.
        EXPECT_TRUE(contains(list, "2 First\n") && contains(list, "3 Second\n"))
            << "round " << round << "\n" << list << both.out;
        const std::string groups = copy.run("macro groups").out;
        EXPECT_TRUE(contains(groups, "Alpha\n") && contains(groups, "Beta\n"))
            << "round " << round << "\n" << groups << both.out;
    }
}

} // namespace
