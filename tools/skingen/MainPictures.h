#pragma once

#include "SkinStyle.h"

#include <QPainterPath>
#include <QString>

namespace skin {
struct KeyboardMainLayout;
}

namespace skingen {

// main_normal/over/down/mask.jpg from skin_main.ini and KB.ini of the language folder.
bool drawMainPictures(const QString& languageFolder, const QString& skinFolder);
class SurfacePainter;
// What every page of the main window shows: the backdrop, the wordmark, the profile box and
// the main buttons 1-12 (the page tabs, Apply, the profile and file buttons, the languages).
void drawMainChrome(SurfacePainter& painter, const skin::KeyboardMainLayout& main, const QPainterPath& shape,
                    State state);
QPainterPath mainOutline(QSize size);
// warning_normal/over/mask.jpg from LBWarning.ini.
bool drawWarningPictures(const QString& languageFolder, const QString& skinFolder);

} // namespace skingen
