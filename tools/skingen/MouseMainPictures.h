#pragma once

#include <QString>

namespace skingen {

// The mouse main window's main_normal/over/down/mask.jpg, from skin_main_en.ini (or
// skin_main.ini) of a mouse language folder; the window draws the captions itself.
bool drawMouseMainPictures(const QString& languageFolder, const QString& skinFolder);

} // namespace skingen
