// The mouse window under a real X server: the key capture dialog takes the X keyboard and
// the keys typed with xdotool (Escape, Enter and F10 included) reach it and no other window;
// the window's outline and a function menu opened by a real click.
#include "CaliperX11Window.h"

#include "common/skin/CMenuDlg.h"
#include "common/skin/WarningDlg.h"
#include "mouse/gui/ButtonsPage.h"
#include "mouse/gui/CCaliperDlg.h"
#include "mouse/gui/CDialogGetKey.h"
#include "mouse/gui/LightingPage.h"
#include "mouse/gui/MacroPageSlot.h"
#include "sim/SimBackend.h"
#include "sim/SimMouse.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

namespace {

bool xdotool(const QStringList& arguments) {
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

class CaliperX11 : public CaliperX11Window {
protected:
    CaliperX11() : CaliperX11Window("caliper-x11") {}
};

TEST_F(CaliperX11, KeyCaptureTakesTheKeyboard) {
    // Another window holds the focus; it must see none of the captured keys.
    QLineEdit other;
    other.setGeometry(1000, 700, 200, 30);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));

    QPointer<caliper::CDialogGetKey> dialog = m_window->openKeyCapture(0x04);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.data()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->grabbed(); }, 2000))
        << "waited 2 s for the dialog to take the X keyboard";
    struct Key {
        const char* name;
        uint8_t usage;
    };
    for (const Key key : {Key{"b", 0x05}, Key{"Escape", 0x29}, Key{"Return", 0x28}, Key{"F10", 0x43}}) {
        ASSERT_TRUE(xdotool({QStringLiteral("key"), QString::fromLatin1(key.name)})) << key.name;
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.isNull() && dialog->key() == key.usage; }, 2000))
            << "waited 2 s for the captured " << key.name;
        EXPECT_TRUE(dialog->isVisible()) << key.name << " does not close the dialog";
    }
    // Both windows read one X connection in order: by the time the dialog has seen F10, a
    // leaked key would already have reached the other window.
    EXPECT_TRUE(other.text().isEmpty());
    const QPoint confirm = dialog->mapToGlobal(QPoint(230, 290));
    ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QString::number(confirm.x()), QString::number(confirm.y()),
                         QStringLiteral("click"), QStringLiteral("1")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.isNull(); }, 2000)) << "waited 2 s for confirm to close it";
    EXPECT_EQ(m_window->macroPage().lastCapturedKey(), 0x43);
}

// A real click on a button's label opens its menu beside the label; a click elsewhere in the
// window closes it.
TEST_F(CaliperX11, FunctionMenuOpensAndClosesWithRealClicks) {
    caliper::ButtonsPage& page = m_window->buttonsPage();
    const QPoint label = m_window->mapToGlobal(page.controlRect(26).center());
    ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QString::number(label.x()), QString::number(label.y()),
                         QStringLiteral("click"), QStringLiteral("1")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.menu() != nullptr && page.menu()->isVisible(); }, 2000))
        << "waited 2 s for the function menu";
    const QPoint elsewhere = m_window->mapToGlobal(QPoint(400, 520));
    ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QString::number(elsewhere.x()),
                         QString::number(elsewhere.y()), QStringLiteral("click"), QStringLiteral("1")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.menu() == nullptr; }, 2000))
        << "waited 2 s for the menu to close on a press elsewhere";
}

// A press on a place of the page that is no control moves the window with the pointer; a
// press on a control does not.
TEST_F(CaliperX11, PressOnNoControlDragsTheWindow) {
    const auto drag = [](QPoint from, QPoint by) {
        const QPoint to = from + by;
        return xdotool({QStringLiteral("mousemove"), QString::number(from.x()), QString::number(from.y()),
                        QStringLiteral("mousedown"), QStringLiteral("1"), QStringLiteral("mousemove"),
                        QString::number(from.x() + by.x() / 2), QString::number(from.y() + by.y() / 2),
                        QStringLiteral("mousemove"), QString::number(to.x()), QString::number(to.y()),
                        QStringLiteral("mouseup"), QStringLiteral("1")});
    };
    const QPoint tab = m_window->mapToGlobal(m_window->mainLayout().layout.rects[12].toQRect().center());
    ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QString::number(tab.x()), QString::number(tab.y()),
                         QStringLiteral("click"), QStringLiteral("1")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_window->page() == caliper::CCaliperDlg::Page::Lighting; }, 2000))
        << "waited 2 s for the lighting page";
    const QPoint before = m_window->pos();
    ASSERT_TRUE(drag(m_window->mapToGlobal(QPoint(300, 530)), QPoint(60, 40)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_window->pos() == before + QPoint(60, 40); }, 2000))
        << "waited 2 s for the window to follow the pointer, it is at " << m_window->pos().x() << ","
        << m_window->pos().y();
    const QPoint moved = m_window->pos();
    const QPoint mode = m_window->mapToGlobal(m_window->lightingPage().controlRect(2).center());
    ASSERT_TRUE(drag(mode, QPoint(60, 40)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_window->session().store().profile().lightingMode == 1; }, 2000))
        << "waited 2 s for the press on mode 1";
    EXPECT_EQ(m_window->pos(), moved) << "a press on a control does not move the window";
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
