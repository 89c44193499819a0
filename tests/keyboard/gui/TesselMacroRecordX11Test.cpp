// tessel's macro page under an X server, with real key events typed by xdotool: recording
// into the keyboard grab, and a rename started from the macro menu.
#include "TesselPagesFixture.h"

#include "common/macropage/gui/MacroPageView.h"
#include "keyboard/gui/KbMacroPageSlot.h"

#include "common/skin/CEditHelper.h"
#include "tests/support/XRecording.h"

#include <QApplication>
#include <QMenu>

namespace {

using xrecording::xdotool;

// The window with a program folder of its own: the offscreen page tests may run meanwhile.
class TesselMacroX11 : public TesselPages {
protected:
    TesselMacroX11() : TesselPages("1", "tessel-macro-x11") {}
};

// The first macro of the first group on show, chosen through the page's model: these tests
// are about the keyboard, not the list.
void openFirstMacro(tessel::KbMacroPageSlot& page) {
    auto& model = *page.model();
    if (model.selectedLine() != 0)
        model.click(0);
    if (!model.expanded(0))
        model.click(0);
    model.click(1);
    page.view()->refresh();
}

QString global(const QWidget& widget, QPoint at, int axis) {
    const QPoint point = widget.mapToGlobal(at);
    return QString::number(axis == 0 ? point.x() : point.y());
}

// A real click of the pointer at a place of a widget.
bool clickAt(const QWidget& widget, QPoint at, int button) {
    return xdotool({"mousemove", global(widget, at, 0), global(widget, at, 1), "click",
                    QString::number(button)});
}

TEST_F(TesselMacroX11, RecordsRealKeysIntoTheMacroAndSavesThem) {
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "needs an X server";
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get())) << "the window showed";
    tessel::KbMacroPageSlot& page = m_window->macroPage();
    macropage::MacroPageView& view = *page.view();
    clickMain(6);
    openFirstMacro(page);
    ASSERT_TRUE(page.model()->hasMacro());

    // C goes down before the recording starts; its release during the recording is not kept.
    ASSERT_TRUE(xdotool({"keydown", "c"}));
    click(page.layout().layout.rects[skin::kbmacro::RecordButton].toQRect().center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.grabbing(); }, 5000))
        << "the keyboard grab was taken (warnings: " << (m_warnings.empty() ? "" : m_warnings.back()) << ")";
    ASSERT_TRUE(page.model()->recording());
    EXPECT_EQ(view.eventList().count(), 0) << "the record starts empty";
    ASSERT_TRUE(xdotool({"keyup", "c"}));
    // A down, B down, A up, B up.
    ASSERT_TRUE(xdotool({"keydown", "a"}));
    ASSERT_TRUE(xdotool({"keydown", "b"}));
    ASSERT_TRUE(xdotool({"keyup", "a"}));
    ASSERT_TRUE(xdotool({"keyup", "b"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.eventList().count() == 8; }, 5000))
        << "four events and their pauses listed, got " << view.eventList().count();
    click(page.layout().layout.rects[skin::kbmacro::RecordButton].toQRect().center());
    EXPECT_FALSE(page.model()->recording());
    EXPECT_FALSE(view.grabbing());

    const keys::MacVkAndText keyTable(keys::CallerKind::Keyboard, 1);
    macros::KbMacroLibrary reader(page.model()->library().macroFolder(), {}, keyTable);
    reader.loadGroupList();
    reader.loadGroup(0);
    const macros::KbMacro& record = reader.record(0);
    ASSERT_EQ(record.eventCount, 4);
    EXPECT_EQ(record.type[0], macros::type::Down);
    EXPECT_EQ(record.type[1], macros::type::Down);
    EXPECT_EQ(record.type[2], macros::type::Up);
    EXPECT_EQ(record.type[3], macros::type::Up);
    EXPECT_EQ(record.kind[0], record.kind[2]) << "A went down and up";
    EXPECT_EQ(record.pause[3], 1) << "the newest event's pause";
}

// The keyboard keeps 100 events of a recording; the 101st key event is dropped silently.
TEST_F(TesselMacroX11, HundredAndFirstEventIsDropped) {
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "needs an X server";
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get())) << "the window showed";
    tessel::KbMacroPageSlot& page = m_window->macroPage();
    macropage::MacroPageView& view = *page.view();
    clickMain(6);
    openFirstMacro(page);
    click(page.layout().layout.rects[skin::kbmacro::RecordButton].toQRect().center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.grabbing(); }, 5000)) << "the keyboard grab";
    const xrecording::KeySpy spy;
    ASSERT_TRUE(xdotool(xrecording::strokes({"a", "b"}, 50)));
    ASSERT_TRUE(xdotool({"key", "c"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return spy.releases(Qt::Key_C) == 1; }, 10000))
        << "the last key reached the program";
    QCoreApplication::processEvents();
    EXPECT_EQ(view.eventList().count(), 200) << "100 events and their pauses";
    click(page.layout().layout.rects[skin::kbmacro::RecordButton].toQRect().center());
    ASSERT_FALSE(page.model()->recording());

    const keys::MacVkAndText keyTable(keys::CallerKind::Keyboard, 1);
    macros::KbMacroLibrary reader(page.model()->library().macroFolder(), {}, keyTable);
    reader.loadGroupList();
    reader.loadGroup(0);
    const macros::KbMacro& record = reader.record(0);
    ASSERT_EQ(record.eventCount, 100);
    EXPECT_EQ(record.kind[99], 0x05) << "B came up last";
    EXPECT_EQ(record.type[99], macros::type::Up);
    EXPECT_TRUE(m_warnings.empty()) << "the keyboard drops further keys silently";
}

// A right click on a macro opens the macro menu, on a group the group menu; their rename
// entries open the in-place edit, which takes the typed name and Return.
TEST_F(TesselMacroX11, RenameFromTheListMenusTakesTypedText) {
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "needs an X server";
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get())) << "the window showed";
    m_window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get())) << "the window took the focus";
    tessel::KbMacroPageSlot& page = m_window->macroPage();
    macropage::MacroPageView& view = *page.view();
    clickMain(6);
    openFirstMacro(page);
    skin::CListBoxXI& list = view.macroList();
    const struct {
        const char* menu;
        int line;     // of the group-and-macro list: 0 the first group, 1 its first macro
        int entries;  // of the menu it opens
        int rename;   // the rename entry, from 0
        QString name; // typed
    } cases[] = {
        {"macro menu", 1, 2, 0, QStringLiteral("Renamed 1")},
        {"group menu", 0, 7, 4, QStringLiteral("Work 2")},
    };
    for (const auto& c : cases) {
        const QPoint line = list.visualItemRect(list.item(c.line)).center();
        ASSERT_TRUE(clickAt(*list.viewport(), line, 3)) << c.menu;
        ASSERT_TRUE(QTest::qWaitFor([&] { return view.listMenu() && view.listMenu()->isVisible(); }, 5000))
            << "the " << c.menu << " opened";
        QMenu& menu = *view.listMenu();
        ASSERT_EQ(menu.actions().size(), c.entries) << c.menu;
        ASSERT_TRUE(clickAt(menu, menu.actionGeometry(menu.actions().at(c.rename)).center(), 1));
        ASSERT_TRUE(QTest::qWaitFor([&] { return list.editor() != nullptr && list.editor()->hasFocus(); }, 5000))
            << c.menu << ": the in-place edit started and has the keyboard";
        ASSERT_TRUE(xdotool({"type", "--delay", "3", c.name}));
        ASSERT_TRUE(QTest::qWaitFor([&] { return list.editor() && list.editor()->text() == c.name; }, 5000))
            << c.menu << ": the typed name reached the edit";
        ASSERT_TRUE(xdotool({"key", "Return"}));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return page.model()->lines().at(static_cast<size_t>(c.line)).text == c.name.toStdString(); },
            5000))
            << c.menu << ": renamed";
        EXPECT_EQ(list.editor(), nullptr) << c.menu;
    }

    const keys::MacVkAndText keyTable(keys::CallerKind::Keyboard, 1);
    macros::KbMacroLibrary reader(page.model()->library().macroFolder(), {}, keyTable);
    reader.loadGroupList();
    reader.loadMacroNames();
    ASSERT_FALSE(reader.groupNames().empty());
    EXPECT_EQ(reader.groupNames().front(), "Work 2") << "the group list holds the new name";
    ASSERT_FALSE(reader.macroNames(0).empty());
    EXPECT_EQ(reader.macroNames(0).front(), "Renamed 1") << "the group file holds the new name";
}

} // namespace

int main(int argc, char** argv) {
    xrecording::useXServer();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
