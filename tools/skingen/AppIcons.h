#pragma once

#include <QString>

namespace skingen {

// Writes the desktop icons of PROGRAM ("tessel" or "caliper") as an icon theme tree:
// ROOT/<N>x<N>/apps/PROGRAM.png for the usual hicolor sizes and ROOT/scalable/apps/PROGRAM.svg,
// all drawn from one shape list, the one the programs draw their window and tray icons from.
bool drawAppIcons(const QString& program, const QString& root);

} // namespace skingen
