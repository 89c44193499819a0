#include "platform/ini/IniFile.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string readBytes(const fs::path& file) {
    std::ifstream stream(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(stream), {});
}

// A macro-sized settings file: many long values, so a save takes long enough to be cut short.
ini::IniDocument bigDocument(std::string_view value) {
    ini::IniDocument document;
    std::string text;
    for (int section = 1; section <= 12; ++section) {
        text += "[Macro" + std::to_string(section) + "]\r\n";
        for (int key = 0; key < 200; ++key)
            text +=
                "K" + std::to_string(key) + "=" + std::string(value) + std::to_string(key) + "\r\n";
    }
    return ini::IniDocument::fromText(text);
}

// A process killed while it saves leaves the old file or the new one, never a mixture, an
// empty file or a missing one. The child saves the two versions in turn without pause and is
// killed after a different delay each round.
TEST(IniCrash, KilledSavesLeaveOldOrNewFile) {
    // The build folder rather than /tmp: a real disk makes every flush cost what it costs users.
    std::string name = std::string(TC_BINARY_DIR) + "/ini-crash-XXXXXX";
    ASSERT_NE(::mkdtemp(name.data()), nullptr);
    const fs::path folder = name;
    const fs::path file = folder / "macro.ini";
    const ini::IniDocument older = bigDocument(std::string(300, 'o'));
    const ini::IniDocument newer = bigDocument(std::string(290, 'n'));
    const std::string olderBytes = older.bytes();
    const std::string newerBytes = newer.bytes();
    ASSERT_TRUE(older.save(file).ok);

    constexpr int kRounds = 30;
    int roundsWithTemporaryFile = 0;
    for (int round = 0; round < kRounds; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int save = 0;; ++save)
                (save % 2 == 0 ? newer : older).save(file);
        }
        ::usleep(static_cast<useconds_t>(500 + round * 997 % 25000));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);

        const std::string bytes = readBytes(file);
        EXPECT_TRUE(bytes == olderBytes || bytes == newerBytes)
            << "round " << round << ": " << bytes.size() << " bytes";
        // A temporary file left behind shows that the kill came in the middle of a save.
        for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
            if (entry.path() != file) {
                ++roundsWithTemporaryFile;
                fs::remove(entry.path());
            }
        }
    }
    EXPECT_GT(roundsWithTemporaryFile, 0) << "no kill landed inside a save";
    std::cout << roundsWithTemporaryFile << " of " << kRounds
              << " kills came in the middle of a save\n";
    fs::remove_all(folder);
}

} // namespace
