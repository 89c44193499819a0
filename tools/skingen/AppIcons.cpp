/*
 * Draws a program's desktop icon from a short list of shapes on a 16-unit grid, in two forms:
 * antialiased PNGs at eight pixel sizes and one SVG. shapesOf picks the list, drawPng scales it by
 * size / 16 for each raster, and svgOf writes it unscaled because its viewBox is the grid itself.
 * drawAppIcons lays the results out as an icon theme tree and stops at the first PNG it cannot
 * write.
 */
#include "AppIcons.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <vector>

namespace skingen {

namespace {

const QColor kAccent(0x19, 0xe3, 0xd2);
const QColor kBody(0x1e, 0x21, 0x27);

// One shape on a 16 x 16 grid: an outlined rounded body or a filled accent bar.
struct Shape {
    // Body is drawn as a filled rounded rectangle with an accent outline. Bar is a plain accent
    // fill with no outline, so radius is only read for Body.
    enum class Kind { Body, Bar } kind;
    QRectF rect;
    qreal radius = 0;
};

// The key cap with its accent mark, and the mouse seen from above with its wheel; the same
// geometry as the programs' own icons (keyboard/gui/ProgramIcon.cpp, mouse/gui/CaliperIdentity.cpp).
std::vector<Shape> shapesOf(const QString& program) {
    // Any name other than this exact literal gets the key cap shapes, so an unknown program name
    // still produces an icon instead of failing.
    if (program == QLatin1String("caliper"))
        return {{Shape::Kind::Body, {3.5, 1.5, 9, 13}, 4.5}, {Shape::Kind::Bar, {7.25, 3.5, 1.5, 3}}};
    return {{Shape::Kind::Body, {1.5, 1.5, 13, 13}, 3}, {Shape::Kind::Bar, {4, 10, 8, 1.5}}};
}

// Maps grid units to pixels. At size 32 the unit is 2, so the key cap body {1.5, 1.5, 13, 13}
// becomes {3, 3, 26, 26}.
QRectF scaled(const QRectF& rect, qreal unit) {
    return {rect.x() * unit, rect.y() * unit, rect.width() * unit, rect.height() * unit};
}

QImage drawPng(const std::vector<Shape>& shapes, int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // At size 24 the unit is 1.5, so the outline pen is 1.5 px wide. That equals the SVG's
    // stroke-width of 1 scaled by the same factor.
    const qreal unit = size / 16.0;
    for (const Shape& shape : shapes) {
        if (shape.kind == Shape::Kind::Body) {
            // The pen is centred on the rectangle's edge. A body starting at 1.5 units with a
            // one-unit pen therefore reaches out to 1.0 and stays inside the canvas.
            painter.setPen(QPen(kAccent, unit));
            painter.setBrush(kBody);
            painter.drawRoundedRect(scaled(shape.rect, unit), shape.radius * unit, shape.radius * unit);
        } else {
            painter.fillRect(scaled(shape.rect, unit), kAccent);
        }
    }
    return image;
}

QString svgOf(const std::vector<Shape>& shapes) {
    // The viewBox equals the width and height, so shape coordinates are written as they are, with
    // no scaling.
    QString svg = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\" viewBox=\"0 0 16 16\">\n");
    for (const Shape& shape : shapes) {
        const QRectF& r = shape.rect;
        if (shape.kind == Shape::Kind::Body) {
            // QString::arg formats doubles with %g by default, so 7.25 is written as "7.25" and 9
            // as "9".
            svg += QStringLiteral("  <rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" rx=\"%5\" "
                                  "fill=\"%6\" stroke=\"%7\" stroke-width=\"1\"/>\n")
                       .arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).arg(shape.radius)
                       .arg(kBody.name(), kAccent.name());
        } else {
            svg += QStringLiteral("  <rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" fill=\"%5\"/>\n")
                       .arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).arg(kAccent.name());
        }
    }
    return svg + QStringLiteral("</svg>\n");
}

// Fails if the file cannot be opened or if fewer bytes are written than given. Truncate keeps a
// shorter file from leaving old trailing bytes.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "skingen: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

} // namespace

bool drawAppIcons(const QString& program, const QString& root) {
    const std::vector<Shape> shapes = shapesOf(program);
    // Each pixel size gets its own folder, for example ROOT/48x48/apps.
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(root).arg(size);
        const QString path = folder + QLatin1Char('/') + program + QStringLiteral(".png");
        // mkpath also succeeds when the folder already exists, so a rerun overwrites earlier
        // icons. On failure, the sizes already written stay on disk.
        if (!QDir().mkpath(folder) || !drawPng(shapes, size).save(path, "PNG")) {
            std::fprintf(stderr, "skingen: cannot write %s\n", qPrintable(path));
            return false;
        }
    }
    // Reached only after every PNG was written.
    const QString folder = root + QStringLiteral("/scalable/apps");
    return QDir().mkpath(folder) &&
           writeFile(folder + QLatin1Char('/') + program + QStringLiteral(".svg"), svgOf(shapes).toUtf8());
}

} // namespace skingen
