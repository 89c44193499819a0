#pragma once

#include "platform/os/Autostart.h"

namespace ui {

class TrayIcon;

// The tray menu's "Start at login" entry: checked while the user's XDG autostart entry for
// the program exists, and a click writes or removes that entry. The entry starts the running
// executable with --minimized, straight into the notification area.
void offerStartAtLogin(TrayIcon& tray, platform::AutostartEntry entry);

inline constexpr const char* kStartAtLoginText = "Start at login";

} // namespace ui
