// caliper's macro page under a real X server, with the pointer and keys of xdotool: the menu of
// an event line opened by a right click, a pause edited in place once that menu has gone, and
// change key through the key capture dialog.
#include "CaliperX11Window.h"
#include "tests/support/XRecording.h"

#include "common/macropage/gui/MacroEventMenus.h"
#include "common/macropage/gui/MacroPageView.h"
#include "common/macros/MouseMacroEvents.h"
#include "common/skin/CEditHelper.h"
#include "common/skin/WarningDlg.h"
#include "mouse/gui/CCaliperDlg.h"
#include "mouse/gui/CDialogGetKey.h"
#include "mouse/gui/MacroPageSlot.h"
#include "sim/SimBackend.h"
#include "sim/SimMouse.h"

#include <QApplication>
#include <QPointer>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using xrecording::pointerTo;
using xrecording::xdotool;

constexpr uint8_t kA = 0x04;
constexpr uint8_t kB = 0x05;

class CaliperMacroEditX11 : public CaliperX11Window {
protected:
    CaliperMacroEditX11() : CaliperX11Window("caliper-macro-edit-x11") {}
    // A right click on an event line; returns its menu once it shows.
    QMenu* rightClick(skin::CListBoxXI& events, int row) {
        const QRect rect = events.visualItemRect(events.item(row));
        EXPECT_TRUE(pointerTo(events.viewport()->mapToGlobal(rect.center())));
        EXPECT_TRUE(xdotool({"click", "3"}));
        macropage::MacroEventMenus& menus = *m_window->macroPage().eventMenus();
        EXPECT_TRUE(QTest::qWaitFor([&] { return menus.eventLineMenu() && menus.eventLineMenu()->isVisible(); }, 5000))
            << "a right click on line " << row << " opened its menu";
        return menus.eventLineMenu();
    }
    void chooseFirstEntry(QMenu* menu) {
        ASSERT_NE(menu, nullptr);
        QPointer<QMenu> open = menu;
        const QRect entry = menu->actionGeometry(menu->actions().at(0));
        ASSERT_TRUE(pointerTo(menu->mapToGlobal(entry.center())));
        ASSERT_TRUE(xdotool({"click", "1"}));
        ASSERT_TRUE(QTest::qWaitFor([&] { return open.isNull(); }, 5000)) << "the menu closed";
    }

};

TEST_F(CaliperMacroEditX11, EventLineMenuEditsAPauseAndChangesAKey) {
    caliper::MacroPageSlot& page = m_window->macroPage();
    QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, m_window->mainLayout().layout.rects[11].toQRect().center());
    ASSERT_EQ(m_window->page(), caliper::CCaliperDlg::Page::Macro);
    macropage::MacroPageView& view = *page.view();
    skin::CListBoxXI& events = view.eventList();
    auto& model = *page.model();
    if (model.selectedLine() != 0)
        model.click(0);
    if (!model.expanded(0))
        model.click(0);
    model.click(1);
    view.refresh();
    ASSERT_TRUE(model.hasMacro());
    macros::MouseMacro& macro = *model.currentRecord();
    macro = macros::MouseMacro::cleared();
    ASSERT_FALSE(macros::insertEvent(macro, 0, kA, 1).any());
    ASSERT_FALSE(macros::insertEvent(macro, 1, 10, macros::mousetype::MoveRight).any());
    ASSERT_FALSE(macros::insertEvent(macro, 2, kA, 2).any());
    view.refreshEvents();
    ASSERT_EQ(events.count(), 5);
    ASSERT_TRUE(xdotool({"windowfocus", "--sync", QString::number(m_window->winId())}));

    // Change value on a pause: the edit opens after the menu has closed and keeps the keys.
    chooseFirstEntry(rightClick(events, 1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return events.editor() != nullptr; }, 5000)) << "the pause's edit opened";
    ASSERT_TRUE(xdotool({"key", "--clearmodifiers", "ctrl+a"}));
    ASSERT_TRUE(xdotool({"type", "--delay", "20", "250ms"}));
    ASSERT_TRUE(xdotool({"key", "Return"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return events.item(1)->text() == " 250ms"; }, 5000))
        << "the pause was taken; the line reads " << events.item(1)->text().toStdString();
    EXPECT_EQ(macro.pause[0], 250);

    // Change key on the down line: the capture dialog takes B and confirm writes it.
    chooseFirstEntry(rightClick(events, 0));
    QPointer<caliper::CDialogGetKey> dialog;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (dialog = m_window->findChild<caliper::CDialogGetKey*>()) != nullptr; }, 5000))
        << "the key capture opened";
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->grabbed(); }, 5000)) << "the dialog took the keyboard";
    ASSERT_TRUE(xdotool({"key", "b"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->key() == kB; }, 5000)) << "B was captured";
    ASSERT_TRUE(pointerTo(dialog->mapToGlobal(QRect(170, 270, 120, 40).center())));
    ASSERT_TRUE(xdotool({"click", "1"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return macro.code[0] == kB; }, 5000)) << "the key reached the event";
    EXPECT_EQ(macro.code[2], kB) << "its up follows";
    EXPECT_EQ(events.item(0)->text().toStdString(), "B");
    EXPECT_TRUE(m_messages.empty()) << m_messages.front();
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
