#pragma once

#include "common/keys/TextTables.h"
#include "common/skin/KeyboardMenuData.h"
#include "common/skin/MouseMenuData.h"

#include <QString>

#include <filesystem>

namespace demo {

// Text files for the demo when no language folder is given: the labels the popups read, in
// English, written into folder as KbIndexText.ini (keyboard) and language_en.ini (mouse).
void writeDemoTexts(const std::filesystem::path& folder);

// The fixed lists each kind shows in the demo.
void fillKeyboardData(int kind, skin::KeyboardMenuData& data);
void fillMouseData(int kind, skin::MouseMenuData& data);

} // namespace demo
