/*
 * Decides, before the Qt application exists, whether to force Qt onto X11. platformForSession
 * makes the decision from a SessionEnvironment alone. chooseSessionPlatform fills that environment
 * from the process environment and argv, and exports QT_QPA_PLATFORM only when the answer is not
 * empty.
 */
#include "platform/ui/SessionPlatform.h"

#include <cstdlib>

namespace ui {

std::string platformForSession(const SessionEnvironment& session) {
    // A platform the user chose, through the variable or a flag, always wins and leaves Qt's
    // default untouched.
    if (!session.qpaPlatform.empty())
        return {};
    for (const std::string& argument : session.arguments) {
        if (argument == "-platform" || argument == "--platform" ||
            argument.rfind("-platform=", 0) == 0 || argument.rfind("--platform=", 0) == 0)
            return {};
    }
    const bool wayland = !session.waylandDisplay.empty() || session.sessionType == "wayland";
    // A Wayland session without DISPLAY, that is without XWayland, returns empty and leaves the
    // choice to Qt.
    if (wayland && !session.display.empty())
        return "xcb";
    return {};
}

void chooseSessionPlatform(int argc, char** argv) {
    const auto value = [](const char* name) {
        const char* text = std::getenv(name);
        // An unset variable becomes an empty string and is treated the same as one set to empty.
        return std::string(text != nullptr ? text : "");
    };
    SessionEnvironment session{value("WAYLAND_DISPLAY"), value("XDG_SESSION_TYPE"), value("DISPLAY"),
                               value("QT_QPA_PLATFORM"), {}};
    // Starts at 1 so that the program path in argv[0] is not read as an argument.
    for (int i = 1; i < argc; ++i)
        session.arguments.emplace_back(argv[i]);
    const std::string platform = platformForSession(session);
    if (!platform.empty())
        ::setenv("QT_QPA_PLATFORM", platform.c_str(), 1);
}

} // namespace ui
