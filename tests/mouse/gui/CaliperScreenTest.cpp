// Under a real X server: the window is cut to its outline (the desktop shows through the cut
// corners) and the button labels carry their function names. Saves the screenshot it checks
// in the build folder (test-data/caliper-screen/caliper-screen.png) for a person to look at.
#include "CaliperProgramFolder.h"
#include "tests/support/WindowScreenshot.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using screenshot::kDesktop;
using screenshot::near;

TEST(CaliperScreen, CornersShowTheDesktopAndLabelsCarryText) {
    CaliperProgramFolder program("caliper-screen");
    const fs::path executable = CaliperProgramFolder::sourceFolder() / "caliper";
    if (!program.laidOut() || !fs::exists(executable))
        GTEST_SKIP() << "needs the program folder";
    if (const std::string missing = screenshot::missingTools(); !missing.empty())
        GTEST_SKIP() << missing;
    const screenshot::Shot shot = screenshot::shootProgram(
        executable, {"--simulate", "--dir", QString::fromStdString(program.folder().string())},
        program.folder(), "Caliper Gaming Mouse");
    ASSERT_TRUE(shot.problem.empty()) << shot.problem;
    const int x = shot.x;
    const int y = shot.y;
    // Cut corners: top-left and bottom-right show the desktop; the middle is the window.
    EXPECT_TRUE(near(shot.screen.pixelColor(x + 3, y + 3), kDesktop)) << x << "," << y;
    EXPECT_TRUE(near(shot.screen.pixelColor(x + 960 - 4, y + 600 - 4), kDesktop));
    EXPECT_FALSE(near(shot.screen.pixelColor(x + 480, y + 300), kDesktop));
    // Button 1's label (40,150 220x32) carries the name of its function.
    EXPECT_GT(screenshot::lightPixels(shot.screen, QRect(x + 110, y + 155, 120, 22)), 5);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
