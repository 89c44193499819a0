// The key settings dialog against the laid-out program folder and a simulated keyboard: what
// each tab assigns, the capture frames and their timing against a synchronisation, and that
// leaving without confirming changes nothing.
#include "ProgramFolderFixture.h"

#include "common/skin/WarningDlg.h"
#include "keyboard/app/KbAppModel.h"
#include "keyboard/device/KbHidLink.h"
#include "keyboard/gui/CDialogKbSet.h"
#include "common/skin/PopupOutcome.h"
#include "common/skin/PopupOwner.h"
#include "sim/SimBackend.h"
#include "sim/SimKeyboard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using tessel::CDialogKbSet;
using tessel::KbSetTab;
using Frame = std::vector<uint8_t>;

// The tests open the dialog on this key and read back this key's code and changed flag, so keys 1
// to 20 stay free for the macro-slot test to fill.
constexpr int kEscKey = 0; // key index 0 is Esc in our keyboard picture

// Each test gets a fresh private program folder, a simulated keyboard on a simulated bus, an
// opened link and a started model. Members are built in declaration order, so the folder exists
// before the model reads it, and the bus exists before the link that holds it.
class KeySettingsDialog : public ::testing::Test {
protected:
    void SetUp() override {
        if (!m_program.laidOut())
            GTEST_SKIP() << "program folder not laid out";
        // Warnings are recorded and answered with 1 instead of being shown, so a test can count
        // them and the dialog never waits on a message box.
        skin::WarningDlg::setAnswerer([this](const QString& message) {
            m_warnings.push_back(message.toStdString());
            return 1;
        });
        m_keyboard = std::make_shared<sim::SimKeyboard>(sim::SimKeyboard::Options{.productId = 0x2130});
        m_bus.addDevice(m_keyboard);
        ASSERT_TRUE(m_link.open());
        // The link's own opening traffic is dropped, so that sentFrames sees only what the dialog
        // sends.
        m_bus.clearLog();
        // The model must start from the laid-out folder with nothing to report, since the tests
        // rely on its key map, factory map and names.
        ASSERT_FALSE(m_model.startUp());
    }
    // The answerer captures this, so it is cleared before the fixture and its warning vector go
    // away.
    void TearDown() override { skin::WarningDlg::setAnswerer({}); }

    // Builds a dialog on the given key with three services. The first is the link the capture
    // frames go through. The second is a query for whether a synchronisation runs, counted in
    // m_busyQueries and answered from m_syncBusy. The third is the byte the capture reads back,
    // fixed at 0x30, of which the off frame keeps bit 4.
    std::unique_ptr<CDialogKbSet> open(int key) {
        tessel::KbSetServices services{&m_link,
                                       [this] {
                                           ++m_busyQueries;
                                           return m_syncBusy;
                                       },
                                       [] { return uint8_t{0x30}; }};
        return std::make_unique<CDialogKbSet>(m_model, m_fonts, services, key);
    }
    // Returns whole set-feature reports in log order, not cut to eight bytes, so a test can also
    // check their length.
    std::vector<Frame> sentFrames() const {
        std::vector<Frame> frames;
        for (const sim::LoggedReport& report : m_bus.log())
            if (report.kind == sim::LoggedReport::Kind::SetFeature)
                frames.push_back(report.bytes);
        return frames;
    }
    int factory(int key) const { return m_model.keys().factoryMap()[static_cast<size_t>(key)]; }
    // Returns a reference, so a test can set the key's code in the model before opening the
    // dialog.
    int& code(int key) { return m_model.settings().keyMap[static_cast<size_t>(key)]; }
    bool changed(int key) const { return m_model.keys().changedFlags()[static_cast<size_t>(key)]; }

    ProgramFolderFixture m_program{"tessel-kbset"};
    sim::SimBackend m_bus;
    kb::KbHidLink m_link{m_bus};
    std::shared_ptr<sim::SimKeyboard> m_keyboard;
    kb::KbAppModel m_model{m_program.folder()};
    ui::InterfaceFonts m_fonts = ui::InterfaceFonts::forPrimaryScreen();
    std::vector<std::string> m_warnings;
    bool m_syncBusy = false;
    int m_busyQueries = 0; // how often the dialog asked whether a synchronisation runs
};

// For each case the Esc key is given a code, a new dialog is opened on it, and the tab the dialog
// starts on is checked.
TEST_F(KeySettingsDialog, OpensOnTheTabOfTheKeysCurrentCode) {
    struct Case {
        const char* what;
        int code; // -1: the factory code
        KbSetTab tab;
    } const cases[] = {
        {"factory code", -1, KbSetTab::Default},
        {"another key", 5, KbSetTab::Key},
        {"macro slot 0", 165, KbSetTab::Macro},
        {"macro slot 11", 184, KbSetTab::Macro},
        {"system power (no button of its own)", 176, KbSetTab::ListB},
        {"yen", 181, KbSetTab::ListA},
        {"multimedia", 205, KbSetTab::FnTypes},
        {"keyboard function", 233, KbSetTab::ListC},
        {"no function", 255, KbSetTab::Disable},
    };
    for (const Case& c : cases) {
        code(kEscKey) = c.code < 0 ? factory(kEscKey) : c.code;
        const auto dialog = open(kEscKey);
        EXPECT_EQ(dialog->choice().tab(), c.tab) << c.what;
        // On the list and Fn-type tabs the pending code starts as the key's current code, so
        // confirming without a choice keeps it; for example, 181 stays 181.
        if (c.tab == KbSetTab::ListA || c.tab == KbSetTab::FnTypes || c.tab == KbSetTab::ListB) {
            EXPECT_EQ(dialog->choice().pendingCode(), c.code) << c.what << ": confirming keeps it";
        }
    }
}

// Each case presses one tab button and confirms at once, so the code assigned is that tab's
// starting choice. Default restores the factory code and clears the changed flag, and no case
// sends a frame.
TEST_F(KeySettingsDialog, EachTabAssignsItsChoiceOnConfirm) {
    const kb::KbKeyNames& names = m_model.names();
    struct Case {
        const char* what;
        int tabButton;
        int expected;
        bool changed;
    } const cases[] = {
        {"disable", 12, 255, true},
        {"Fn-type list starts at its first entry", 9, names.fnCodeFromName(names.uniqueName(0)), true},
        {"list C starts at its first entry", 11, names.codeFromName(names.uniqueName(23)), true},
        {"list A starts at its last entry", 8, names.codeFromName("Fn"), true},
        {"default", 5, factory(kEscKey), false},
    };
    for (const Case& c : cases) {
        code(kEscKey) = 5; // something else than the factory function
        const auto dialog = open(kEscKey);
        dialog->pressButton(c.tabButton);
        dialog->pressButton(skin::kbset::Confirm);
        EXPECT_TRUE(dialog->finished()) << c.what;
        EXPECT_EQ(dialog->result(), CDialogKbSet::Confirmed) << c.what;
        EXPECT_EQ(code(kEscKey), c.expected) << c.what;
        EXPECT_EQ(changed(kEscKey), c.changed) << c.what;
    }
    EXPECT_TRUE(sentFrames().empty()) << "choosing a function sends nothing to the keyboard";
}

TEST_F(KeySettingsDialog, MenuChoicesBecomeThePendingCode) {
    const auto dialog = open(kEscKey);
    dialog->pressButton(11); // list C
    dialog->pressButton(10); // the power tab has no button of its own
    EXPECT_EQ(dialog->choice().tab(), KbSetTab::ListC);
    // A list entry chosen in the menu arrives as the key-function message.
    dialog->pressButton(skin::kbset::Menu);
    // The menu button opens a popup, which is closed again here so the test can play the menu's
    // part.
    ASSERT_TRUE(dialog->popups().isPopupOpen());
    EXPECT_EQ(dialog->popups().popup()->kind(), 8);
    dialog->popups().closePopup();
    const std::string third = m_model.names().uniqueName(21);
    // The menu stores the entry and sends the message.
    dialog->popups().context().keyboard->stored = 2;
    // The message goes straight to the dialog. The test expects stored entry 2 to come out as the
    // name at index 21, both as the pending item and as the menu button's text.
    ui::MessageBus::send(dialog.get(), {skin::popupmsg::KeyFunctionChosen, 0, 0, {}});
    EXPECT_EQ(dialog->choice().pendingItem(), third);
    EXPECT_EQ(dialog->choice().recordText(skin::kbset::Menu), third);
    dialog->pressButton(skin::kbset::Confirm);
    EXPECT_EQ(code(kEscKey), m_model.names().codeFromName(third));
}

// With no key bound to a macro, slot 0 (code 165) is the lowest free one, and binding it raises no
// warning.
TEST_F(KeySettingsDialog, MacroTabBindsTheLowestFreeSlot) {
    const auto dialog = open(kEscKey);
    dialog->pressButton(7);
    ASSERT_EQ(dialog->choice().tab(), KbSetTab::Macro);
    dialog->pressButton(skin::kbset::Confirm);
    EXPECT_EQ(code(kEscKey), 165);
    EXPECT_TRUE(changed(kEscKey));
    EXPECT_TRUE(m_warnings.empty());
}

// Keys 1 to 20 first take macro slots 0 to 19, so Esc would be the twenty-first. Confirming is
// refused with exactly one warning, the dialog stays open, and the code is untouched.
TEST_F(KeySettingsDialog, TwentyFirstMacroKeyIsRefusedAndTheDialogStays) {
    for (int key = 1; key <= 20; ++key)
        code(key) = kb::macroSlotCode(key - 1);
    const int before = code(kEscKey);
    const auto dialog = open(kEscKey);
    dialog->pressButton(7);
    dialog->pressButton(skin::kbset::Confirm);
    EXPECT_FALSE(dialog->finished());
    EXPECT_EQ(code(kEscKey), before);
    ASSERT_EQ(m_warnings.size(), 1u);
    EXPECT_EQ(m_warnings[0], " The number of macros has exceeded  !");
}

// Button 6 opens the key tab, and the key-name button starts the capture, which sends the on frame
// at once. Confirming sends the off frame, built from the four settings set above.
TEST_F(KeySettingsDialog, CaptureSendsOnAndOffFramesAndNamesThePressedKey) {
    m_model.settings().keysMode = 1;
    m_model.settings().altF4Lock = 1;
    m_model.settings().winKeyLock = 1;
    m_model.settings().allKeysLock = 0;
    const auto dialog = open(kEscKey);
    dialog->pressButton(6);
    dialog->pressButton(skin::kbset::KeyName);
    EXPECT_TRUE(dialog->capture().on());
    EXPECT_TRUE(m_keyboard->captureOn());
    dialog->takeKey(0x61, 38); // "a" at its X keycode
    EXPECT_EQ(dialog->choice().pendingKeyName(), m_model.names().codeName(4));
    dialog->takeKey(0, 0); // nothing that names a key: the name stays
    EXPECT_EQ(dialog->choice().pendingKeyName(), m_model.names().codeName(4));
    dialog->pressButton(skin::kbset::Confirm);
    const auto frames = sentFrames();
    ASSERT_EQ(frames.size(), 2u);
    for (const Frame& frame : frames)
        EXPECT_EQ(frame.size(), 8u);
    // Only the first three bytes are compared; the on frame carries 0x40 in its third byte.
    EXPECT_EQ((Frame{frames[0][0], frames[0][1], frames[0][2]}), (Frame{0x07, 0x09, 0x40}));
    // Key-map mode, Alt+F4 lock, bit 4 as read back (0x30 given), Windows-key lock.
    EXPECT_EQ((Frame{frames[1][0], frames[1][1], frames[1][2]}), (Frame{0x07, 0x09, 0xD4}));
    EXPECT_FALSE(m_keyboard->captureOn());
    // The captured "a", code 4, is what confirming assigns to the key.
    EXPECT_EQ(code(kEscKey), 4);
}

// The capture names the key on its press and on its release alike; auto-repeats name nothing.
TEST_F(KeySettingsDialog, CaptureNamesTheKeyOnPressAndOnRelease) {
    // The cases run in order on one dialog, so a case that names nothing is checked against the
    // name left by the case before it.
    struct Case {
        QEvent::Type type;
        bool autoRepeat;
        quint32 keysym;
        quint32 keycode;
        int expectedCode; // -1: the pending name stays
    };
    const Case cases[] = {
        {QEvent::KeyPress, false, 0x61, 38, 4},     // "a" down
        {QEvent::KeyRelease, false, 0x62, 56, 5},   // "b" up, its press never seen
        {QEvent::KeyRelease, true, 0x63, 54, -1},   // an auto-repeat release of "c"
        {QEvent::KeyPress, true, 0x63, 54, -1},     // and its auto-repeat press
    };
    m_model.settings().keysMode = 1;
    const auto dialog = open(kEscKey);
    dialog->pressButton(6);
    dialog->pressButton(skin::kbset::KeyName);
    ASSERT_TRUE(dialog->capture().listening());
    std::string expected = dialog->choice().pendingKeyName();
    for (const Case& c : cases) {
        // The Qt key is unknown, so the dialog can only name the key from the native keycode and
        // keysym passed here.
        QKeyEvent event(c.type, Qt::Key_unknown, Qt::NoModifier, c.keycode, c.keysym, 0, QString(),
                        c.autoRepeat);
        QCoreApplication::sendEvent(dialog.get(), &event);
        if (c.expectedCode >= 0)
            expected = m_model.names().codeName(c.expectedCode);
        EXPECT_EQ(dialog->choice().pendingKeyName(), expected)
            << (c.type == QEvent::KeyPress ? "press" : "release") << " of keysym " << c.keysym
            << (c.autoRepeat ? " (repeat)" : "");
        EXPECT_TRUE(event.isAccepted()) << "a key while capturing goes nowhere else";
    }
    dialog->pressButton(skin::kbset::Confirm);
}

// Each case sets one switch. The mode gives 0x80, Alt+F4 gives 0x40, the Windows key gives 0x04
// and all keys gives 0x01, and of the kept byte only 0x10 survives. So all four on with 0xFF kept
// gives 0x80|0x40|0x10|0x04|0x01 = 0xD5.
TEST_F(KeySettingsDialog, OffFlagsCarryEachSwitchInItsBit) {
    struct Case {
        int mode, altF4, win, all;
        uint8_t kept, expected;
    } const cases[] = {
        {0, 0, 0, 0, 0x00, 0x00}, {1, 0, 0, 0, 0x00, 0x80}, {0, 1, 0, 0, 0x00, 0x40},
        {0, 0, 1, 0, 0x00, 0x04}, {0, 0, 0, 1, 0x00, 0x01}, {0, 0, 0, 0, 0x30, 0x10},
        {1, 1, 1, 1, 0xFF, 0xD5},
    };
    for (const Case& c : cases) {
        kb::KbSettings settings;
        settings.keysMode = c.mode;
        settings.altF4Lock = c.altF4;
        settings.winKeyLock = c.win;
        settings.allKeysLock = c.all;
        EXPECT_EQ(tessel::KbCaptureSwitch::offFlags(settings, c.kept), c.expected)
            << c.mode << c.altF4 << c.win << c.all << " kept " << int(c.kept);
    }
}

// While the busy query says yes, the capture is queued and nothing is sent. The dialog keeps
// asking on its own, and the first answer of no lets the on frame out.
TEST_F(KeySettingsDialog, CaptureWaitsForARunningSynchronisation) {
    m_syncBusy = true;
    const auto dialog = open(kEscKey);
    dialog->pressButton(6);
    dialog->pressButton(skin::kbset::KeyName);
    EXPECT_TRUE(dialog->capture().queued());
    EXPECT_TRUE(sentFrames().empty()) << "nothing may interleave with the synchronisation";
    // The dialog asks again while the synchronisation goes on and still sends nothing.
    const int asked = m_busyQueries;
    // Three further queries show that the dialog asks again and again, not just once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_busyQueries >= asked + 3; }, 5000))
        << "waited 5 s for the dialog to ask again whether the synchronisation still runs";
    EXPECT_TRUE(sentFrames().empty());
    m_syncBusy = false;
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->capture().on(); }, 5000))
        << "waited 5 s for the queued capture to go out";
    // Exactly one frame: the queued capture went out once, carrying the on flag 0x40.
    ASSERT_EQ(sentFrames().size(), 1u);
    EXPECT_EQ(sentFrames()[0][2], 0x40);
}

// A cancel before the synchronisation ends must drop the queued capture.
TEST_F(KeySettingsDialog, CancelWhileQueuedSendsNothing) {
    m_syncBusy = true;
    const auto dialog = open(kEscKey);
    dialog->pressButton(6);
    dialog->pressButton(skin::kbset::KeyName);
    dialog->pressButton(skin::kbset::Cancel);
    m_syncBusy = false;
    // Nothing is left queued that could go out once the synchronisation ends.
    EXPECT_FALSE(dialog->capture().listening());
    // Runs pending events, such as a retry, so a capture still queued would have sent its frame by
    // now.
    QCoreApplication::processEvents();
    EXPECT_TRUE(sentFrames().empty());
}

// Button 12 chooses Disable first, so an accidental confirm would change the key's code. Escape
// and Return neither confirm nor cancel, while closing the window, the Close button and the Cancel
// button each end the dialog as cancelled.
TEST_F(KeySettingsDialog, EscapeDoesNotEndTheDialogAndClosingCancels) {
    const int before = code(kEscKey);
    const auto dialog = open(kEscKey);
    dialog->show();
    dialog->pressButton(12);
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    QTest::keyClick(dialog.get(), Qt::Key_Return);
    EXPECT_FALSE(dialog->finished());
    dialog->close();
    EXPECT_TRUE(dialog->finished());
    EXPECT_EQ(dialog->result(), CDialogKbSet::Cancelled);
    EXPECT_EQ(code(kEscKey), before);
    for (const int button : {skin::kbset::Close, skin::kbset::Cancel}) {
        const auto again = open(kEscKey);
        again->pressButton(12);
        again->pressButton(button);
        EXPECT_EQ(again->result(), CDialogKbSet::Cancelled);
        EXPECT_EQ(code(kEscKey), before);
    }
}

// The dialog is destroyed at the end of this block while its capture is on. The off frame must go
// out by then, making two frames in all.
TEST_F(KeySettingsDialog, ClosingWhileCapturingGivesTheShortcutsBack) {
    {
        const auto dialog = open(kEscKey);
        dialog->pressButton(6);
        dialog->pressButton(skin::kbset::KeyName);
        ASSERT_TRUE(m_keyboard->captureOn());
        dialog->close();
    }
    EXPECT_FALSE(m_keyboard->captureOn());
    EXPECT_EQ(sentFrames().size(), 2u);
}

// One point inside the key-name rectangle hits nothing in the default tab (button 5), the key name
// in the key tab (6), and the menu in list A (8).
TEST_F(KeySettingsDialog, HitTestFollowsTheTab) {
    const auto dialog = open(kEscKey);
    dialog->show();
    const skin::SkinRect name = dialog->layout().layout.rects[skin::kbset::KeyName];
    const QPoint inside(name.x + 5, name.y + 5);
    dialog->pressButton(5);
    QTest::mouseMove(dialog.get(), inside);
    EXPECT_EQ(dialog->hoverIndex(), skin::kNoButton) << "the key name takes no click in the default tab";
    dialog->pressButton(6);
    QTest::mouseMove(dialog.get(), inside + QPoint(1, 0));
    EXPECT_EQ(dialog->hoverIndex(), skin::kbset::KeyName);
    dialog->pressButton(8);
    QTest::mouseMove(dialog.get(), inside);
    EXPECT_EQ(dialog->hoverIndex(), skin::kbset::Menu) << "13 counts only in the key tab";
    // Saves a picture of the dialog next to the private program folder.
    dialog->grab().save(QString::fromStdString((m_program.folder() / "../kbset-dialog.png").string()));
}

} // namespace

// The QApplication is created before the tests run, since the dialogs need one to exist.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
