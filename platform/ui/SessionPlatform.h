#pragma once

#include <string>
#include <vector>

namespace ui {

// What decides the window system the programs run on.
struct SessionEnvironment {
    std::string waylandDisplay;  // $WAYLAND_DISPLAY
    std::string sessionType;     // $XDG_SESSION_TYPE
    std::string display;         // $DISPLAY (set by XWayland in a Wayland session)
    std::string qpaPlatform;     // $QT_QPA_PLATFORM
    std::vector<std::string> arguments;
};

// The programs grab the keyboard, synthesise input and cut their windows to shape through X11,
// none of which a Wayland client may do. In a Wayland session with XWayland they therefore run
// on XWayland ("xcb"), unless the user chose a platform (-platform/--platform or
// QT_QPA_PLATFORM). Empty: leave the choice to Qt.
std::string platformForSession(const SessionEnvironment& session);

// Reads the environment and argv and, where platformForSession says so, sets QT_QPA_PLATFORM
// before the application object is made.
void chooseSessionPlatform(int argc, char** argv);

} // namespace ui
