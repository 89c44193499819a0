#pragma once

#include "common/skin/SkinRect.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>
#include <QStringList>

#include <filesystem>

class QPainter;

namespace skin {

// The pictures of one skinned surface: base name + _normal/_over/_down/_mask.jpg in the skin
// folder. A missing picture stays null and its layer is not drawn.
struct SkinPictureSet {
    QImage normal;
    QImage over;
    QImage down;

    static SkinPictureSet load(const std::filesystem::path& skinFolder, const std::string& base);
    static std::filesystem::path path(const std::filesystem::path& skinFolder,
                                      const std::string& base, const char* state);
};

// Copies the whole picture to (0, 0).
void drawBackground(QPainter& painter, const QImage& picture);
// Copies one button's rectangle from a state picture to the same place.
void drawButton(QPainter& painter, const QImage& picture, const SkinRect& rect);
// How a caption is drawn in its rectangle: the font (possibly made smaller), one line or two
// (broken at a space), and whether a line still had to be cut with an ellipsis.
struct FittedCaption {
    QFont font;
    QStringList lines;
    bool elided = false;
};
FittedCaption fitCaption(const SkinRect& rect, const QString& text, const QFont& font);

// Draws a caption centred in its rectangle on a transparent background:
// x = left + (width - text width) / 2, y = top + (height - text height) / 2.
void drawCaption(QPainter& painter, const SkinRect& rect, const QString& text, const QFont& font,
                 const QColor& colour);

} // namespace skin
