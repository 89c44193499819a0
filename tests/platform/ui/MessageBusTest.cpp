/*
 * Exercises the window message bus and its users. Posts from a worker thread are queued and reach
 * the window on its own thread, in order, only once the event loop runs, while a send is handled
 * before it returns. The tray icon turns its menu actions and double clicks into messages posted
 * to its owner window. Setting an outline sizes the window, masks it and makes it frameless.
 */
#include "platform/ui/MessageBus.h"
#include "platform/ui/SkinnedWindow.h"
#include "platform/ui/TrayIcon.h"

#include <QApplication>
#include <QMenu>
#include <QThread>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

// Records every message and checks that each one is handled on the thread the window belongs to;
// returning true reports the message as handled.
class RecordingWindow : public ui::SkinnedWindow {
public:
    bool onMessage(const ui::WindowMessage& message) override {
        EXPECT_EQ(QThread::currentThread(), thread());
        received.push_back(message);
        return true;
    }
    std::vector<ui::WindowMessage> received;
};

// Runs the event loop five times so that queued posts are delivered before the checks.
void drainEvents() {
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

TEST(MessageBus, PostsFromOtherThreadsArriveOnTheWindowThreadInOrder) {
    RecordingWindow window;
    std::thread worker([&window] {
        for (int i = 0; i < 50; ++i)
            ui::MessageBus::post(&window, ui::WindowMessage{ui::msg::DeviceChange,
                                                            ui::msg::DeviceRemoval, i, "path"});
    });
    worker.join();
    EXPECT_TRUE(window.received.empty()); // nothing is handled before the loop runs
    drainEvents();
    ASSERT_EQ(window.received.size(), 50u);
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(window.received[static_cast<size_t>(i)].message, ui::msg::DeviceChange);
        EXPECT_EQ(window.received[static_cast<size_t>(i)].lParam, i);
        EXPECT_EQ(window.received[static_cast<size_t>(i)].text, "path");
    }
}

TEST(MessageBus, SendHandlesAtOnce) {
    RecordingWindow window;
    // The fields are message, wParam, lParam and text, in the order the post above fills them.
    EXPECT_TRUE(ui::MessageBus::send(&window, {0x83E9, 2, 0, {}}));
    ASSERT_EQ(window.received.size(), 1u);
    EXPECT_EQ(window.received[0].message, 0x83E9u);
    EXPECT_EQ(window.received[0].wParam, 2u);
}

TEST(TrayIcon, MenuAndDoubleClickPostToTheOwner) {
    RecordingWindow window;
    // Tray id 141 and tip, then each menu entry's label and command id; Exit's id 1013 comes back
    // as the Command message's wParam.
    ui::TrayIcon tray(&window, QIcon(), {141, "tip", "Show", 1011, "Exit", 1013});
    ASSERT_EQ(tray.menu()->actions().size(), 2);
    EXPECT_EQ(tray.menu()->actions()[0]->text(), "Show");
    EXPECT_EQ(tray.menu()->actions()[1]->text(), "Exit");
    tray.menu()->actions()[1]->trigger();
    tray.doubleClick();
    drainEvents();
    ASSERT_EQ(window.received.size(), 2u);
    EXPECT_EQ(window.received[0].message, ui::msg::Command);
    EXPECT_EQ(window.received[0].wParam, 1013u);
    // The double click arrives second, carrying the tray id in wParam and the mouse event in
    // lParam.
    EXPECT_EQ(window.received[1].message, ui::msg::TrayNotify);
    EXPECT_EQ(window.received[1].wParam, 141u);
    EXPECT_EQ(window.received[1].lParam, ui::msg::MouseLeftDoubleClick);
}

TEST(SkinnedWindow, OutlineSizesAndCutsTheWindow) {
    RecordingWindow window;
    QRegion outline(0, 0, 100, 50);
    // Cuts a 10 by 10 corner out of the window's shape.
    outline -= QRegion(0, 0, 10, 10);
    window.setOutline(QSize(100, 50), outline);
    EXPECT_EQ(window.size(), QSize(100, 50));
    EXPECT_EQ(window.mask(), outline);
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::FramelessWindowHint));
}

} // namespace

int main(int argc, char** argv) {
    // The widgets in these tests need a QApplication before any of them is built.
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
