/*
 * Checks the skin picture helpers: the region built from a mask against its colour threshold,
 * against a slow pixel-by-pixel reference on random masks, and against the shipped main mask;
 * loading a missing picture; rectangle hit testing; and the hover tracker that decides when to
 * repaint.
 */
#include "common/skin/SkinHitTest.h"
#include "common/skin/SkinPicture.h"

#include <QGuiApplication>
#include <QImage>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// The outline built the slow way: the full rectangle with every outside pixel removed one by
// one. The fast builder must give exactly this region.
QRegion pixelByPixel(const QImage& mask, int width, int height) {
    // Starts from the whole prescribed area and visits each pixel once, so XOR with its 1x1 square
    // removes that pixel.
    QRegion region(0, 0, width, height);
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            const bool inPicture = x < mask.width() && y < mask.height();
            // Pixels past the picture's edge count as white, which the threshold test below shows
            // to be outside.
            const QRgb pixel = inPicture ? mask.pixel(x, y) : qRgb(255, 255, 255);
            if (skin::isOutsideColour(qRed(pixel), qGreen(pixel), qBlue(pixel)))
                region = region.xored(QRegion(x, y, 1, 1));
        }
    }
    return region;
}

TEST(SkinRegion, ThresholdIsStrictlyAboveOneHundred) {
    struct Case {
        QRgb colour;
        bool inside;
    };
    // A pixel is outside only when red, green and blue all exceed 100: 101,101,101 is outside, but
    // any one channel at 100 keeps it inside.
    const Case cases[] = {
        {qRgb(101, 101, 101), false}, {qRgb(100, 255, 255), true}, {qRgb(255, 255, 255), false},
        {qRgb(0, 0, 0), true},        {qRgb(255, 100, 255), true}, {qRgb(255, 255, 100), true},
    };
    for (const Case& c : cases) {
        QImage mask(3, 3, QImage::Format_RGB32);
        mask.fill(c.colour);
        const QRegion region = skin::SkinRegionFromMask(mask);
        EXPECT_EQ(region.contains(QPoint(1, 1)), c.inside) << std::hex << c.colour;
    }
}

TEST(SkinRegion, SameRegionAsRemovingPixelsOneByOne) {
    QRandomGenerator random(7);
    for (int round = 0; round < 20; ++round) {
        QImage mask(23, 17, QImage::Format_RGB32);
        for (int y = 0; y < mask.height(); ++y)
            for (int x = 0; x < mask.width(); ++x) {
                // One pixel in three gets level 200, and with green from 200 to 239 every channel
                // exceeds 100, so it is outside; level 40 gives channels of at most 79, so it is
                // inside.
                const int level = random.bounded(3) == 0 ? 200 : 40;
                mask.setPixel(x, y, qRgb(level, level + random.bounded(40), level));
            }
        // A few identical rows so that bands are merged.
        for (int x = 0; x < mask.width(); ++x)
            mask.setPixel(x, 5, mask.pixel(x, 4));
        // With 26 by 22 the three extra columns and five extra rows must all come out as outside.
        EXPECT_EQ(skin::SkinRegionFromMask(mask), pixelByPixel(mask, 23, 17)) << round;
        // A prescribed height taller (and a width wider) than the picture: outside there.
        EXPECT_EQ(skin::SkinRegionFromMask(mask, 26, 22), pixelByPixel(mask, 26, 22)) << round;
    }
}

TEST(SkinRegion, ShippedMainMaskCutsTheCornersAway) {
    const std::filesystem::path mask =
        std::filesystem::path(TC_BINARY_DIR) / "keyboard-program/1/skins/main_mask.jpg";
    // TC_BINARY_DIR comes from the build; without the laid-out program folder the test is skipped,
    // not failed.
    if (!std::filesystem::exists(mask))
        GTEST_SKIP() << "program folder not laid out";
    const QImage picture = skin::SkinLoadPicture(mask);
    ASSERT_FALSE(picture.isNull());
    const QRegion region = skin::SkinRegionFromMask(picture);
    EXPECT_FALSE(region.contains(QPoint(0, 0)));
    EXPECT_FALSE(region.contains(QPoint(picture.width() - 1, picture.height() - 1)));
    EXPECT_TRUE(region.contains(QPoint(picture.width() / 2, picture.height() / 2)));
    EXPECT_GT(region.rectCount(), 1);
}

TEST(SkinPictureLoad, MissingFileGivesNullPicture) {
    EXPECT_TRUE(skin::SkinLoadPicture(std::filesystem::path("/nonexistent/main_normal.jpg")).isNull());
}

TEST(SkinHitTest, EdgesOverlapsAndMisses) {
    // Rectangles are x, y, width, height with the right and bottom edges excluded: the first
    // covers 10 to 29, the second 15 to 34, and the empty third is never hit.
    const std::vector<skin::SkinRect> rects = {{10, 10, 20, 20}, {15, 15, 20, 20}, {0, 0, 0, 0}};
    struct Case {
        QPoint point;
        int lastIndex;
        int expected;
    };
    // 255 means no hit, and where rectangles overlap, as at 20,20, the lower index wins. lastIndex
    // is inclusive: with 0 only the first rectangle is searched, so 32,32 misses, while 9, past
    // the end, still finds the second.
    const Case cases[] = {
        {{10, 10}, 2, 0},  {{29, 29}, 2, 0},  {{30, 20}, 2, 1},   {{20, 30}, 2, 1},
        {{34, 20}, 2, 1},  {{35, 20}, 2, 255}, {{20, 35}, 2, 255}, {{20, 20}, 2, 0},
        {{0, 0}, 2, 255},  {{32, 32}, 0, 255}, {{32, 32}, 9, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(skin::SkinHitTest(c.point, rects, c.lastIndex), c.expected)
            << c.point.x() << "," << c.point.y() << " last " << c.lastIndex;
}

TEST(SkinHitTest, HoverRedrawsOnlyOnChange) {
    // The tracker starts at 255, no hit, and update returns true only when the index changes.
    skin::HoverTracker hover;
    EXPECT_EQ(hover.index(), 255);
    EXPECT_FALSE(hover.update(255)); // outside to outside: no repaint
    EXPECT_TRUE(hover.update(3));
    EXPECT_FALSE(hover.update(3));
    EXPECT_TRUE(hover.update(255));
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
