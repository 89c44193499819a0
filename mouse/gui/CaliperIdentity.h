#pragma once

#include <QIcon>

namespace caliper {

// The name the running copy listens under, so a second start finds it.
inline constexpr const char* kInstanceName = "COrn_CalixApp";
// The notification-area icon and its two menu entries.
inline constexpr int kTrayIconId = 153;
inline constexpr int kCommandShow = 1011;
inline constexpr int kCommandExit = 1013;
// UniqueName entries of the tray menu texts; TipName entry of the device-absent message.
inline constexpr int kNameTrayShow = 18;
inline constexpr int kNameTrayExit = 19;
inline constexpr int kTipNoMouse = 1;
inline constexpr int kTipRecordingBusy = 26;
// The product's web page, opened by the window's web page control.
inline constexpr const char* kWebsiteAddress = "https://caliper.example.org/";

// The window and tray icon, drawn in the skin's colours.
QIcon caliperIcon();

} // namespace caliper
