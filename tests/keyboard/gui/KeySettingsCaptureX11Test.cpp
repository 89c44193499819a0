// The key settings dialog listening for a real key press under an X server: the keyboard is
// grabbed, a key typed with xdotool names the pending key and reaches no other window.
#include "ProgramFolderFixture.h"

#include "keyboard/app/KbAppModel.h"
#include "keyboard/device/KbHidLink.h"
#include "keyboard/gui/CDialogKbSet.h"
#include "sim/SimBackend.h"
#include "sim/SimKeyboard.h"

#include <QApplication>
#include <QLineEdit>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

namespace {

bool xdotool(const QStringList& arguments) {
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

TEST(KeySettingsCaptureX11, GrabbedKeyNamesThePendingKeyAndReachesNoOtherWindow) {
    ProgramFolderFixture program("tessel-kbset-x11");
    if (!program.laidOut() || QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "needs the laid-out program folder and an X server";
    sim::SimBackend bus;
    auto keyboard = std::make_shared<sim::SimKeyboard>(sim::SimKeyboard::Options{.productId = 0x2130});
    bus.addDevice(keyboard);
    kb::KbHidLink link(bus);
    ASSERT_TRUE(link.open());
    kb::KbAppModel model(program.folder());
    ASSERT_FALSE(model.startUp());
    const ui::InterfaceFonts fonts = ui::InterfaceFonts::forPrimaryScreen();

    // Another window holds the focus; it must see none of the captured keys.
    QLineEdit other;
    other.setGeometry(700, 100, 200, 30);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));

    tessel::CDialogKbSet dialog(model, fonts, {&link, {}, {}}, 0);
    dialog.move(40, 40);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    dialog.pressButton(6);
    dialog.pressButton(skin::kbset::KeyName);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.keyboardGrabbed(); }, 2000))
        << "waited 2 s for the dialog to take the X keyboard";
    EXPECT_TRUE(keyboard->captureOn());

    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("b")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.choice().pendingKeyName() == model.names().codeName(5); }, 2000))
        << "waited 2 s for the captured B, have " << dialog.choice().pendingKeyName();
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("F10")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.choice().pendingKeyName() == model.names().codeName(67); }, 2000))
        << "waited 2 s for the captured F10, have " << dialog.choice().pendingKeyName();
    // Both windows read one X connection in order: by the time the dialog has seen F10, a
    // leaked "b" would already have reached the other window.
    EXPECT_TRUE(other.text().isEmpty());
    dialog.grab().save(QString::fromStdString((program.folder() / "../kbset-capture-x11.png").string()));

    dialog.pressButton(skin::kbset::Confirm);
    EXPECT_FALSE(dialog.keyboardGrabbed());
    EXPECT_FALSE(keyboard->captureOn());
    EXPECT_EQ(model.settings().keyMap[0], 67);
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
