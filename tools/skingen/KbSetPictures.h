#pragma once

#include <QString>

namespace skingen {

// The key settings dialog's pictures from skin_kbset.ini: kbset_mask.jpg and the three sets
// kb_set_* (default, key and disable tabs), kb_macset_* (macro tab) and kb_extend_* (the
// function list tabs), each normal, over and down.
bool drawKeyboardSettingsPictures(const QString& languageFolder, const QString& skinFolder);

} // namespace skingen
