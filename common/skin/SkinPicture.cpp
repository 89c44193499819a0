/*
 * Loads skin pictures as RGB32 images and turns a mask picture into a window region: each row is
 * split into runs of inside pixels, and consecutive rows with identical runs merge into one band
 * of rectangles.
 */
#include "common/skin/SkinPicture.h"

#include <QImageReader>

#include <vector>

namespace skin {

QImage SkinLoadPicture(const QString& file) {
    QImageReader reader(file);
    // Orientation metadata is ignored so pixels stay where the layout coordinates expect them.
    reader.setAutoTransform(false);
    QImage image = reader.read();
    if (image.isNull())
        return {};
    // RGB32 lets the mask scan read each scanline as QRgb values.
    return image.convertToFormat(QImage::Format_RGB32);
}

QImage SkinLoadPicture(const std::filesystem::path& file) {
    return SkinLoadPicture(QString::fromStdString(file.string()));
}

namespace {

// The inside runs of one row as (start, end) pairs.
std::vector<std::pair<int, int>> insideRuns(const QImage& mask, int y, int width) {
    std::vector<std::pair<int, int>> runs;
    // Rows below the picture have no runs, so they are outside.
    if (y >= mask.height())
        return runs;
    const auto* line = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
    const int pictureWidth = std::min(width, mask.width());
    int start = -1;
    for (int x = 0; x < pictureWidth; ++x) {
        const QRgb pixel = line[x];
        const bool inside = !isOutsideColour(qRed(pixel), qGreen(pixel), qBlue(pixel));
        if (inside && start < 0)
            start = x;
        if (!inside && start >= 0) {
            runs.emplace_back(start, x);
            start = -1;
        }
    }
    // A run reaching the right edge ends at pictureWidth.
    if (start >= 0)
        runs.emplace_back(start, pictureWidth);
    return runs; // columns beyond the picture read as white: outside
}

} // namespace

QRegion SkinRegionFromMask(const QImage& maskPicture, int width, int height) {
    if (maskPicture.isNull() || width <= 0 || height <= 0)
        return {};
    const QImage mask = maskPicture.format() == QImage::Format_RGB32 ||
                                maskPicture.format() == QImage::Format_ARGB32
                            ? maskPicture
                            : maskPicture.convertToFormat(QImage::Format_RGB32);
    std::vector<QRect> rects;
    std::vector<std::pair<int, int>> bandRuns;
    int bandTop = 0;
    auto closeBand = [&](int bandEnd) {
        for (const auto& [start, end] : bandRuns)
            rects.emplace_back(start, bandTop, end - start, bandEnd - bandTop);
    };
    for (int y = 0; y < height; ++y) {
        auto runs = insideRuns(mask, y, width);
        // Rows 0 to 9 each with the run (2, 30) merge into one rectangle (2, 0, 28, 10).
        if (y > 0 && runs == bandRuns)
            continue;
        closeBand(y);
        bandRuns = std::move(runs);
        bandTop = y;
    }
    // Closes the last band at height, which no row of the loop does for it.
    closeBand(height);
    QRegion region;
    region.setRects(rects.data(), static_cast<int>(rects.size()));
    return region;
}

QRegion SkinRegionFromMask(const QImage& mask) {
    return SkinRegionFromMask(mask, mask.width(), mask.height());
}

} // namespace skin
