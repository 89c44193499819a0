#pragma once

#include <QString>

namespace skingen {

// main_normal/over/down/mask.jpg from skin_main.ini and KB.ini of the language folder.
bool drawMainPictures(const QString& languageFolder, const QString& skinFolder);
// warning_normal/over/mask.jpg from LBWarning.ini.
bool drawWarningPictures(const QString& languageFolder, const QString& skinFolder);

} // namespace skingen
