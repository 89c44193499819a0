// Which window system the programs ask Qt for in X11 and Wayland sessions.
#include "platform/ui/SessionPlatform.h"

#include <gtest/gtest.h>

namespace {

// Each case gives the Wayland socket name, session type, X display, QT_QPA_PLATFORM and arguments,
// in that order.
TEST(SessionPlatform, WaylandWithXWaylandRunsOnXcbUnlessTheUserChose) {
    struct Case {
        const char* name;
        ui::SessionEnvironment session;
        const char* expected;
    };
    // Only xcb is ever asked for, and only when a Wayland hint and an X display are both present
    // and neither the environment nor an argument chooses a platform; empty means nothing is asked
    // for.
    const Case cases[] = {
        {"X11 session", {"", "x11", ":0", "", {}}, ""},
        {"Wayland with XWayland", {"wayland-0", "wayland", ":0", "", {}}, "xcb"},
        {"Wayland socket without a session type", {"wayland-0", "", ":1", "", {}}, "xcb"},
        {"Wayland session type without the socket name", {"", "wayland", ":0", "", {}}, "xcb"},
        {"Wayland without XWayland", {"wayland-0", "wayland", "", "", {}}, ""},
        {"QT_QPA_PLATFORM chosen", {"wayland-0", "wayland", ":0", "wayland", {}}, ""},
        {"-platform given", {"wayland-0", "wayland", ":0", "", {"-platform", "wayland"}}, ""},
        {"--platform given", {"wayland-0", "wayland", ":0", "", {"--simulate", "--platform", "wayland"}}, ""},
        {"--platform= given", {"wayland-0", "wayland", ":0", "", {"--platform=wayland"}}, ""},
        {"no display at all", {"", "tty", "", "", {}}, ""},
    };
    // The case name is printed with any failure.
    for (const Case& c : cases)
        EXPECT_EQ(ui::platformForSession(c.session), c.expected) << c.name;
}

} // namespace
