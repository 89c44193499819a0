// The lighting page, macro page and key settings dialog layouts of every keyboard language
// folder: every record the windows read is there, placed exactly as in English, inside its
// window and clear of the other controls, and every record keeps the record rules.
#include "common/keys/LanguageFolder.h"
#include "common/keys/TextRecord.h"
#include "common/keys/TextTables.h"
#include "common/skin/KeyboardPageLayouts.h"
#include "platform/ini/IniFile.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Root of the keyboard language folders; folderOf appends the indexed folder name to it.
const fs::path kLanguages = fs::path(TC_SOURCE_DIR) / "assets" / "keyboard" / "lang";
constexpr size_t kWidth = keys::TextTables::kKeyboardTextWidth;

// Inclusive at both ends, so range(0, 15) yields sixteen keys; a first value above the last gives
// an empty list.
std::vector<int> range(int first, int last) {
    std::vector<int> keys;
    for (int key = first; key <= last; ++key)
        keys.push_back(key);
    return keys;
}

// The first list is taken by value, so each call appends to its own copy and nested joins keep the
// written order.
std::vector<int> join(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

fs::path folderOf(int index) {
    return kLanguages / keys::LanguageFolderName(index);
}

// Collects each problem the loaders report as "file key" text, for example "skin_mac.ini 12"; the
// problem kind itself is dropped.
class CountingSink : public skin::SkinReportSink {
  public:
    void report(skin::SkinProblem, const fs::path& file, int key) override {
        told.push_back(file.filename().string() + " " + std::to_string(key));
    }
    std::vector<std::string> told;
};

// One language's three layouts, read by the program's own loaders.
struct PageLayouts {
    skin::KeyboardLightingLayout lighting;
    skin::KeyboardMacroLayout macro;
    skin::KeyboardSettingsLayout settings;
    std::vector<std::string> problems;
};

// One sink is shared by the three loaders, and a braced initializer evaluates in order, so
// problems lists lighting, then macro, then settings reports.
PageLayouts load(const fs::path& folder) {
    CountingSink sink;
    PageLayouts layouts{skin::loadKeyboardLightingLayout(folder, &sink),
                        skin::loadKeyboardMacroLayout(folder, &sink),
                        skin::loadKeyboardSettingsLayout(folder, &sink),
                        {}};
    // The sink is local, so its reports are copied out before it is destroyed.
    layouts.problems = sink.told;
    return layouts;
}

// English is loaded once, on first use, and serves as the reference layout for every test.
const PageLayouts& english() {
    static const PageLayouts layouts = load(kLanguages / "1_INI_EN");
    return layouts;
}

// Records the windows act on or draw (the others may be empty).
struct Required {
    const char* file;
    const char* section;
    std::vector<int> keys;
};
// Only records that must exist are listed; any other key may be absent or empty in a language.
const std::vector<Required>& requiredRecords() {
    static const std::vector<Required> required = {
        // swatches, enable switches, single/multi, selection buttons, mode and reaction
        // buttons, sliders, symmetry, directions, and the areas greyed out by mode.
        {"skin_color.ini", "BUTTONPOS",
         join(range(0, 15),
              join(range(21, 27), join({35, 36, 40, 41, 45}, join(range(47, 56), {58, 59}))))},
        {"skin_mac.ini", "BUTTONPOS", {1, 2, 3, 5, 6, 7, 8, 12}},
        {"skin_mac.ini", "EDIT", {2}},
        {"skin_mac.ini", "MACRODISPLAY", {1, 2, 3}},
        {"skin_kbset.ini", "BUTTONPOS", range(0, 15)},
    };
    return required;
}

// The size value is wrapped as "size,<value>," so readLayoutRecord takes its first two numbers as
// x and y; size=800,600 gives a frame 800 wide and 600 high at 0,0.
QRect pictureFrame(const fs::path& file) {
    const auto document = ini::IniDocument::load(file);
    const auto size =
        keys::readLayoutRecord("size," + document.readString("PICTURE", "size", "", kWidth) + ",");
    return QRect(0, 0, size.x, size.y);
}

// Rectangles are compared as text such as "10,20 30x40", so a mismatch prints both positions in
// full.
std::string describe(const skin::SkinRect& rect) {
    return std::to_string(rect.x) + "," + std::to_string(rect.y) + " " +
           std::to_string(rect.width) + "x" + std::to_string(rect.height);
}

// The whole rectangle must lie within the frame; a rectangle sharing the frame's edge still counts
// as inside.
bool inside(const skin::SkinRect& rect, const QRect& frame) {
    return frame.contains(rect.toQRect());
}

// Pairs of records among `records` (in the same layout) whose rectangles share a pixel.
std::vector<std::pair<int, int>> overlaps(const skin::SkinLayout& layout,
                                          const std::vector<int>& records) {
    std::vector<std::pair<int, int>> found;
    // Each unordered pair is tested once, since j starts after i; a pair is reported in the order
    // its records appear in the list.
    for (size_t i = 0; i < records.size(); ++i)
        for (size_t j = i + 1; j < records.size(); ++j) {
            // Record numbers index rects directly, so every number passed in must be below the
            // layout's size.
            const auto& a = layout.rects[static_cast<size_t>(records[i])];
            const auto& b = layout.rects[static_cast<size_t>(records[j])];
            // Empty rectangles never count, so records a language leaves unplaced cannot produce
            // an overlap.
            if (!a.isEmpty() && !b.isEmpty() && a.toQRect().intersects(b.toQRect()))
                found.emplace_back(records[i], records[j]);
        }
    return found;
}

// Each pair becomes "a/b " with a trailing space; no pairs give an empty string, which the tests
// compare against.
std::string listed(const std::vector<std::pair<int, int>>& pairs) {
    std::string text;
    for (const auto& [a, b] : pairs)
        text += std::to_string(a) + "/" + std::to_string(b) + " ";
    return text;
}

} // namespace

TEST(PageLayoutContent, EveryFolderHasEveryRecordWithTheRecordRules) {
    for (int index = 0; index < keys::kLanguageCount; ++index)
        for (const auto& required : requiredRecords()) {
            const fs::path file = folderOf(index) / required.file;
            const auto document = ini::IniDocument::load(file);
            // ASSERT ends the whole test at the first missing file, since that file's records
            // cannot be checked.
            ASSERT_TRUE(document.exists()) << file;
            std::set<std::string> present;
            // Every key present in the section is checked for the record rules, and present
            // remembers the keys so that the required ones can be looked up afterwards.
            for (const auto& key : document.keyNames(required.section)) {
                present.insert(key);
                const std::string value = *document.find(required.section, key);
                const std::string where = file.string() + " [" + required.section + "] " + key;
                EXPECT_TRUE(!value.empty() && value.back() == ',') << where;
                EXPECT_FALSE(keys::splitRecord(value).tooManyCommas) << where;
                EXPECT_EQ(ini::cutToChars(value, kWidth), value) << where;
            }
            for (int key : required.keys)
                EXPECT_TRUE(present.count(std::to_string(key))) << file << " lacks " << key;
        }
}

TEST(PageLayoutContent, EveryLanguagePlacesEveryControlAsEnglishDoes) {
    const PageLayouts& en = english();
    // The reference itself must load without any reported problem, or every comparison below would
    // be against a faulty layout.
    EXPECT_TRUE(en.problems.empty());
    for (int index = 0; index < keys::kLanguageCount; ++index) {
        const std::string name = folderOf(index).filename().string();
        const PageLayouts local = load(folderOf(index));
        // The message, including problems.front(), is only evaluated when the expectation fails,
        // which is exactly when problems is not empty.
        EXPECT_TRUE(local.problems.empty()) << name << ": " << local.problems.front();
        const std::vector<std::pair<const skin::SkinLayout*, const skin::SkinLayout*>> pairs = {
            {&local.lighting.layout, &en.lighting.layout},
            {&local.macro.layout, &en.macro.layout},
            {&local.settings.layout, &en.settings.layout}};
        for (const auto& [mine, theirs] : pairs) {
            // ASSERT stops here on a size mismatch, because the loop indexes both layouts by
            // English's record count.
            ASSERT_EQ(mine->size(), theirs->size()) << name;
            for (int record = 0; record < theirs->size(); ++record) {
                const auto at = static_cast<size_t>(record);
                // Position and size must equal English record by record, not merely lie close to
                // it.
                EXPECT_EQ(describe(mine->rects[at]), describe(theirs->rects[at]))
                    << name << " record " << record;
                // Only whether a caption exists is compared; the wording may differ between
                // languages.
                EXPECT_EQ(mine->captions[at].empty(), theirs->captions[at].empty())
                    << name << " record " << record << " '" << mine->captions[at] << "'";
            }
        }
        EXPECT_EQ(describe(local.macro.repeatRect), describe(en.macro.repeatRect)) << name;
        // The count comes from English; each local display is compared at the same position and
        // numbered from 1 in messages.
        for (size_t display = 0; display < en.macro.displays.size(); ++display)
            EXPECT_EQ(describe(local.macro.displays[display]), describe(en.macro.displays[display]))
                << name << " display " << display + 1;
        // The window keeps one rectangle for the profile box; reading this file must not move it.
        const auto main = skin::loadKeyboardMainLayout(folderOf(index), nullptr);
        // The macro file's profile box must land on the rectangle the main layout already gives
        // the edit field.
        EXPECT_EQ(describe(local.macro.profileBox()), describe(main.editRect)) << name;
    }
}

TEST(PageLayoutContent, PagesSitBelowTheTabsClearOfTheMainButtons) {
    const PageLayouts& en = english();
    const fs::path folder = kLanguages / "1_INI_EN";
    // ASSERT because an empty frame would make every page rectangle fail the inside check.
    const QRect window = pictureFrame(folder / "skin_main.ini");
    ASSERT_FALSE(window.isEmpty());
    const auto main = skin::loadKeyboardMainLayout(folder, nullptr);
    // Main records 0-12 still take the pointer on the macro and lighting pages.
    std::vector<skin::SkinRect> pageRects;
    for (const auto& rect : en.lighting.layout.rects)
        pageRects.push_back(rect);
    for (const auto& rect : en.macro.layout.rects)
        pageRects.push_back(rect);
    // The repeat field and the two lists sit over the macro page, so they are checked like its
    // records.
    pageRects.push_back(en.macro.repeatRect);
    pageRects.push_back(en.macro.macroList());
    pageRects.push_back(en.macro.eventList());
    for (const auto& rect : pageRects) {
        // Records without a rectangle take no place on the page and are skipped.
        if (rect.isEmpty())
            continue;
        EXPECT_TRUE(inside(rect, window)) << describe(rect);
        // Main records 0-12, inclusive, are tested against every page rectangle.
        for (int record = 0; record <= 12; ++record) {
            const auto& button = main.layout.rects[static_cast<size_t>(record)];
            EXPECT_FALSE(!button.isEmpty() && button.toQRect().intersects(rect.toQRect()))
                << "page rectangle " << describe(rect) << " meets main record " << record;
        }
    }
}

TEST(PageLayoutContent, ControlsThatTakeThePointerDoNotOverlap) {
    const PageLayouts& en = english();
    // Lighting: records 0-50 are controls and labels; 51 and up only mark greyed areas.
    EXPECT_EQ(listed(overlaps(en.lighting.layout, range(0, 50))), "");
    // Macro page: every record, plus the list and field widgets laid over the page.
    skin::SkinLayout macro = en.macro.layout;
    // A copy of the macro layout gets the three widget rectangles appended, so overlaps can
    // address them as records after the file's own.
    for (const auto& rect : {en.macro.repeatRect, en.macro.macroList(), en.macro.eventList()})
        macro.rects.push_back(rect);
    // Covers every record of the extended copy; an empty layout gives range(0, -1), which is an
    // empty list.
    EXPECT_EQ(listed(overlaps(macro, range(0, macro.size() - 1))), "");
    // Settings dialog: records 13 and 14 share their place (the key name counts only in the key
    // tab, the menu never does); nothing else meets.
    EXPECT_EQ(listed(overlaps(en.settings.layout, range(0, 15))), "13/14 ");
    const QRect dialog = pictureFrame(kLanguages / "1_INI_EN" / "skin_kbset.ini");
    ASSERT_FALSE(dialog.isEmpty());
    // All sixteen settings records, 0-15, must lie within the dialog's picture frame.
    for (int record = 0; record < 16; ++record)
        EXPECT_TRUE(inside(en.settings.layout.rects[static_cast<size_t>(record)], dialog))
            << record;
}

TEST(PageLayoutContent, GreyedAreasCoverTheControlsTheyDisable) {
    const auto& rects = english().lighting.layout.rects;
    // Each listed control must lie wholly inside the area rectangle; both are looked up by record
    // number in the English lighting layout.
    auto covers = [&](int area, std::vector<int> controls) {
        for (int control : controls)
            EXPECT_TRUE(rects[static_cast<size_t>(area)].toQRect().contains(
                rects[static_cast<size_t>(control)].toQRect()))
                << "area " << area << " control " << control;
    };
    covers(51, {36});                 // reaction type
    covers(52, {40});                 // brightness
    covers(53, {45, 47, 48, 49, 50}); // direction and symmetry
    covers(54, {41});                 // speed
    covers(55, range(0, 6));          // swatches
    covers(56, {49});                 // direction 2
    covers(58, range(21, 27));        // selection
    covers(59, {14, 15});             // single/multi
}
