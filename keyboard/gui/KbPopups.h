#pragma once

#include "common/skin/KeyboardMenuData.h"
#include "common/skin/PopupOwner.h"
#include "keyboard/app/KbAppModel.h"
#include "platform/ui/InterfaceFonts.h"

#include <memory>

class QWidget;

namespace tessel {

// The skinned popups of a keyboard window: our skin, the window's fonts and the keyboard's
// menu texts, with every choice posted back to the window.
std::unique_ptr<skin::PopupOwner> makeKeyboardPopups(QWidget& window, kb::KbAppModel& model,
                                                     const ui::InterfaceFonts& fonts,
                                                     skin::KeyboardMenuData& menu);

} // namespace tessel
