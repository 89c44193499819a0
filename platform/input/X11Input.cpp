/*
 * Sends synthetic key, button and pointer motion events to an X server through XTest, and reads
 * and changes its pointer acceleration, all over one display connection made by open(). Key codes
 * from linuxKeyForUsage are shifted by 8 into X key codes and checked against the server's own
 * range. The acceleration is saved before the first change and written back by restore(), which
 * also returns the in-memory wheel line count to its first saved value. Without libxtst the same
 * interface remains, but open() always fails and the X calls do nothing.
 */
#include "platform/input/X11Input.h"

#include "platform/input/UsageKeycodes.h"

#include <algorithm>
#include <cstdlib>

#ifdef TC_HAVE_XTEST
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#endif

namespace input {

#ifdef TC_HAVE_XTEST

// Owns the display and closes it on destruction, so each early return in open() drops a half-made
// connection without leaking it.
struct X11Input::Connection {
    Display* display = nullptr;
    // The widest key code range X allows; XDisplayKeycodes narrows it to the server's own range
    // once connected.
    int minKeycode = 8;
    int maxKeycode = 255;
    ~Connection() {
        if (display)
            XCloseDisplay(display);
    }
};

X11Input::OpenResult X11Input::open() {
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name)
        return {nullptr, "no X display (DISPLAY is not set)"};
    auto connection = std::make_unique<Connection>();
    connection->display = XOpenDisplay(name);
    if (!connection->display)
        return {nullptr, std::string("cannot connect to X display ") + name};
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(connection->display, &eventBase, &errorBase, &major, &minor))
        return {nullptr, "the X server has no XTest extension"};
    XDisplayKeycodes(connection->display, &connection->minKeycode, &connection->maxKeycode);
    return {std::unique_ptr<X11Input>(new X11Input(std::move(connection))), {}};
}

void X11Input::key(uint8_t usage, bool down) {
    std::lock_guard lock(m_mutex);
    // A code the table leaves at 0 becomes 8, which the check below turns away; a key whose Linux
    // code is 30 becomes X key code 38.
    const int keycode = linuxKeyForUsage(usage) + 8;
    if (keycode == 8 || keycode < m_connection->minKeycode || keycode > m_connection->maxKeycode)
        return;
    XTestFakeKeyEvent(m_connection->display, static_cast<unsigned>(keycode), down, CurrentTime);
    // Flushes so the event leaves now instead of waiting in Xlib's output buffer for some later
    // request.
    XFlush(m_connection->display);
}

namespace {
unsigned xButton(MouseButton which) {
    // X numbers left 1, middle 2 and right 3; any value other than Left and Right is sent as
    // button 2.
    return which == MouseButton::Left ? 1 : which == MouseButton::Right ? 3 : 2;
}
} // namespace

void X11Input::button(MouseButton which, bool down) {
    std::lock_guard lock(m_mutex);
    XTestFakeButtonEvent(m_connection->display, xButton(which), down, CurrentTime);
    XFlush(m_connection->display);
}

bool X11Input::isButtonDown(MouseButton which) {
    std::lock_guard lock(m_mutex);
    Display* display = m_connection->display;
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned mask = 0;
    // Reads the button state from the server's pointer mask rather than from anything this object
    // sent.
    XQueryPointer(display, DefaultRootWindow(display), &root, &child, &rootX, &rootY, &x, &y,
                  &mask);
    const unsigned bit = which == MouseButton::Left    ? Button1Mask
                         : which == MouseButton::Right ? Button3Mask
                                                       : Button2Mask;
    return (mask & bit) != 0;
}

void X11Input::move(int dx, int dy) {
    std::lock_guard lock(m_mutex);
    XTestFakeRelativeMotionEvent(m_connection->display, dx, dy, CurrentTime);
    XFlush(m_connection->display);
}

// Speed 10 is the plain 1:1 pointer; every step is a tenth more or less acceleration.
bool X11Input::pointerSpeed(int& speed) {
    std::lock_guard lock(m_mutex);
    int numerator = 0, denominator = 0, threshold = 0;
    XGetPointerControl(m_connection->display, &numerator, &denominator, &threshold);
    if (denominator <= 0)
        return false;
    // Turns the acceleration fraction into tenths, rounded to nearest: 3/2 gives (30 + 1) / 2 =
    // 15, and 1/1 gives 10.
    speed = std::clamp((numerator * 10 + denominator / 2) / denominator, 0, 20);
    return true;
}

bool X11Input::setPointerSpeed(int speed) {
    std::lock_guard lock(m_mutex);
    Display* display = m_connection->display;
    // Only the first change saves the acceleration, so restore() brings back what was there before
    // the program set any speed.
    if (!m_savedAcceleration) {
        XGetPointerControl(display, &m_savedNumerator, &m_savedDenominator, &m_savedThreshold);
        m_savedAcceleration = true;
    }
    // Writes speed/10 as the acceleration with a threshold of 4 pixels: speed 15 sets 15/10, one
    // and a half times.
    XChangePointerControl(display, True, True, std::clamp(speed, 1, 20), 10, 4);
    XFlush(display);
    return true;
}

void X11Input::restore() {
    std::lock_guard lock(m_mutex);
    if (m_savedAcceleration) {
        XChangePointerControl(m_connection->display, True, True, m_savedNumerator,
                              std::max(m_savedDenominator, 1), m_savedThreshold);
        XFlush(m_connection->display);
        m_savedAcceleration = false;
    }
    // -1 means no wheel value was saved; resetting it lets the next setWheelLines save afresh.
    if (m_savedWheelLines >= 0)
        m_wheelLines = m_savedWheelLines;
    m_savedWheelLines = -1;
}

#else // no libxtst at build time

struct X11Input::Connection {};

X11Input::OpenResult X11Input::open() {
    return {nullptr, "this build has no X input support (libxtst was missing)"};
}
void X11Input::key(uint8_t, bool) {}
void X11Input::button(MouseButton, bool) {}
bool X11Input::isButtonDown(MouseButton) { return false; }
void X11Input::move(int, int) {}
bool X11Input::pointerSpeed(int&) { return false; }
bool X11Input::setPointerSpeed(int) { return false; }
void X11Input::restore() {}

#endif

X11Input::X11Input(std::unique_ptr<Connection> connection) : m_connection(std::move(connection)) {}

X11Input::~X11Input() = default;

bool X11Input::wheelLines(int& lines) {
    std::lock_guard lock(m_mutex);
    lines = m_wheelLines;
    return true;
}

bool X11Input::setWheelLines(int lines) {
    std::lock_guard lock(m_mutex);
    // As with the acceleration, only the first change saves the value that restore() puts back.
    if (m_savedWheelLines < 0)
        m_savedWheelLines = m_wheelLines;
    m_wheelLines = lines;
    return true;
}

} // namespace input
