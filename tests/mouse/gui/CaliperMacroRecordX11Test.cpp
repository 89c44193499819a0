// Recording a macro on caliper's macro page under an X server, with real key events typed by
// xdotool into the keyboard grab: the events and pauses stored, auto-repeat dropped, the
// count saved on stopping and the limit message of each key past the last event.
#include "CaliperX11Window.h"

#include "common/keys/TextTables.h"
#include "common/macropage/gui/MacroPageView.h"
#include "common/macros/MouseMacroEvents.h"
#include "common/skin/WarningDlg.h"
#include "mouse/gui/CCaliperDlg.h"
#include "mouse/gui/MacroPageSlot.h"
#include "sim/SimBackend.h"
#include "sim/SimMouse.h"
#include "tests/support/XRecording.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using xrecording::xdotool;

class CaliperMacroRecord : public CaliperX11Window {
protected:
    static constexpr int kPauseStep = 120; // ms between two readings of the test's clock

    CaliperMacroRecord() : CaliperX11Window("caliper-macro-record") {}

    caliper::MacroPageSlot& page() { return m_window->macroPage(); }
    macropage::MacroPageView& view() { return *page().view(); }
    void clickControl(const QRect& rect) {
        QTest::mouseMove(m_window.get(), rect.center());
        QTest::mousePress(m_window.get(), Qt::LeftButton, {}, rect.center());
        QTest::mouseRelease(m_window.get(), Qt::LeftButton, {}, rect.center());
    }
    // The macro page with the first macro of the first group on show, recorded against a
    // clock that moves on by kPauseStep at each event.
    void openFirstMacro() {
        clickControl(m_window->mainLayout().layout.rects[11].toQRect());
        auto& model = *page().model();
        if (model.selectedLine() != 0)
            model.click(0);
        if (!model.expanded(0))
            model.click(0);
        model.click(1);
        view().refresh();
        ASSERT_TRUE(model.hasMacro());
        model.setRecorder(m_window->session().keyTable(),
                          xrecording::steppingClock(8 * 3600 * 1000, kPauseStep));
    }
    void startRecording() {
        clickControl(page().controlRect(caliper::MacroPageSlot::kRecordControl));
        ASSERT_TRUE(QTest::qWaitFor([&] { return view().grabbing(); }, 5000))
            << "the keyboard grab was taken";
        ASSERT_TRUE(page().model()->recording());
        m_spy = std::make_unique<xrecording::KeySpy>();
    }
    void stopRecording() {
        m_spy.reset();
        clickControl(page().controlRect(caliper::MacroPageSlot::kRecordControl));
        ASSERT_FALSE(page().model()->recording());
        ASSERT_FALSE(view().grabbing());
    }
    macros::MouseMacro savedMacro() {
        const keys::MacVkAndText keyTable(keys::CallerKind::Mouse, 1);
        macros::MouseMacroLibrary reader(m_window->session().macroFolder(), {}, keyTable);
        reader.loadGroupList();
        reader.loadGroup(0);
        return reader.record(0);
    }
    void waitForPress(int qtKey) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_spy->presses(qtKey) >= 1; }, 10000))
            << "the press of key " << qtKey << " reached the program";
        QCoreApplication::processEvents();
    }
    // Waits until the program has seen the release of a key typed last.
    void waitForRelease(int qtKey, int times = 1) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_spy->releases(qtKey) >= times; }, 10000))
            << "the release of key " << qtKey << " reached the program";
        QCoreApplication::processEvents();
    }

    std::unique_ptr<xrecording::KeySpy> m_spy;
};

TEST_F(CaliperMacroRecord, TwoKeysCrossedGiveFourEventsWithMeasuredPauses) {
    openFirstMacro();
    startRecording();
    ASSERT_TRUE(xdotool({"keydown", "a", "keydown", "b", "keyup", "a", "keyup", "b"}));
    waitForRelease(Qt::Key_B);
    EXPECT_EQ(view().eventList().count(), 7) << "four events and the three pauses between them";
    stopRecording();

    const macros::MouseMacro macro = savedMacro();
    ASSERT_EQ(macro.eventCount, 4);
    const struct {
        uint8_t code;
        uint8_t type;
        uint16_t pause;
    } expected[] = {{0x04, 1, kPauseStep}, {0x05, 1, kPauseStep}, {0x04, 2, kPauseStep}, {0x05, 2, 30}};
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(macro.code[i], expected[i].code) << "event " << i;
        EXPECT_EQ(macro.type[i], expected[i].type) << "event " << i;
        EXPECT_EQ(macro.pause[i], expected[i].pause) << "event " << i;
    }
    EXPECT_EQ(macro.mode, 0) << "a recording starts in mode 0";
    EXPECT_EQ(macro.repeatCount, 1);
}

// A held key repeats its press (the X server's auto-repeat): the repeats are dropped.
// Stopping after three events leaves a group file whose macro counts three.
TEST_F(CaliperMacroRecord, HeldKeyGivesOneDownAndStoppingSavesTheCount) {
    openFirstMacro();
    startRecording();
    ASSERT_TRUE(xdotool({"keydown", "a"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_spy->presses(Qt::Key_A) >= 3; }, 5000))
        << "the held key repeated its press";
    ASSERT_TRUE(xdotool({"keyup", "a", "keydown", "b"}));
    waitForPress(Qt::Key_B);
    EXPECT_EQ(view().eventList().count(), 5) << "A down, A up, B down and their pauses";
    stopRecording();
    const macros::MouseMacro macro = savedMacro();
    ASSERT_EQ(macro.eventCount, 3);
    EXPECT_EQ(macro.type[0], 1);
    EXPECT_EQ(macro.type[1], 2);
    EXPECT_EQ(macro.code[2], 0x05);
    EXPECT_TRUE(m_messages.empty());
    ASSERT_TRUE(xdotool({"keyup", "b"}));
}

// 216 events fit; each key past them shows the limit message, and nothing more is stored.
TEST_F(CaliperMacroRecord, EachEventPastTheLimitIsTold) {
    openFirstMacro();
    startRecording();
    ASSERT_TRUE(xdotool(xrecording::strokes({"a", "b"}, 108)));
    waitForRelease(Qt::Key_B, 54);
    EXPECT_TRUE(m_messages.empty()) << "216 events fit";
    ASSERT_TRUE(xdotool({"key", "d"}));
    waitForRelease(Qt::Key_D);
    const std::string limit = m_window->texts().text(keys::TextList::TipName, 24);
    ASSERT_FALSE(limit.empty());
    EXPECT_EQ(m_messages, (std::vector<std::string>{limit, limit})) << "the 217th and 218th event";
    stopRecording();
    const macros::MouseMacro macro = savedMacro();
    ASSERT_EQ(macro.eventCount, 216);
    EXPECT_EQ(macro.code[215], 0x05);
    EXPECT_EQ(macro.type[215], 2);
}

} // namespace

int main(int argc, char** argv) {
    xrecording::useXServer();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
