/*
 * Drives the skinned warning dialog. ShowWarning returns 1 or 2 for the two buttons of the warning
 * layout and 2 for Escape; when an answerer is installed, it returns whatever the answerer gives
 * instead of showing the box.
 */
#include "common/skin/WarningDlg.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

const fs::path kSkins = fs::path(TC_BINARY_DIR) / "keyboard-program/1/skins";

skin::SkinLayout warningLayout() { return skin::loadKeyboardWarningLayout(kSkins / "1_INI_EN"); }

TEST(WarningDlg, ButtonsAnswerConfirmAndCancel) {
    if (!fs::exists(kSkins / "warning_mask.jpg"))
        GTEST_SKIP() << "program folder not laid out";
    const skin::SkinLayout layout = warningLayout();
    for (const int button : {1, 2}) {
        skin::WarningDlg dialog(kSkins, layout, {{}, {}, QStringLiteral("Message")}, QFont(),
                                QPoint(10, 10));
        EXPECT_EQ(dialog.size(), QSize(400, 200));
        // Button 1 is the first layout rectangle and button 2 the second.
        const QPoint centre = layout.rects[static_cast<size_t>(button - 1)].toQRect().center();
        // ShowWarning does not return until it is answered, so the mouse events are queued on a
        // zero timer and run while it waits.
        QTimer::singleShot(0, &dialog, [&dialog, centre] {
            QTest::mouseMove(&dialog, QPoint(2, 2));
            EXPECT_EQ(dialog.hover(), 255);
            QTest::mouseMove(&dialog, centre);
            QTest::mouseClick(&dialog, Qt::LeftButton, {}, centre);
        });
        EXPECT_EQ(dialog.ShowWarning(), button);
    }
}

TEST(WarningDlg, MissingLayoutLeavesNothingToHitAndEscapeCancels) {
    skin::WarningDlg dialog(kSkins, skin::SkinLayout{}, {{}, {}, QStringLiteral("x")}, QFont(),
                            QPoint(0, 0));
    QTimer::singleShot(0, &dialog, [&dialog] {
        QTest::mouseMove(&dialog, QPoint(100, 150));
        EXPECT_EQ(dialog.hover(), 255);
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    EXPECT_EQ(dialog.ShowWarning(), 2);
}

TEST(WarningDlg, AnswererReplacesTheBox) {
    QString seen;
    skin::WarningDlg::setAnswerer([&seen](const QString& message) {
        seen = message;
        return 1;
    });
    skin::WarningDlg dialog(kSkins, warningLayout(), {{}, {}, QStringLiteral("Hello")}, QFont(),
                            QPoint(0, 0));
    EXPECT_EQ(dialog.ShowWarning(), 1);
    EXPECT_EQ(seen, QStringLiteral("Hello"));
    // The answerer is cleared so that later tests get the real dialog.
    skin::WarningDlg::setAnswerer({});
}

} // namespace

// Widgets need a QApplication, made before the tests start.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
