#include "common/keys/MacVkAndText.h"
#include "common/macros/ByteText.h"
#include "common/macros/MacroLibrary.h"

#include <fstream>
#include <gtest/gtest.h>
#include <random>

namespace fs = std::filesystem;
using namespace macros;

namespace {

// A macro value in the older layout (15-token header): one key-up event of virtual key vk with
// a pause of 40 ms.
std::string olderMacro(char initial, uint8_t vk) {
    std::vector<uint8_t> bytes(2615, 0);
    bytes[0] = static_cast<uint8_t>(initial);
    bytes[61] = 1;  // repeat count
    bytes[63] = 1;  // one event
    bytes[75] = 2;  // event 0: up
    bytes[76] = vk; // its kind as a virtual key
    bytes[81] = 40; // pause
    return toByteText(bytes);
}

class OlderGroupFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::random_device device;
        m_root = fs::temp_directory_path() / ("tc-older-macros-" + std::to_string(device()));
        fs::create_directories(m_root / "macro");
        write(m_root / "macro" / "macroGrp.ini",
              "[MACRO_GROUP_NUM]\nmacGrpNum=1\n[MACRO_GROUP_NAME]\n0=Old\n");
        write(m_root / "macro" / "Old.dat",
              "[Init]\nDAT_VER=2\n[Macros]\nmacroNum=2\n0=" + olderMacro('P', 0x41) +
                  "\n1=" + olderMacro('Q', 0x42) + "\n");
    }
    void TearDown() override {
        std::error_code error;
        fs::remove_all(m_root, error);
    }
    static void write(const fs::path& file, const std::string& text) {
        std::ofstream(file, std::ios::binary) << text;
    }
    KbMacroLibrary openLibrary() {
        KbMacroLibrary library(m_root / "macro", m_root / "macroReset", m_keys);
        library.loadGroupList();
        library.loadMacroNames();
        library.loadGroup(0);
        return library;
    }
    // The other macro of the group as it reads after the file has been reopened.
    void expectSecondMacroIntact() {
        KbMacroLibrary reopened = openLibrary();
        const KbMacro& second = reopened.record(1);
        EXPECT_EQ(second.nameText(), "Q");
        EXPECT_EQ(second.eventCount, 1);
        EXPECT_EQ(second.type[0], 2);
        EXPECT_EQ(second.kind[0], 0x05); // B
        EXPECT_EQ(second.pause[0], 40);
    }

    keys::MacVkAndText m_keys{keys::CallerKind::Keyboard, 1};
    fs::path m_root;
};

} // namespace

// Writing one macro of a group stored in the older layout marks the file as the current version;
// the group's other macros must then still read back as they were stored.
TEST_F(OlderGroupFileTest, RenamingOneMacroKeepsTheOthersReadable) {
    KbMacroLibrary library = openLibrary();
    ASSERT_EQ(library.record(1).kind[0], 0x05);
    ASSERT_FALSE(library.renameMacro(0, "Renamed").any());
    expectSecondMacroIntact();
    EXPECT_EQ(openLibrary().record(0).nameText(), "Renamed");
}

TEST_F(OlderGroupFileTest, AddingAMacroKeepsTheOthersReadable) {
    KbMacroLibrary library = openLibrary();
    ASSERT_FALSE(library.newMacro("Fresh").any());
    expectSecondMacroIntact();
    KbMacroLibrary reopened = openLibrary();
    EXPECT_EQ(reopened.macroCount(), 3);
    EXPECT_EQ(reopened.record(0).kind[0], 0x04);
    EXPECT_EQ(reopened.record(2).nameText(), "Fresh");
}
