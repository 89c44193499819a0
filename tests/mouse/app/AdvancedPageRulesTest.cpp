// The advanced page's slider formulas and level switches, and the lighting preview's phases.
#include "mouse/app/AdvancedRules.h"
#include "mouse/app/LightingPreview.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace mouse::advanced;

TEST(AdvancedRules, SpeedSlider) {
    struct Case {
        int offset, width;
        int speed;
    };
    const Case cases[] = {
        {0, 600, 1},   {59, 600, 1},  {60, 600, 2},  {299, 600, 5}, {599, 600, 10},
        // A wide slider: 9 near the end reads as 10 from 577 pixels on.
        {576, 700, 9}, {577, 700, 10}, {629, 700, 10}, {630, 700, 10}, {699, 700, 10},
    };
    for (const Case& c : cases)
        EXPECT_EQ(speedAt(100 + c.offset, 100, c.width), c.speed) << c.offset << " of " << c.width;
    EXPECT_EQ(speedBarWidth(10, 600), 600);
    EXPECT_EQ(speedBarWidth(3, 600), 180);
}

TEST(AdvancedRules, FireTimeSlider) {
    struct Case {
        int offset, width;
        uint32_t time;
    };
    const Case cases[] = {
        {0, 380, 8},     // the far left gives 8, never less
        {10, 380, 8},    // 7 ms becomes 8
        {11, 380, 8},    // 8 stays 8
        {12, 380, 9},    {190, 380, 150},
        {373, 380, 294}, // near the end but before pixel 374
        {377, 380, 297}, // pixel 374 or more, but below 298
        {378, 380, 300},  // 298 from pixel 374 on reads as 300
        {379, 380, 300},
        {380, 400, 285}, // a wider slider needs t >= 298 as well
    };
    for (const Case& c : cases)
        EXPECT_EQ(fireTimeAt(50 + c.offset, 50, c.width), c.time) << c.offset << " of " << c.width;
    EXPECT_EQ(fireTimeStep(8, -1), 8u);
    EXPECT_EQ(fireTimeStep(300, +1), 300u);
    EXPECT_EQ(fireTimeStep(9, -1), 8u);
    EXPECT_EQ(fireTimeStep(299, +1), 300u);
    EXPECT_EQ(fireTimeBarWidth(300, 380), 380);
    EXPECT_EQ(fireTimeBarWidth(150, 380), 190);
}

std::string levels(const mouse::MouseProfile& p) {
    std::string text;
    for (int k = 0; k < 4; ++k)
        text += p.dpiEnabled[static_cast<size_t>(k)] ? (p.dpiLevel == k ? 'C' : 'e') : '-';
    return text;
}

mouse::MouseProfile withLevels(const std::string& text) {
    mouse::MouseProfile p;
    for (int k = 0; k < 4; ++k) {
        p.dpiEnabled[static_cast<size_t>(k)] = text[static_cast<size_t>(k)] != '-';
        if (text[static_cast<size_t>(k)] == 'C')
            p.dpiLevel = k;
    }
    return p;
}

// Levels written as four letters: C current (enabled), e enabled, - disabled.
TEST(AdvancedRules, LevelSwitches) {
    struct Case {
        const char* before;
        int level;
        const char* after;
    };
    const Case cases[] = {
        {"C---", 0, "C---"}, // the only enabled level stays enabled and current
        {"e-eC", 3, "C-e-"}, // current 3 with 0 and 2 enabled: 3 wraps to 0
        {"eCe-", 1, "e-C-"}, // the next level upwards
        {"Ce-e", 3, "Ce--"}, // not current: only the switch changes
        {"C-e-", 1, "Cee-"}, // a disabled level becomes enabled, the current one stays
        {"-C--", 1, "-C--"}, // the last enabled level
    };
    for (const Case& c : cases) {
        mouse::MouseProfile p = withLevels(c.before);
        toggleLevel(p, c.level);
        EXPECT_EQ(levels(p), c.after) << c.before << " switch " << c.level;
    }
    mouse::MouseProfile p = withLevels("C-e-");
    EXPECT_FALSE(makeCurrent(p, 1)) << "a disabled level cannot become current";
    EXPECT_EQ(levels(p), "C-e-");
    EXPECT_TRUE(makeCurrent(p, 2));
    EXPECT_EQ(levels(p), "e-C-");
}

TEST(AdvancedRules, DpiSliderSnapsPerModel) {
    struct Case {
        mouse::MouseModel model;
        int steps;
        int endLabel;
    };
    for (const Case c : {Case{0, 12, 4800}, Case{1, 17, 7200}, Case{3, 17, 7200}, Case{2, 5, 3200}}) {
        EXPECT_EQ(mouse::dpiStepCount(c.model), c.steps) << "model " << c.model;
        EXPECT_EQ(dpiEndLabel(c.model), c.endLabel) << "model " << c.model;
        const int width = 600;
        std::vector<int> seen;
        for (int x = -20; x <= width + 20; ++x) {
            const int p = dpiPositionAt(40 + x, 40, width, c.steps);
            ASSERT_GE(p, 1) << "model " << c.model << " x " << x;
            ASSERT_LE(p, c.steps) << "model " << c.model << " x " << x;
            if (seen.empty() || seen.back() != p)
                seen.push_back(p);
        }
        ASSERT_EQ(static_cast<int>(seen.size()), c.steps) << "model " << c.model << ": every position, in order";
        for (int i = 0; i < c.steps; ++i)
            EXPECT_EQ(seen[static_cast<size_t>(i)], i + 1);
        EXPECT_EQ(dpiBarWidth(c.steps - 1, width, c.steps), width);
    }
    // Five steps of 120 pixels: position 1 up to the middle of the second step.
    EXPECT_EQ(dpiPositionAt(40 + 119, 40, 600, 5), 1);
    EXPECT_EQ(dpiPositionAt(40 + 120, 40, 600, 5), 1);
    EXPECT_EQ(dpiPositionAt(40 + 180, 40, 600, 5), 2);
    EXPECT_EQ(dpiPositionAt(40 + 540, 40, 600, 5), 5);
    EXPECT_EQ(dpiPositionAt(40 + 539, 40, 600, 5), 4);
    EXPECT_EQ(dpiBarWidth(1, 600, 5), 240);
}

// Colours of the preview by phase: the shown level, or "off".
std::vector<std::string> phases(int modeSent, int count, std::vector<int>* waits, int startLevel = 0,
                                int levelAt = -1, int newLevel = 0) {
    mouse::LightingPreview preview;
    preview.start(startLevel);
    std::vector<std::string> seen;
    int level = startLevel;
    for (int i = 0; i < count; ++i) {
        if (i == levelAt)
            level = newLevel;
        const int wait = preview.step(level, modeSent);
        if (waits)
            waits->push_back(wait);
        seen.push_back(preview.lightOff() ? "off" : std::to_string(preview.shownLevel()));
    }
    return seen;
}

TEST(LightingPreview, PhasesByModeLastSent) {
    std::vector<int> waits;
    EXPECT_EQ(phases(0, 9, &waits),
              (std::vector<std::string>{"off", "1", "off", "2", "off", "3", "off", "0", "off"}));
    EXPECT_EQ(waits, std::vector<int>(9, 1200));
    waits.clear();
    EXPECT_EQ(phases(1, 4, &waits, 2), (std::vector<std::string>{"off", "3", "off", "0"}));
    EXPECT_EQ(waits, std::vector<int>(4, 800));
    EXPECT_EQ(phases(3, 3, nullptr, 1), (std::vector<std::string>{"off", "off", "off"}));
    EXPECT_EQ(phases(2, 3, nullptr, 1), (std::vector<std::string>{"1", "1", "1"}));
}

// The mouse switches to level 3 during the third phase: its colour shows for 2 s, then the
// cycle goes on from it.
TEST(LightingPreview, LevelChangeOnTheMouseShowsTheNewColourFirst) {
    std::vector<int> waits;
    EXPECT_EQ(phases(0, 5, &waits, 0, 2, 3), (std::vector<std::string>{"off", "1", "3", "off", "0"}));
    EXPECT_EQ(waits, (std::vector<int>{1200, 1200, 2000, 1200, 1200}));
}

} // namespace
