#include "common/skin/SkinPaint.h"

#include <algorithm>
#include <cstdlib>

#include "common/skin/SkinPicture.h"

#include <QFontMetrics>
#include <QPainter>

namespace skin {

std::filesystem::path SkinPictureSet::path(const std::filesystem::path& skinFolder,
                                           const std::string& base, const char* state) {
    return skinFolder / (base + "_" + state + ".jpg");
}

SkinPictureSet SkinPictureSet::load(const std::filesystem::path& skinFolder,
                                    const std::string& base) {
    return {SkinLoadPicture(path(skinFolder, base, "normal")),
            SkinLoadPicture(path(skinFolder, base, "over")),
            SkinLoadPicture(path(skinFolder, base, "down"))};
}

void drawBackground(QPainter& painter, const QImage& picture) {
    if (!picture.isNull())
        painter.drawImage(QPoint(0, 0), picture);
}

void drawButton(QPainter& painter, const QImage& picture, const SkinRect& rect) {
    if (picture.isNull() || rect.isEmpty())
        return;
    painter.drawImage(rect.toQRect(), picture, rect.toQRect());
}

namespace {

// The widest line of a caption drawn in these metrics.
int widestLine(const QFontMetrics& metrics, const QStringList& lines) {
    int widest = 0;
    for (const QString& line : lines)
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

// The caption split at its middle-most space into two lines; one line when it has no space.
QStringList splitAtSpace(const QString& text) {
    int best = -1;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char(' ') &&
            (best < 0 || std::abs(i - text.size() / 2) < std::abs(best - text.size() / 2)))
            best = i;
    }
    if (best <= 0 || best >= text.size() - 1)
        return {text};
    return {text.left(best), text.mid(best + 1)};
}

constexpr double kSmallestScale = 0.6;

} // namespace

// A caption wider than its rectangle (long key names in some languages) is first broken into
// two lines at a space where the rectangle is tall enough, then drawn smaller, down to 60 % of
// the font, and cut with an ellipsis after that, so it never runs over its neighbours.
FittedCaption fitCaption(const SkinRect& rect, const QString& text, const QFont& font) {
    FittedCaption fitted{font, {text}, false};
    const int room = std::max(rect.width - 2, 1);
    const QFontMetrics full(font);
    if (full.horizontalAdvance(text) <= room || font.pointSizeF() <= 0)
        return fitted;
    // The scale at which the lines fit the width, and two lines also the height.
    auto scaleFor = [&](const QStringList& lines) {
        double scale = std::min(1.0, static_cast<double>(room) / widestLine(full, lines));
        if (lines.size() > 1)
            scale = std::min(scale, static_cast<double>(rect.height + 2) / (lines.size() * full.height()));
        return scale;
    };
    double scale = scaleFor(fitted.lines);
    const QStringList twoLines = splitAtSpace(text);
    if (twoLines.size() == 2 && scaleFor(twoLines) > scale) {
        fitted.lines = twoLines;
        scale = scaleFor(twoLines);
    }
    // Fonts do not scale exactly: step down until the real metrics fit, to the smallest size.
    scale = std::max(kSmallestScale, scale);
    for (;;) {
        fitted.font.setPointSizeF(font.pointSizeF() * scale);
        if (widestLine(QFontMetrics(fitted.font), fitted.lines) <= room || scale <= kSmallestScale)
            break;
        scale = std::max(kSmallestScale, scale - 0.03);
    }
    const QFontMetrics metrics(fitted.font);
    for (QString& line : fitted.lines) {
        if (metrics.horizontalAdvance(line) > room) {
            line = metrics.elidedText(line, Qt::ElideRight, room);
            fitted.elided = true;
        }
    }
    return fitted;
}

void drawCaption(QPainter& painter, const SkinRect& rect, const QString& text, const QFont& font,
                 const QColor& colour) {
    if (text.isEmpty())
        return;
    const FittedCaption fitted = fitCaption(rect, text, font);
    const QFontMetrics metrics(fitted.font);
    const int lineCount = static_cast<int>(fitted.lines.size());
    const int textHeight = metrics.height() * lineCount;
    int y = rect.y + (rect.height - textHeight) / 2;
    painter.setFont(fitted.font);
    painter.setPen(colour);
    painter.setBackgroundMode(Qt::TransparentMode);
    for (const QString& line : fitted.lines) {
        const int x = rect.x + (rect.width - metrics.horizontalAdvance(line)) / 2;
        painter.drawText(QPoint(x, y + metrics.ascent()), line);
        y += metrics.height();
    }
}

} // namespace skin
