#pragma once

namespace tessel {

// The name the keyboard program shows as its window title, in the notification area and in
// its messages.
inline constexpr const char* kProductTitle = "Tessel TK-104 RGB keyboard";
// The licence the About box names. The project has not settled it yet; this text is the one
// place to change when it does.
inline constexpr const char* kLicence = "not chosen yet (see the README)";
// The name of the single-instance socket.
inline constexpr const char* kInstanceName = "tessel";

// Window message and command numbers of the main window.
inline constexpr int kTrayIconId = 141;
inline constexpr int kCommandShow = 1011;
inline constexpr int kCommandAbout = 1012;
inline constexpr int kCommandExit = 1013;
inline constexpr int kProfileBoxId = 1001;

// Text entries the start-up shows.
inline constexpr int kTipLayoutFileMissing = 25;
inline constexpr int kTipLayoutFormatError = 26;
inline constexpr int kTipNoKeyboard = 51;
inline constexpr int kTipIdentityFailed = 52;
inline constexpr int kTipBadCurrentProfile = 53;
inline constexpr int kTipBadProfileCount = 54;
inline constexpr int kTipWhileRecording = 27;
inline constexpr int kNameTrayShow = 83;
inline constexpr int kNameTrayExit = 84;

} // namespace tessel
