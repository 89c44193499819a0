#pragma once

#include <QString>

namespace skingen {

// The pictures of the mouse window's other pages and of its key capture dialog, from the
// layout files of a mouse language folder: advanced_*, mac_*, the lighting page's set
// (color_normal_pink, color_over_red, color_down_purple, color_over_blue, color_normal_gray,
// each showing the preview light in its colour), the DPI slider's knob moveRect.png and
// keyset_normal/over/down/mask.jpg.
bool drawMousePagePictures(const QString& languageFolder, const QString& skinFolder);

} // namespace skingen
