#pragma once

#include "SurfacePainter.h"
#include "common/skin/SkinLayout.h"

#include <QPainterPath>
#include <QString>

namespace skingen {

// The mouse main window's main_normal/over/down/mask.jpg, from skin_main_en.ini (or
// skin_main.ini) of a mouse language folder; the window draws the captions itself.
bool drawMouseMainPictures(const QString& languageFolder, const QString& skinFolder);

// What every page of the mouse window shares: the outline, the main layout (whose entries
// 0-20 are the shared controls on every page) and the look of one shared control.
QPainterPath mouseOutline(QSize size);
bool loadMouseMainLayout(const QString& languageFolder, skin::SkinLayout& layout, QSize& size);
void drawMouseSharedControl(SurfacePainter& painter, const skin::SkinRect& rect, int index, State state);

} // namespace skingen
