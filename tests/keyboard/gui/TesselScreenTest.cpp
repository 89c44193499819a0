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

// Real pointer input: hovering a key opens its popup above the key (a window of its own), and
// a press on LIGHTING shows the lighting page with its colour swatches.
TEST(TesselScreen, KeyPopupAndLightingPageUnderTheRealPointer) {
    ProgramFolderFixture program("tessel-screen-input");
    const fs::path executable = ProgramFolderFixture::sourceFolder() / "tessel";
    if (!program.laidOut() || !fs::exists(executable))
        GTEST_SKIP() << "needs the program folder";
    if (const std::string missing = screenshot::missingTools(); !missing.empty())
        GTEST_SKIP() << missing;
    const QStringList arguments{"--simulate", "--dir", QString::fromStdString(program.folder().string())};
    // Key "1" (181,195 34x34): its popup is 110 x 110 just above it.
    const screenshot::Shot hover = screenshot::shootProgram(
        executable, arguments, program.folder(), "TK-104", [](int x, int y) {
            screenshot::shell(QStringLiteral("xdotool mousemove %1 %2 sleep 0.2 mousemove %3 %4")
                                  .arg(x + 20).arg(y + 300).arg(x + 198).arg(y + 212));
        });
    ASSERT_TRUE(hover.problem.empty()) << hover.problem;
    hover.screen.save(QString::fromStdString((fs::path(TC_BINARY_DIR) / "test-data" / "tessel-screen-popup.png").string()));
    // The popup's text sits in its middle, 20 pixels above: light pixels there.
    EXPECT_GT(screenshot::lightPixels(hover.screen, QRect(hover.x + 148, hover.y + 195 - 111 + 20, 100, 40)), 5);

    const screenshot::Shot lighting = screenshot::shootProgram(
        executable, arguments, program.folder(), "TK-104", [](int x, int y) {
            screenshot::shell(QStringLiteral("xdotool mousemove %1 %2 click 1 mousemove %3 %4")
                                  .arg(x + 427).arg(y + 90).arg(x + 20).arg(y + 300));
        });
    ASSERT_TRUE(lighting.problem.empty()) << lighting.problem;
    lighting.screen.save(QString::fromStdString((fs::path(TC_BINARY_DIR) / "test-data" / "tessel-screen-lighting.png").string()));
    // The first swatch (380,160 38x38) is filled with a colour, not the dark skin.
    const QColor swatch = lighting.screen.pixelColor(lighting.x + 399, lighting.y + 179);
    EXPECT_GT(swatch.saturation(), 100) << swatch.name().toStdString();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
