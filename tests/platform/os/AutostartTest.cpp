// The XDG autostart entry behind the tray's "Start at login": what it starts, how the
// executable's path is quoted, and how its state is read back.
#include "platform/os/Autostart.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Makes a new, uniquely named folder under the system temp folder: mkdtemp replaces the XXXXXX in
// the buffer in place, so the pattern string must stay writable. The caller removes the folder.
fs::path scratchFolder() {
    std::string pattern = (fs::temp_directory_path() / "autostart-XXXXXX").string();
    return ::mkdtemp(pattern.data());
}

// Reads a whole file into a string. A missing file leaves the stream failed, so the result is an
// empty string.
std::string read(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(Autostart, ExecArgumentsAreQuotedAsDesktopEntriesRequire) {
    struct Case {
        const char* argument;
        const char* expected;
    };
    // A plain path stays bare. A space, double quote, dollar sign, backslash or semicolon makes
    // the whole path quoted. Inside the quotes, each quote, dollar and backslash gets a backslash,
    // and the file's own string escaping then doubles that backslash, so a\b comes out as a\\\\b.
    // A percent sign is doubled in every case.
    const Case cases[] = {
        {"/usr/bin/tessel", "/usr/bin/tessel"},
        {"/home/ann/my programs/tessel", R"("/home/ann/my programs/tessel")"},
        {"/opt/100%/tessel", "/opt/100%%/tessel"},
        {"/opt/a\"b/tessel", R"("/opt/a\\"b/tessel")"},
        {"/opt/$HOME/tessel", R"("/opt/\\$HOME/tessel")"},
        {"/opt/a\\b/tessel", R"("/opt/a\\\\b/tessel")"},
        {"/opt/a;rm -rf ~/tessel", R"("/opt/a;rm -rf ~/tessel")"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::desktopExecArgument(c.argument), c.expected) << c.argument;
}

TEST(Autostart, SwitchingOnWritesAValidEntryAndOffRemovesIt) {
    // The autostart subfolder does not exist yet, so setAutostart has to create it.
    const fs::path folder = scratchFolder() / "autostart";
    const platform::AutostartEntry entry{"org.tesselcaliper.Tessel", "Tessel", "tessel",
                                         "/opt/my tools/tessel"};
    std::string error;
    EXPECT_FALSE(platform::autostartEnabled(folder, entry.desktopId));

    ASSERT_TRUE(platform::setAutostart(folder, entry, true, error)) << error;

    const fs::path file = folder / "org.tesselcaliper.Tessel.desktop";
    EXPECT_TRUE(platform::autostartEnabled(folder, entry.desktopId));
    const std::string text = read(file);
    // The spaced path comes out quoted and followed by --minimized on a line of its own.
    EXPECT_NE(text.find("\nExec=\"/opt/my tools/tessel\" --minimized\n"), std::string::npos) << text;
    // The validator runs only where desktop-file-validate is installed.
    if (std::system("command -v desktop-file-validate >/dev/null") == 0) {
        EXPECT_EQ(std::system(("desktop-file-validate '" + file.string() + "'").c_str()), 0) << text;
    }

    ASSERT_TRUE(platform::setAutostart(folder, entry, false, error)) << error;
    EXPECT_FALSE(fs::exists(file));
    EXPECT_FALSE(platform::autostartEnabled(folder, entry.desktopId));
    // Switching off what is already off is no error.
    EXPECT_TRUE(platform::setAutostart(folder, entry, false, error)) << error;
    // Removes the scratch folder made above, not just the autostart subfolder.
    fs::remove_all(folder.parent_path());
}

TEST(Autostart, AnEntrySwitchedOffByTheSessionSettingsReadsAsOff) {
    const fs::path folder = scratchFolder();
    // Each of these lines alone switches an existing entry off. Each pass overwrites the same file
    // with only one of them.
    const char* switchedOff[] = {"Hidden=true", "X-GNOME-Autostart-enabled=false"};
    for (const char* line : switchedOff) {
        std::ofstream(folder / "org.tesselcaliper.Caliper.desktop")
            << "[Desktop Entry]\nType=Application\nExec=caliper --minimized\n" << line << "\n";
        EXPECT_FALSE(platform::autostartEnabled(folder, "org.tesselcaliper.Caliper")) << line;
    }
    fs::remove_all(folder);
}

} // namespace
