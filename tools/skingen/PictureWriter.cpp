/*
 * Holds the helpers every picture set uses: a JPEG writer that reports failures on stderr, a
 * black-and-white mask of an outline, and a reader for the picture size a layout file gives.
 */
#include "PictureWriter.h"

#include "platform/ini/IniFile.h"

#include <QImageWriter>
#include <QPainter>

#include <cstdio>

namespace skingen {

bool writePicture(const QImage& image, const QString& path, int quality) {
    QImageWriter writer(path, "jpg");
    writer.setQuality(quality);
    if (!writer.write(image)) {
        std::fprintf(stderr, "skingen: cannot write %s: %s\n", qPrintable(path),
                     qPrintable(writer.errorString()));
        return false;
    }
    return true;
}

QImage maskPicture(QSize size, const QPainterPath& shape) {
    QImage mask(size, QImage::Format_RGB32);
    mask.fill(Qt::white);
    QPainter painter(&mask);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillPath(shape, Qt::black);
    return mask;
}

QSize pictureSize(const QString& layoutFile, QSize fallback) {
    const auto document = ini::IniDocument::load(layoutFile.toStdString());
    // A missing key reads as empty, which splits into one part and so returns the fallback.
    const QString value = QString::fromStdString(document.readString("PICTURE", "size", "", 32));
    const QStringList parts = value.split(',');
    if (parts.size() != 2)
        return fallback;
    // A part that is not a number reads as 0 and then fails the range check; "800, 600" gives 800
    // by 600 after trimming.
    const QSize size(parts[0].trimmed().toInt(), parts[1].trimmed().toInt());
    // Either side outside 50 to 4000 falls back to the given size.
    if (size.width() < 50 || size.height() < 50 || size.width() > 4000 || size.height() > 4000)
        return fallback;
    return size;
}

} // namespace skingen
