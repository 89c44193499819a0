/*
 * Checks that interface font sizes, held in tenths of a point, fall as screen density rises, and
 * that the fonts built for a density use Arial at those sizes.
 */
#include "platform/ui/InterfaceFonts.h"

#include <gtest/gtest.h>

namespace {

TEST(InterfaceFonts, SizesFollowTheScreenDensity) {
    struct Case {
        double dpi;
        int main;
        int small;
    };
    // In every row the small size is four tenths below the main size; at 110 dpi, 10.4 pt × 96 /
    // 110 ≈ 9.1 pt gives 91.
    const Case cases[] = {
        {96, 104, 100},  {120, 80, 76},  {144, 70, 66},  {168, 60, 56}, {192, 60, 56},
        {240, 47, 43},   {288, 37, 33},
        // Densities between the usual steps keep the pixel height of the 96 dpi font.
        {110, 91, 87},   {72, 139, 135},
    };
    for (const Case& c : cases) {
        const ui::FontSizes sizes = ui::fontSizesFor(c.dpi);
        EXPECT_EQ(sizes.mainTenths, c.main) << c.dpi;
        EXPECT_EQ(sizes.smallTenths, c.small) << c.dpi;
    }
    // At 120 dpi the table gives 80 and 76 tenths, so the fonts report 8.0 and 7.6 points.
    const auto fonts = ui::InterfaceFonts::forDensity(120);
    EXPECT_EQ(fonts.main().family(), "Arial");
    EXPECT_DOUBLE_EQ(fonts.main().pointSizeF(), 8.0);
    EXPECT_DOUBLE_EQ(fonts.small().pointSizeF(), 7.6);
}

} // namespace
