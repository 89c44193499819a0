#pragma once

#include <QImage>
#include <QRegion>
#include <QString>

#include <filesystem>

namespace skin {

// Loads a JPEG or PNG picture. A file that cannot be loaded gives a null image; callers draw
// nothing from it and go on.
QImage SkinLoadPicture(const std::filesystem::path& file);
QImage SkinLoadPicture(const QString& file);

// True for the mask colours that lie outside the window: every component above 100.
inline bool isOutsideColour(int red, int green, int blue) {
    return red > 100 && green > 100 && blue > 100;
}

// The window outline of a mask picture: every pixel whose colour is near white is outside,
// all others inside. height may be larger than the picture (popup menus prescribe theirs);
// rows below the picture are outside. Built from runs of inside pixels per row, with equal
// neighbouring rows merged into bands; the result is the same region as removing every
// outside pixel from the full rectangle one by one.
QRegion SkinRegionFromMask(const QImage& mask, int width, int height);
QRegion SkinRegionFromMask(const QImage& mask);

} // namespace skin
