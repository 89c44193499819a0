// X11Input on a real X server: synthesized keys reach a window, synthesized pointer motion moves
// the pointer, and the pointer speed it sets is given back at exit. A window and a connection of
// the test's own observe the effects.
#include "platform/input/X11Input.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

// Last: Xlib defines macros (None, Bool, Status) that clash with names in other headers.
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace {

using Clock = std::chrono::steady_clock;

class X11InputTest : public ::testing::Test {
  protected:
    Display* display = nullptr;
    Window window = 0;
    std::unique_ptr<input::X11Input> input;

    void SetUp() override {
        if (!std::getenv("DISPLAY") || !*std::getenv("DISPLAY"))
            GTEST_SKIP() << "no X display (DISPLAY is not set)";
        display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr) << "cannot connect to " << std::getenv("DISPLAY");
        auto opened = input::X11Input::open();
        if (!opened.input)
            GTEST_SKIP() << opened.error;
        input = std::move(opened.input);
    }
    void TearDown() override {
        if (window)
            XDestroyWindow(display, window);
        if (display)
            XCloseDisplay(display);
    }

    // A mapped window with the input focus that reports key presses and releases.
    void openFocusedWindow() {
        const int screen = DefaultScreen(display);
        window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, 200, 200, 0,
                                     BlackPixel(display, screen), WhitePixel(display, screen));
        XSelectInput(display, window, KeyPressMask | KeyReleaseMask | StructureNotifyMask);
        XMapRaised(display, window);
        XEvent event;
        ASSERT_TRUE(waitFor(MapNotify, event)) << "the window was never mapped";
        XSetInputFocus(display, window, RevertToParent, CurrentTime);
        XSync(display, False);
    }

    // Waits up to two seconds for an event of a type on the test's window.
    bool waitFor(int type, XEvent& event) {
        const auto end = Clock::now() + std::chrono::seconds(2);
        while (Clock::now() < end) {
            while (XPending(display)) {
                XNextEvent(display, &event);
                if (event.type == type && event.xany.window == window)
                    return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    void pointerAt(int& x, int& y) {
        Window root = 0, child = 0;
        int windowX = 0, windowY = 0;
        unsigned mask = 0;
        XQueryPointer(display, DefaultRootWindow(display), &root, &child, &x, &y, &windowX,
                      &windowY, &mask);
    }
};

TEST_F(X11InputTest, SynthesizedKeyReachesTheFocusedWindow) {
    openFocusedWindow();
    input->key(0x04, true); // the A key
    input->key(0x04, false);
    const KeyCode expected = XKeysymToKeycode(display, XK_a);
    XEvent event;
    ASSERT_TRUE(waitFor(KeyPress, event)) << "no key press arrived";
    EXPECT_EQ(event.xkey.keycode, expected);
    ASSERT_TRUE(waitFor(KeyRelease, event)) << "no key release arrived";
    EXPECT_EQ(event.xkey.keycode, expected);
}

TEST_F(X11InputTest, SynthesizedMotionMovesThePointer) {
    // Without acceleration a relative move is taken as it is.
    int numerator = 0, denominator = 0, threshold = 0;
    XGetPointerControl(display, &numerator, &denominator, &threshold);
    XChangePointerControl(display, True, True, 1, 1, 1000);
    XWarpPointer(display, None, DefaultRootWindow(display), 0, 0, 0, 0, 100, 100);
    XSync(display, False);
    input->move(30, -20);
    int x = 0, y = 0;
    const auto end = Clock::now() + std::chrono::seconds(2);
    do {
        XSync(display, False);
        pointerAt(x, y);
    } while ((x != 130 || y != 80) && Clock::now() < end &&
             (std::this_thread::sleep_for(std::chrono::milliseconds(5)), true));
    XChangePointerControl(display, True, True, numerator, std::max(denominator, 1), threshold);
    XSync(display, False);
    EXPECT_EQ(x, 130);
    EXPECT_EQ(y, 80);
}

TEST_F(X11InputTest, PointerSpeedIsSetAndGivenBackAtExit) {
    int numerator = 0, denominator = 0, threshold = 0;
    XGetPointerControl(display, &numerator, &denominator, &threshold);

    ASSERT_TRUE(input->setPointerSpeed(15));
    int setNumerator = 0, setDenominator = 0, setThreshold = 0;
    XSync(display, False);
    XGetPointerControl(display, &setNumerator, &setDenominator, &setThreshold);
    EXPECT_EQ(setNumerator * 10, 15 * setDenominator) << setNumerator << "/" << setDenominator;
    int speed = 0;
    ASSERT_TRUE(input->pointerSpeed(speed));
    EXPECT_EQ(speed, 15);
    ASSERT_TRUE(input->setPointerSpeed(4)); // a second change keeps the first saved value
    ASSERT_TRUE(input->pointerSpeed(speed));
    EXPECT_EQ(speed, 4);

    input->restore();
    int restoredNumerator = 0, restoredDenominator = 0, restoredThreshold = 0;
    XSync(display, False);
    XGetPointerControl(display, &restoredNumerator, &restoredDenominator, &restoredThreshold);
    EXPECT_EQ(restoredNumerator, numerator);
    EXPECT_EQ(restoredDenominator, denominator);
    EXPECT_EQ(restoredThreshold, threshold);
}

} // namespace
