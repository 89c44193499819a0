// The tray's "Start at login" entry writes and removes the user's autostart entry and shows
// its state, also when the entry was changed outside the program.
#include "platform/ui/StartAtLogin.h"
#include "platform/ui/TrayIcon.h"

#include <QApplication>
#include <QMenu>
#include <QObject>

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

namespace fs = std::filesystem;

namespace {

TEST(StartAtLogin, TheEntryWritesRemovesAndShowsTheAutostartEntry) {
    std::string pattern = (fs::temp_directory_path() / "start-at-login-XXXXXX").string();
    const fs::path configHome = ::mkdtemp(pattern.data());
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(configHome.string()));
    const fs::path file = configHome / "autostart" / "org.tesselcaliper.Tessel.desktop";

    QObject owner;
    ui::TrayIcon tray(&owner, QIcon(), {141, "tip", "Show", 1011, "Exit", 1013});
    ui::offerStartAtLogin(tray, {"org.tesselcaliper.Tessel", "Tessel", "tessel", "/usr/bin/tessel"});
    const auto actions = tray.menu()->actions();
    ASSERT_EQ(actions.size(), 3);
    QAction* login = actions[1];
    EXPECT_EQ(login->text(), "Start at login");
    EXPECT_EQ(actions[2]->text(), "Exit");
    ASSERT_TRUE(login->isCheckable());
    EXPECT_FALSE(login->isChecked());

    login->trigger();
    EXPECT_TRUE(login->isChecked());
    ASSERT_TRUE(fs::exists(file));
    std::ifstream in(file);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("Exec=/usr/bin/tessel --minimized"), std::string::npos) << text;

    // Removed by the desktop's session settings: the menu shows it off when it next opens.
    fs::remove(file);
    emit tray.menu()->aboutToShow();
    EXPECT_FALSE(login->isChecked());

    login->trigger();
    ASSERT_TRUE(fs::exists(file));
    login->trigger();
    EXPECT_FALSE(fs::exists(file));
    EXPECT_FALSE(login->isChecked());
    fs::remove_all(configHome);
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
