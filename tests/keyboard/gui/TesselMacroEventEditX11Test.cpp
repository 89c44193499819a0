// Editing event lines on tessel's macro page under an X server, with the pointer and the keys
// of xdotool: the edit that a choice in the skinned event menu starts must keep the keyboard
// focus once the menu has gone, and a double click on a pause line edits it.
#include "TesselPagesFixture.h"
#include "tests/support/XRecording.h"

#include "common/macropage/gui/MacroEventMenus.h"
#include "common/macropage/gui/MacroPageView.h"
#include "common/macros/KbMacroEvents.h"
#include "common/skin/CEditHelper.h"
#include "keyboard/gui/KbMacroPageSlot.h"

#include <QApplication>
#include <QProcess>

namespace {

using xrecording::pointerTo;
using xrecording::xdotool;

// The window with a program folder of its own: the offscreen page tests may run meanwhile.
class TesselMacroEditX11 : public TesselPages {
protected:
    TesselMacroEditX11() : TesselPages("1", "tessel-macro-edit-x11") {}
};

TEST_F(TesselMacroEditX11, EventLinesAreEditedInPlaceWithRealPointerAndKeys) {
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "needs an X server";
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get())) << "the window showed";
    tessel::KbMacroPageSlot& page = m_window->macroPage();
    macropage::MacroPageView& view = *page.view();
    skin::CListBoxXI& events = view.eventList();
    clickMain(6);
    auto& model = *page.model();
    if (model.selectedLine() != 0)
        model.click(0);
    if (!model.expanded(0))
        model.click(0);
    model.click(1);
    view.refresh();
    ASSERT_TRUE(model.hasMacro());
    macros::KbMacro& macro = *model.currentRecord();
    macro = macros::KbMacro::cleared();
    ASSERT_FALSE(macros::insertEvent(macro, 0, 0x04, 1).any());
    ASSERT_FALSE(macros::insertEvent(macro, 1, 0xF6, 6).any());
    view.refreshEvents();
    events.setCurrentRow(2);
    ASSERT_TRUE(xdotool({"windowfocus", "--sync", QString::number(m_window->winId())}));

    // The event-menu button, then change parameters on the pointer line.
    const QRect button = page.layout().layout.rects[skin::kbmacro::EventMenu].toQRect();
    ASSERT_TRUE(pointerTo(m_window->mapToGlobal(button.center())));
    ASSERT_TRUE(xdotool({"click", "1"}));
    skin::PopupOwner& menus = page.eventMenus()->popups();
    ASSERT_TRUE(QTest::qWaitFor([&] { return menus.popup() != nullptr && menus.popup()->isVisible(); }, 5000))
        << "the event menu opened";
    skin::CMenuDlg* menu = menus.popup();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    ASSERT_TRUE(pointerTo(menu->mapToGlobal(menu->rowCentre(6))));
    ASSERT_TRUE(QTest::qWaitFor([&] { return menus.popup() == nullptr || menus.popup()->hoverRow() == 6; }, 5000))
        << "the pointer is over change parameters";
    ASSERT_TRUE(xdotool({"click", "1"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return events.editor() != nullptr; }, 5000)) << "the pointer line's edit opened";
    // The edit stays open once the menu has gone.
    ASSERT_TRUE(QTest::qWaitFor([&] { return menus.popup() == nullptr; }, 5000)) << "the menu closed";
    ASSERT_NE(events.editor(), nullptr) << "the edit outlived the menu";
    ASSERT_TRUE(xdotool({"key", "--clearmodifiers", "ctrl+a"}));
    ASSERT_TRUE(xdotool({"type", "--delay", "20", "[X+]:150,[Y+]:9"}));
    ASSERT_TRUE(xdotool({"key", "Return"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return events.item(2)->text() == "[X+]:100,[Y+]:9"; }, 5000))
        << "the typed value was taken and clamped; the line reads " << events.item(2)->text().toStdString();

    // A double click on a pause line.
    const QRect pause = events.visualItemRect(events.item(1));
    ASSERT_TRUE(pointerTo(events.viewport()->mapToGlobal(pause.center())));
    ASSERT_TRUE(xdotool({"click", "--repeat", "2", "--delay", "80", "1"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return events.editor() != nullptr; }, 5000)) << "the pause's edit opened";
    ASSERT_TRUE(xdotool({"key", "--clearmodifiers", "ctrl+a"}));
    ASSERT_TRUE(xdotool({"type", "--delay", "20", "250ms"}));
    ASSERT_TRUE(xdotool({"key", "Return"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return events.item(1)->text() == "    250ms"; }, 5000))
        << "the pause was taken; the line reads " << events.item(1)->text().toStdString();
    EXPECT_EQ(macro.pause[0], 250);
    EXPECT_TRUE(m_warnings.empty()) << m_warnings.front();
}

} // namespace

int main(int argc, char** argv) {
    // This test needs the X server itself, not the offscreen stand-in of the other tests.
    if (!qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
