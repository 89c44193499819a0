// Needs an X server (label x11): the popup's outline and its hover under a real pointer.
#include "PopupFixture.h"
#include "common/skin/PopupOwner.h"

#include <QCursor>
#include <QElapsedTimer>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

using namespace skin;

namespace {

void pump(int milliseconds) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
}

bool waitForHover(PopupSurface& popup, int row) {
    for (int i = 0; i < 40 && popup.hoverRow() != row; ++i)
        pump(25);
    return popup.hoverRow() == row;
}

} // namespace

TEST(PopupOnX11, CutToItsMaskAndFollowsThePointer) {
    if (QGuiApplication::platformName() != "xcb")
        GTEST_SKIP() << "no X server";
    popuptest::SkinFolder skin;
    skin.addSet("menu", 179, 364);
    // Cut a 20-pixel square out of the top-left corner of the outline.
    QImage mask(179, 364, QImage::Format_RGB32);
    mask.fill(Qt::black);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            mask.setPixel(x, y, qRgb(255, 255, 255));
    skin.save(mask, "menu_mask.jpg", 100);

    QWidget ownerWindow;
    ownerWindow.setGeometry(700, 600, 100, 100);
    ownerWindow.show();
    KeyboardMenuData data;
    data.profileCount = 4;
    PopupContext context;
    context.skinFolder = skin.path();
    context.keyboard = &data;
    PopupOwner owner(&ownerWindow, context);
    CMenuDlg* popup = owner.OpenPopup(0, 100, 100, 300, 360);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(popup));

    QCursor::setPos(popup->mapToGlobal(popup->rowCentre(2)));
    EXPECT_TRUE(waitForHover(*popup, 2));
    QCursor::setPos(popup->mapToGlobal(popup->rowCentre(3)));
    EXPECT_TRUE(waitForHover(*popup, 3));
    // A move inside row 3, then back to row 2: the X server delivers the moves in order, so
    // once row 2 is lit the move inside row 3 has been handled too, and it must have cost
    // nothing.
    const int repaints = popup->hoverRepaints();
    QCursor::setPos(popup->mapToGlobal(popup->rowCentre(3) + QPoint(20, 5)));
    QCursor::setPos(popup->mapToGlobal(popup->rowCentre(2)));
    EXPECT_TRUE(waitForHover(*popup, 2));
    EXPECT_EQ(popup->hoverRepaints(), repaints + 1) << "moving inside row 3 repainted";
    QCursor::setPos(popup->mapToGlobal(popup->rowCentre(3)));
    EXPECT_TRUE(waitForHover(*popup, 3));

    // On screen: row 3 from the over picture (green), the corner square and everything below
    // the fourth row show what lies under the popup, not the popup. The X server shows the
    // repaint a moment after the popup made it.
    QScreen* screen = QGuiApplication::primaryScreen();
    QImage shot;
    for (int i = 0; i < 100; ++i) {
        shot = screen->grabWindow(0, 100, 100, 300, 360).toImage();
        if (qGreen(shot.pixel(100, 75)) > 150)
            break;
        pump(20);
    }
    EXPECT_GT(qGreen(shot.pixel(100, 75)), 150) << "row 3 never showed its over picture";
    const QRgb inside = shot.pixel(100, 15);
    EXPECT_NE(shot.pixel(5, 5), inside) << "the cut corner";
    EXPECT_NE(shot.pixel(100, 200), inside) << "below the last profile";
    EXPECT_NE(shot.pixel(250, 15), inside) << "right of the mask's width";
    shot.save(QString(TC_BINARY_DIR) + "/popup-x11-test.png");
}

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    popuptest::application();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
