#pragma once

#include <QString>

namespace skingen {

// The lighting page (led_normal/over/down.jpg and led_null.jpg, the picture that greys the
// controls a mode does not use) from skin_color.ini, and the macro page
// (advanced_normal/over/down.jpg) from skin_mac.ini, each with the main window's shared
// buttons from skin_main.ini.
bool drawPagePictures(const QString& languageFolder, const QString& skinFolder);

} // namespace skingen
