// Under a real X server: the window is cut to its outline (the desktop shows through the cut
// corners) and the keys page carries its captions. Saves the screenshot it checks in the
// build folder (test-data/tessel-screen/tessel-screen.png) for a person to look at.
#include "ProgramFolderFixture.h"
#include "tests/support/WindowScreenshot.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using screenshot::kDesktop;
using screenshot::near;

TEST(TesselScreen, CornersShowTheDesktopAndKeysCarryCaptions) {
    ProgramFolderFixture program("tessel-screen");
    const fs::path executable = ProgramFolderFixture::sourceFolder() / "tessel";
    if (!program.laidOut() || !fs::exists(executable))
        GTEST_SKIP() << "needs the program folder";
    if (const std::string missing = screenshot::missingTools(); !missing.empty())
        GTEST_SKIP() << missing;
    const screenshot::Shot shot = screenshot::shootProgram(
        executable, {"--simulate", "--dir", QString::fromStdString(program.folder().string())},
        program.folder(), "TK-104");
    ASSERT_TRUE(shot.problem.empty()) << shot.problem;
    const int x = shot.x;
    const int y = shot.y;
    // Cut corners: top-left and bottom-right show the desktop; the middle is the window.
    EXPECT_TRUE(near(shot.screen.pixelColor(x + 3, y + 3), kDesktop)) << x << "," << y;
    EXPECT_TRUE(near(shot.screen.pixelColor(x + 1100 - 4, y + 600 - 4), kDesktop));
    EXPECT_FALSE(near(shot.screen.pixelColor(x + 550, y + 300), kDesktop));
    // The Esc key (143,138 34x34) carries a light caption in its middle.
    EXPECT_GT(screenshot::lightPixels(shot.screen, QRect(x + 148, y + 145, 24, 20)), 5);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
