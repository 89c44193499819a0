/*
 * Drives real popup widgets opened through PopupOwner over skin pictures written to temporary
 * folders. The tests check each popup's window shape, hover repaints, drawn pictures, click
 * results and cascades. A fixture writes the keyboard and mouse picture sets, shows an owner
 * window that records every window message the popups send, and hands out a PopupContext for
 * either program. Tests move and press the pointer through pointerMoved, pointerPressed and
 * pointerReleased, or through real Qt mouse events, and then call settle so that closed popups are
 * destroyed before QPointer checks.
 */
#include "PopupFixture.h"
#include "common/skin/CMacSelMenuDlg.h"
#include "common/skin/CSubMenuDlg.h"
#include "common/skin/PopupOwner.h"

#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

using namespace skin;

namespace {

// An owner window that records the messages the popups send it.
class OwnerWindow : public QWidget, public ui::MessageReceiver {
public:
    // Every message delivered to the owner, in arrival order. Tests read its size and fields after
    // each click.
    std::vector<ui::WindowMessage> received;
    bool onMessage(const ui::WindowMessage& message) override {
        received.push_back(message);
        return true;
    }
    // dispatchWindowMessage gets the first chance at each event and, through onMessage, records
    // window messages. When it returns false, the event goes to QWidget::event as usual.
    bool event(QEvent* event) override {
        return ui::dispatchWindowMessage(event, *this) || QWidget::event(event);
    }
};

// Three rounds of event processing, each with forced deferred deletion, let popups closed by a
// click be destroyed. The QPointer checks that follow then see them as null.
void settle() {
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

class PopupWidgets : public ::testing::Test {
protected:
    // The keyboard "menu" set is 179 by 364 and the Insert sets are 140 by 140, 150 by 120 and 150
    // by 80. The mouse sets are 200 by 280 and 200 by 180. The row heights and positions the tests
    // compute come from these sizes.
    void SetUp() override {
        popuptest::application();
        m_skin.addSet("menu", 179, 364);
        m_skin.addSet("MacMenu/Insert", 140, 140);
        m_skin.addSet("MacMenu/Insert2th", 150, 120);
        m_skin.addSet("MacMenu/Insert3th", 150, 80);
        m_mouseSkin.addSet("menu", 200, 280);
        m_mouseSkin.addSet("advanced menu", 200, 180);
        m_owner.setGeometry(600, 500, 200, 100);
        m_owner.show();
    }

    // The message target and the main window both point at the recording owner, so every sent
    // message lands in received.
    PopupContext keyboardContext() {
        PopupContext context;
        context.skinFolder = m_skin.path();
        context.keyboard = &m_keyboard;
        context.messageTarget = &m_owner;
        context.mainWindow = &m_owner;
        return context;
    }

    PopupContext mouseContext() {
        PopupContext context;
        context.program = PopupProgram::Mouse;
        context.skinFolder = m_mouseSkin.path();
        context.mouse = &m_mouse;
        context.messageTarget = &m_owner;
        context.mainWindow = &m_owner;
        return context;
    }

    // Declared first so that QApplication exists before m_owner, a QWidget, is constructed,
    // because members are built in declaration order.
    popuptest::ApplicationFirst m_application;
    popuptest::SkinFolder m_skin;
    popuptest::SkinFolder m_mouseSkin;
    KeyboardMenuData m_keyboard;
    MouseMenuData m_mouse;
    OwnerWindow m_owner;
};

} // namespace

TEST_F(PopupWidgets, KeyboardPopupIsCutFromItsMaskOverItsVisibleRows) {
    m_keyboard.profileCount = 3;
    // Three profiles in 30-pixel rows make a shape 90 pixels high: y 89 is inside and y 90 is not.
    // The white top-left mask pixel is cut out of the region.
    PopupOwner owner(&m_owner, keyboardContext());
    CMenuDlg* popup = owner.OpenPopup(0, 10, 10, 300, 360);
    EXPECT_EQ(popup->windowTitle(), "MainMenuDlg");
    EXPECT_EQ(popup->popupGeometry(), (PopupGeometry{179, 30, 90, 3}));
    const QRegion& region = popup->popupRegion();
    EXPECT_FALSE(region.contains(QPoint(0, 0))) << "the white mask pixel is outside";
    EXPECT_TRUE(region.contains(QPoint(1, 0)));
    EXPECT_TRUE(region.contains(QPoint(178, 89)));
    EXPECT_FALSE(region.contains(QPoint(10, 90))) << "nothing below the third profile";
    EXPECT_EQ(popup->geometry(), QRect(10, 10, 300, 360)) << "placed where the owner asked";
}

TEST_F(PopupWidgets, MouseFunctionMenuIsAPlainRectangle) {
    PopupOwner owner(&m_owner, mouseContext());
    CMenuDlg* popup = owner.OpenPopup(0, 10, 10, 300, 300);
    // Although the fixture's mask has a white top-left pixel, the mouse function menu takes its
    // whole 200 by 281 rectangle as its region.
    EXPECT_EQ(popup->popupRegion(), QRegion(0, 0, 200, 281));
}

TEST_F(PopupWidgets, OneRepaintPerRowCrossing) {
    m_keyboard.profileCount = 4;
    PopupOwner owner(&m_owner, keyboardContext());
    // Rows are 30 pixels high. y 5, 25 and 29 fall in row 1, and y 30 and 45 in row 2, so only the
    // first move and the crossing at y 30 repaint.
    CMenuDlg* popup = owner.OpenPopup(0, 10, 10, 300, 360);
    popup->pointerMoved({20, 5});
    EXPECT_EQ(popup->hoverRepaints(), 1) << "the first move always repaints";
    popup->pointerMoved({60, 25});
    popup->pointerMoved({100, 29});
    EXPECT_EQ(popup->hoverRepaints(), 1) << "moves within row 1";
    popup->pointerMoved({100, 30});
    EXPECT_EQ(popup->hoverRepaints(), 2);
    EXPECT_EQ(popup->hoverRow(), 2);
    popup->pointerMoved({100, 45});
    EXPECT_EQ(popup->hoverRepaints(), 2);

    // The same through real mouse events.
    QMouseEvent move(QEvent::MouseMove, QPointF(50, 95), QPointF(50, 95), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    // y 95 lies in row 4, since 95 / 30 is 3, plus 1. That is a third row change and is counted
    // once.
    QApplication::sendEvent(popup, &move);
    EXPECT_EQ(popup->hoverRow(), 4);
    EXPECT_EQ(popup->hoverRepaints(), 3);
}

TEST_F(PopupWidgets, HoveredRowIsDrawnFromTheOverPictureAndPressedFromTheDown) {
    m_keyboard.profileCount = 4;
    PopupOwner owner(&m_owner, keyboardContext());
    // The popup is as wide as the mask, so x 170 falls on the picture. The pointer at y 40 hovers
    // row 2, whose pixels at y 35 come from the green over face, while row 1's come from the dark
    // normal face.
    CMenuDlg* popup = owner.OpenPopup(0, 10, 10, 179, 120);
    popup->pointerMoved({20, 40});
    QImage image = popup->compose();
    EXPECT_GT(qGreen(image.pixel(170, 35)), 150) << "row 2 from the over picture";
    EXPECT_LT(qGreen(image.pixel(170, 5)), 50) << "row 1 from the normal picture";
    popup->pointerPressed();
    image = popup->compose();
    // Pressing repaints the hovered row from the red down face. The thresholds leave room for JPEG
    // colour loss.
    EXPECT_GT(qRed(image.pixel(170, 35)), 150) << "pressed: from the down picture";
}

TEST_F(PopupWidgets, ClicksDeliverResultsAndCloseOrStayOpen) {
    m_keyboard.profileCount = 3;
    m_keyboard.currentProfile = 1;
    PopupOwner owner(&m_owner, keyboardContext());
    QPointer<CMenuDlg> popup = owner.OpenPopup(0, 10, 10, 300, 360);

    // Three 30-pixel profile rows end at y 90, so y 300 is in the free area.
    popup->pointerMoved({20, 300}); // the free area below the last row
    popup->pointerPressed();
    popup->pointerReleased();
    settle();
    ASSERT_FALSE(popup.isNull()) << "a click below the rows leaves the popup open";
    EXPECT_TRUE(m_owner.received.empty());

    // y 65 is row 3, a profile other than current profile 1. A release without a new press is
    // enough to choose it, and wParam reports profile 1 as the one being left.
    popup->pointerMoved({20, 65});
    popup->pointerReleased();
    settle();
    EXPECT_TRUE(popup.isNull());
    EXPECT_FALSE(owner.isPopupOpen());
    ASSERT_EQ(m_owner.received.size(), 1u);
    EXPECT_EQ(m_owner.received[0].message, 0x83E9u);
    EXPECT_EQ(m_owner.received[0].wParam, 1u);
}

TEST_F(PopupWidgets, ChecklistStaysOpenUntilTheOwnerEndsIt) {
    // Kind 12 draws from the menu2 set. With four items, its 240-pixel mask gives 60-pixel rows.
    m_skin.addSet("menu2", 170, 240);
    m_keyboard.itemCount = 4;
    PopupOwner owner(&m_owner, keyboardContext());
    QPointer<CMenuDlg> popup = owner.OpenPopup(12, 10, 10, 300, 360);
    popup->pointerMoved({20, 70}); // row 2 of 60-pixel rows
    // Two releases on row 2 toggle its flag on and then off again. Row 3, at y 130, is then
    // toggled on. The checklist stays open through all of them.
    popup->pointerReleased();
    popup->pointerReleased();
    popup->pointerMoved({20, 130});
    popup->pointerReleased();
    settle();
    ASSERT_FALSE(popup.isNull());
    EXPECT_EQ(m_keyboard.flags, (std::vector<bool>{false, false, true, false}));
    // A press anywhere in the owner window ends it.
    QTest::mousePress(&m_owner, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    settle();
    EXPECT_TRUE(popup.isNull());
}

TEST_F(PopupWidgets, KeyboardInsertCascadeSendsAndClosesTheFirstLevel) {
    PopupOwner owner(&m_owner, keyboardContext());
    // The Insert mask is 140 pixels wide with 20-pixel rows. The cascade opened by row 2 therefore
    // appears at the popup's right edge and at row 2's top, which is 240, 70.
    QPointer<CMenuDlg> popup = owner.OpenPopup(24, 100, 50, 300, 360);
    popup->pointerMoved({20, 30}); // row 2 opens type 242
    ASSERT_NE(popup->cascade(), nullptr);
    CSubMenuDlg* cascade = popup->cascade();
    EXPECT_EQ(cascade->type(), 242);
    EXPECT_EQ(cascade->windowTitle(), "SubMenuDlg");
    EXPECT_EQ(cascade->pos(), QPoint(100 + 140, 50 + 20));
    // Type 242 has six rows, and all of them are shown.
    EXPECT_EQ(cascade->popupGeometry().visibleRows, 6);
    popup->pointerReleased();
    EXPECT_FALSE(popup.isNull()) << "rows 1-3 do nothing on a click";
    // y 45 is row 3 of the cascade, which sends 447 + 2 = 449 and also closes the first level.
    cascade->pointerMoved({20, 45}); // row 3
    cascade->pointerReleased();
    settle();
    EXPECT_TRUE(popup.isNull());
    ASSERT_EQ(m_owner.received.size(), 1u);
    EXPECT_EQ(m_owner.received[0].message, 2026u);
    EXPECT_EQ(m_owner.received[0].wParam, 24u);
    EXPECT_EQ(m_owner.received[0].lParam, 449);
}

TEST_F(PopupWidgets, MouseGroupCascadeAndMacroList) {
    m_mouse.groups = {{"g1", {"a"}}, {"g2", {"first", "second", "third"}}, {"g3", {"b", "c"}}};
    m_mouse.codes = {1, 2, 3};
    m_mouse.current = 1;
    int hoverResets = 0;
    m_mouse.resetOwnerHover = [&] { ++hoverResets; };
    PopupOwner owner(&m_owner, mouseContext());
    QPointer<CMenuDlg> popup = owner.OpenPopup(0, 100, 50, 300, 300);
    // The function menu's rows are 28 pixels high, so y 227 is row 9, which opens the group
    // cascade.
    popup->pointerMoved({20, 8 * 28 + 3}); // row 9
    ASSERT_NE(popup->cascade(), nullptr);
    QPointer<CSubMenuDlg> groups = popup->cascade();
    EXPECT_EQ(groups->type(), 1);
    // The cascade sits at the menu's right edge, 100 + 200, and 7 rows of 28 pixels below the
    // menu's top, 7 being its rowOffset.
    EXPECT_EQ(groups->geometry(), QRect(300, 50 + 7 * 28, 300, 721));
    EXPECT_EQ(groups->popupGeometry().visibleRows, 3);

    // Group rows are 30 pixels high, so y 45 is group 2. Group 2 opens its macro list at x 500,
    // with a vertical offset of (2 - 1 - 1) * 30 = 0.
    groups->pointerMoved({20, 45}); // group 2
    ASSERT_NE(groups->macroList(), nullptr);
    QPointer<CMacSelMenuDlg> macros = groups->macroList();
    EXPECT_EQ(macros->pos(), QPoint(500, groups->y() + (2 - 1 - 3 / 2) * 30));
    macros->pointerMoved({20, 75}); // row 3
    // Moving off the rows keeps the last hovered row, so the release still picks macro 3.
    macros->pointerMoved({20, 500}); // off the rows: row 3 stays highlighted
    EXPECT_EQ(macros->hoverRow(), 3);
    macros->pointerReleased();
    settle();
    // The third macro of group 2 stores 514 for button 1 and gives the button that macro's name.
    // It also resets the owner's hover once and closes all three levels.
    EXPECT_EQ(m_mouse.codes[1], 514);
    EXPECT_EQ(m_mouse.buttonNames[1], "third");
    EXPECT_EQ(hoverResets, 1);
    EXPECT_TRUE(popup.isNull());
    EXPECT_TRUE(groups.isNull());
    EXPECT_TRUE(macros.isNull());
}

TEST_F(PopupWidgets, MissingMacRMaskIsReported) {
    QString reported;
    PopupContext context = keyboardContext();
    context.reportMissing = [&](const QString& text) { reported = text; };
    PopupOwner owner(&m_owner, context);
    // Kind 22 needs a MacR mask that the fixture never writes, so reportMissing receives a text
    // naming MacR_mask.jpg.
    owner.OpenPopup(22, 10, 10, 100, 100);
    EXPECT_EQ(reported, QStringLiteral("找不到 MacR_mask.jpg"));
}
