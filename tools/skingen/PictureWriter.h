#pragma once

#include <QImage>
#include <QPainterPath>
#include <QString>

namespace skingen {

// Writes one picture as JPEG; false (with a message on stderr) when it cannot be written.
bool writePicture(const QImage& image, const QString& path, int quality = 92);

// The mask of a surface: black inside the outline, white outside, drawn without smoothing so
// that every pixel is clearly one or the other.
QImage maskPicture(QSize size, const QPainterPath& shape);

// Reads "size=W,H" of section PICTURE of a layout file; fallback when absent.
QSize pictureSize(const QString& layoutFile, QSize fallback);

} // namespace skingen
