// Recording a macro on tessel's macro page under an X server, with real key events typed by
// xdotool into the keyboard grab.
#include "TesselPagesFixture.h"

#include "common/macropage/gui/MacroPageView.h"
#include "keyboard/gui/KbMacroPageSlot.h"

#include <QApplication>
#include <QProcess>

namespace {

bool xdotool(const QStringList& arguments) {
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

TEST_F(TesselPages, RecordsRealKeysIntoTheMacroAndSavesThem) {
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "needs an X server";
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get())) << "the window showed";
    tessel::KbMacroPageSlot& page = m_window->macroPage();
    macropage::MacroPageView& view = *page.view();
    clickMain(6);
    // The list is driven through the page's model here: this test is about the grab.
    auto& model = *page.model();
    if (model.selectedLine() != 0)
        model.click(0);
    if (!model.expanded(0))
        model.click(0);
    model.click(1);
    view.refresh();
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

} // namespace

int main(int argc, char** argv) {
    // This test needs the X server itself, not the offscreen stand-in of the other tests.
    if (!qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
