/*
 * Checks the loaders that read the keyboard lighting, macro and settings page layouts from
 * skin_color.ini, skin_mac.ini and skin_kbset.ini in a language folder. The fixture writes each
 * file with one record per key, plus one extra key past the expected range. Each test then
 * compares the loaded rectangles, captions and labels, the macro page's extra areas, and the
 * problems reported to a recording sink. Those problems include a malformed record and a missing
 * folder.
 */
#include "common/skin/KeyboardPageLayouts.h"

#include <fstream>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

class RecordingSink : public skin::SkinReportSink {
  public:
    // Only the file name is kept, so the expectations do not depend on the temporary folder's
    // path.
    void report(skin::SkinProblem problem, const fs::path& file, int key) override {
        problems.push_back({problem, file.filename().string(), key});
    }
    struct Problem {
        skin::SkinProblem problem;
        std::string file;
        int key;
        bool operator==(const Problem&) const = default;
    };
    std::vector<Problem> problems;
};

// A language folder whose records put each key number into the rectangle (x = key), so a
// loader reading the wrong key or section shows at once.
class KeyboardPageLayoutsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The folder is removed and recreated on each run, so files left by an earlier run cannot
        // be read.
        m_folder = fs::path(TC_BINARY_DIR) / "test-data" / "kb-page-layouts";
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
        write("skin_color.ini", "BUTTONPOS", 0, 60, "Single");
        write("skin_mac.ini", "BUTTONPOS", 0, 50, "Record");
        // EDIT key 1 is a decoy, and EDIT key 2 holds the repeat field. MACRODISPLAY keys 1 to 3
        // hold the macro list, the event list and the profile box.
        std::ofstream(m_folder / "skin_mac.ini", std::ios::app)
            << "[EDIT]\n1=wrong,1,1,1,1,,\n2=repeat,900,282,160,28,,\n"
            << "[MACRODISPLAY]\n1=list,40,150,300,300,,\n2=events,360,150,360,300,,\n"
            << "3=profile,770,76,180,28,,\n";
        write("skin_kbset.ini", "BUTTONPOS", 0, 16, "OK");
    }

    // Keys first..first+count-1 of one section (plus one key past the range that must not be
    // read), record k being k,k+1,10,20 with the caption on key 1 only.
    void write(const char* name, const char* section, int first, int count, const char* caption) {
        std::ofstream out(m_folder / name);
        out << "[" << section << "]\n";
        // The loop runs to first + count inclusive, so a count of 60 writes keys 0 to 60, and key
        // 60 is the one the loader must ignore. Key 3, for example, becomes label r3 with
        // rectangle 3, 4, 10, 20.
        for (int key = first; key <= first + count; ++key)
            out << key << "=r" << key << "," << key << "," << key + 1 << ",10,20,"
                << (key == 1 ? caption : "") << ",\n";
    }

    fs::path m_folder;
};

TEST_F(KeyboardPageLayoutsTest, EachLoaderReadsItsFileAndKeyRange) {
    struct Case {
        const char* name;
        skin::SkinLayout layout;
        int records;
        const char* caption;
    };
    RecordingSink sink;
    const std::vector<Case> cases = {
        {"lighting", skin::loadKeyboardLightingLayout(m_folder, &sink).layout, 60, "Single"},
        {"macro", skin::loadKeyboardMacroLayout(m_folder, &sink).layout, 50, "Record"},
        {"settings", skin::loadKeyboardSettingsLayout(m_folder, &sink).layout, 16, "OK"},
    };
    // Each loader must return exactly its key count. Rectangles whose x equals the key prove that
    // no key was shifted.
    for (const Case& c : cases) {
        ASSERT_EQ(c.layout.size(), c.records) << c.name;
        for (int key = 0; key < c.records; ++key)
            EXPECT_EQ(c.layout.rects[static_cast<size_t>(key)],
                      (skin::SkinRect{key, key + 1, 10, 20}))
                << c.name << " " << key;
        EXPECT_EQ(c.layout.captions[1], c.caption) << c.name;
        EXPECT_EQ(c.layout.captions[2], "") << c.name;
        EXPECT_EQ(c.layout.labels[3], "r3") << c.name;
    }
    // The extra key past each range must not cause any report.
    EXPECT_TRUE(sink.problems.empty());
}

TEST_F(KeyboardPageLayoutsTest, MacroPageKeepsRepeatFieldAndDisplayAreas) {
    // A null sink is accepted here. The repeat rectangle must come from EDIT key 2.
    const auto macro = skin::loadKeyboardMacroLayout(m_folder, nullptr);
    EXPECT_EQ(macro.repeatRect, (skin::SkinRect{900, 282, 160, 28})); // EDIT 2, not EDIT 1
    EXPECT_EQ(macro.macroList(), (skin::SkinRect{40, 150, 300, 300}));
    EXPECT_EQ(macro.eventList(), (skin::SkinRect{360, 150, 360, 300}));
    EXPECT_EQ(macro.profileBox(), (skin::SkinRect{770, 76, 180, 28}));
    // right and bottom are the far edges, x + width and y + height: 770 + 180 = 950, and 76 + 28 =
    // 104.
    EXPECT_EQ(macro.profileBox().right(), 950);
    EXPECT_EQ(macro.profileBox().bottom(), 104);
}

TEST_F(KeyboardPageLayoutsTest, ProblemsAreToldOnceAFileAndParsingGoesOn) {
    // The rewritten file holds only keys 0 and 1, and key 1 carries extra fields after its
    // caption.
    std::ofstream(m_folder / "skin_kbset.ini")
        << "[BUTTONPOS]\n0=close,552,12,36,30,,\n1=ok,340,322,116,38,OK,extra,more,\n";
    RecordingSink sink;
    const auto settings = skin::loadKeyboardSettingsLayout(m_folder, &sink);
    // The layout still has all 16 slots, and key 1's rectangle and caption are read despite the
    // extra fields. The sink gets a single TooManyCommas report naming the file and key 1.
    ASSERT_EQ(settings.layout.size(), 16);
    EXPECT_EQ(settings.layout.rects[1], (skin::SkinRect{340, 322, 116, 38}));
    EXPECT_EQ(settings.layout.captions[1], "OK");
    EXPECT_TRUE(settings.layout.rects[2].isEmpty()); // absent key: no rectangle, no hit
    using P = RecordingSink::Problem;
    EXPECT_EQ(sink.problems,
              (std::vector<P>{{skin::SkinProblem::TooManyCommas, "skin_kbset.ini", 1}}));

    RecordingSink missingSink;
    const fs::path nowhere = m_folder / "absent";
    // All three loaders share one sink and read a folder that does not exist. Each still returns a
    // layout of full size, and the sink gets one MissingFile report per file, in call order.
    const auto lighting = skin::loadKeyboardLightingLayout(nowhere, &missingSink);
    const auto macro = skin::loadKeyboardMacroLayout(nowhere, &missingSink);
    const auto missingSettings = skin::loadKeyboardSettingsLayout(nowhere, &missingSink);
    EXPECT_EQ(lighting.layout.size(), 60);
    EXPECT_EQ(macro.layout.size(), 50);
    EXPECT_TRUE(macro.repeatRect.isEmpty());
    EXPECT_EQ(missingSettings.layout.size(), 16);
    std::vector<std::string> told;
    for (const auto& problem : missingSink.problems) {
        EXPECT_EQ(problem.problem, skin::SkinProblem::MissingFile);
        told.push_back(problem.file);
    }
    EXPECT_EQ(told, (std::vector<std::string>{"skin_color.ini", "skin_mac.ini", "skin_kbset.ini"}));
}

} // namespace
