/*
 * Tests how layout records are read. splitSkinRecord turns a comma-separated value into seven
 * fields, and hasTooManyCommas flags values with more commas than those fields take.
 * SkinLayout::append takes a rectangle and a caption from the fields. SkinRecordFile reads values
 * by section and key from an ini file and reports problems to a SkinReportSink, and each reader
 * variant differs in what it reports and how long a value it keeps.
 */
#include "common/skin/SkinLayout.h"
#include "common/skin/SkinRecordFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct SplitCase {
    const char* name;
    const char* value;
    skin::SkinFields fields;
    bool tooManyCommas;
};

// The seventh field takes everything after the sixth comma, so eight commas leave 6,7,8 in it.
// When a comma is not found, the field being read is empty and the scan restarts at the start of
// the value: 0,1,2,3,4 gives four fields, an empty one, then 0 and 1,2,3,4 from the restart.
TEST(SkinRecord, SplitsLikeTheLayoutFilesAlwaysWere) {
    const std::vector<SplitCase> cases = {
        {"final comma", "b,10,20,30,40,OK,", {"b", "10", "20", "30", "40", "OK", ""}, false},
        {"no final comma", "b,10,20,30,40,OK", {"b", "10", "20", "30", "40", "", "b,10,20,30,40,OK"}, false},
        {"five fields no final comma", "0,1,2,3,4", {"0", "1", "2", "3", "", "0", "1,2,3,4"}, false},
        {"five fields final comma", "0,1,2,3,4,", {"0", "1", "2", "3", "4", "", "0,1,2,3,4,"}, false},
        {"eight commas", "x,1,2,3,4,5,6,7,8", {"x", "1", "2", "3", "4", "5", "6,7,8"}, true},
        {"no comma", "Hi", {"Hi", "", "", "", "", "", ""}, false},
        // After a failed search the scan starts over, so leading fields come round again.
        {"text record", "t,Hi,", {"t", "Hi", "", "t", "Hi", "", "t,Hi,"}, false},
        {"name record", "Fire,", {"Fire", "", "Fire", "", "Fire", "", "Fire,"}, false},
        {"empty", "", {"", "", "", "", "", "", ""}, false},
    };
    for (const SplitCase& c : cases) {
        EXPECT_EQ(skin::splitSkinRecord(c.value), c.fields) << c.name;
        EXPECT_EQ(skin::hasTooManyCommas(c.value), c.tooManyCommas) << c.name;
    }
}

// Fields 1 to 4 give the rectangle and field 5 the caption; a value without commas gives an empty
// rectangle.
TEST(SkinRecord, LayoutRecordGivesRectangleAndCaption) {
    skin::SkinLayout layout;
    layout.append(skin::splitSkinRecord("b,10,20,30,40,OK,"));
    layout.append(skin::splitSkinRecord("b,10,20,30,40,OK"));
    layout.append(skin::splitSkinRecord("x,1,2,3,4,5,6,7,8"));
    layout.append(skin::splitSkinRecord("Hi"));
    EXPECT_EQ(layout.rects[0], (skin::SkinRect{10, 20, 30, 40}));
    EXPECT_EQ(layout.captions[0], "OK");
    EXPECT_EQ(layout.rects[1], (skin::SkinRect{10, 20, 30, 40}));
    EXPECT_EQ(layout.captions[1], "");
    EXPECT_EQ(layout.rects[2], (skin::SkinRect{1, 2, 3, 4}));
    EXPECT_EQ(layout.captions[2], "5");
    EXPECT_EQ(layout.rects[3], (skin::SkinRect{}));
    EXPECT_TRUE(layout.rects[3].isEmpty());
}

class RecordingSink : public skin::SkinReportSink {
public:
    // Keeps the problem and the key of each report; the path is not kept.
    void report(skin::SkinProblem problem, const fs::path&, int key) override {
        problems.emplace_back(problem, key);
    }
    std::vector<std::pair<skin::SkinProblem, int>> problems;
};

class SkinFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The file is written again before each test: key 0 is an ordinary record, key 1 has eight
        // commas, and key 2 is 300 characters with no comma.
        m_folder = fs::path(TC_BINARY_DIR) / "test-data" / "skin-record";
        fs::create_directories(m_folder);
        std::ofstream(m_folder / "layout.ini")
            << "[BUTTONPOS]\n0=b,10,20,30,40,OK,\n1=x,1,2,3,4,5,6,7,8\n2=" << std::string(300, 'a')
            << "\n";
    }
    fs::path m_folder;
};

TEST_F(SkinFileTest, EachReaderVariantReportsItsOwnWay) {
    struct Case {
        skin::SkinReadVariant variant;
        bool reportsMissing;
        bool reportsCommas;
        size_t longValue;
    };
    const std::vector<Case> cases = {
        {skin::SkinReadVariant::KeyboardMain, true, true, 259},
        {skin::SkinReadVariant::KeyboardSettings, true, true, 259},
        {skin::SkinReadVariant::KeyboardWarning, false, false, 259},
        {skin::SkinReadVariant::MouseMain, true, true, 99},
        {skin::SkinReadVariant::MouseKeyCapture, true, true, 259},
    };
    for (const Case& c : cases) {
        const int variant = static_cast<int>(c.variant);
        RecordingSink sink;
        const skin::SkinRecordFile file(m_folder / "layout.ini", c.variant, &sink);
        // The second read uses a lower-case section name and still finds its record. Key 2 comes
        // back cut to the variant's own length. Every variant except KeyboardWarning reports key
        // 1's extra commas.
        EXPECT_EQ(file.read("BUTTONPOS", 0)[5], "OK") << variant;
        EXPECT_EQ(file.read("buttonpos", 1)[1], "1") << variant;
        EXPECT_EQ(file.read("BUTTONPOS", 2)[0].size(), c.longValue) << variant;
        EXPECT_EQ(sink.problems.size(), c.reportsCommas ? 1u : 0u) << variant;

        RecordingSink missingSink;
        const skin::SkinRecordFile missing(m_folder / "absent.ini", c.variant, &missingSink);
        // Each key of a missing file reads as empty fields.
        for (int key = 0; key < 3; ++key)
            EXPECT_EQ(missing.read("BUTTONPOS", key), skin::SkinFields{}) << variant;
        // Told once per file, not once per record.
        EXPECT_EQ(missingSink.problems.size(), c.reportsMissing ? 1u : 0u) << variant;
    }
}

TEST_F(SkinFileTest, OneCallFormReadsOneRecord) {
    RecordingSink sink;
    const auto fields = skin::SkinReadRecord(m_folder / "layout.ini", "BUTTONPOS", 1,
                                             skin::SkinReadVariant::KeyboardMain, &sink);
    // Key 1 still yields its caption 5, while its extra commas are reported together with the key.
    EXPECT_EQ(fields[5], "5");
    ASSERT_EQ(sink.problems.size(), 1u);
    EXPECT_EQ(sink.problems[0], std::make_pair(skin::SkinProblem::TooManyCommas, 1));
}

TEST(SkinLayoutFiles, ShippedEnglishMainLayoutHasAllRecords) {
    const fs::path folder = fs::path(TC_SOURCE_DIR) / "assets/keyboard/lang/1_INI_EN";
    RecordingSink sink;
    const auto main = skin::loadKeyboardMainLayout(folder, &sink);
    // The shipped English files must read without any report, with 190 main records, a non-empty
    // edit rectangle and three non-empty warning buttons.
    EXPECT_TRUE(sink.problems.empty());
    ASSERT_EQ(main.layout.size(), 190);
    EXPECT_FALSE(main.editRect.isEmpty());
    // Every key record is either a real key (non-empty, with a label) or an unused slot.
    for (int i = 30; i < 190; ++i) {
        const auto& rect = main.layout.rects[static_cast<size_t>(i)];
        EXPECT_EQ(rect.isEmpty(), main.layout.labels[static_cast<size_t>(i)].empty()) << i;
    }
    const auto warning = skin::loadKeyboardWarningLayout(folder);
    ASSERT_EQ(warning.size(), 3);
    for (const auto& rect : warning.rects)
        EXPECT_FALSE(rect.isEmpty());
}

} // namespace
