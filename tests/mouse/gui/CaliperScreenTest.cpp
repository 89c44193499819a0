// Under a real X server: the window is cut to its outline (the desktop shows through the cut
// corners) and the button labels carry their function names. Saves the screenshot it checks
// in the build folder (test-data/caliper-screen/caliper-screen.png) for a person to look at.
#include "CaliperProgramFolder.h"

#include <QCoreApplication>
#include <QImage>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

QString shell(const QString& command) {
    QProcess process;
    process.start("/bin/sh", {"-c", command});
    process.waitForFinished(10000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

TEST(CaliperScreen, CornersShowTheDesktopAndLabelsCarryText) {
    CaliperProgramFolder program("caliper-screen");
    const fs::path caliper = CaliperProgramFolder::sourceFolder() / "caliper";
    if (!program.laidOut() || !fs::exists(caliper) || qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs the program folder and an X display";
    if (shell("command -v import && command -v xdotool && command -v display").count('\n') < 2)
        GTEST_SKIP() << "needs ImageMagick and xdotool";
    const fs::path shot = program.folder() / "caliper-screen.png";
    // A desktop colour the skin never uses.
    shell("convert -size 8x8 xc:'#3a6ea5' /tmp/tc-root-$$.png && display -window root /tmp/tc-root-$$.png; rm -f /tmp/tc-root-$$.png");

    QProcess window;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("QT_QPA_PLATFORM");
    env.insert("XDG_RUNTIME_DIR", QString::fromStdString((program.folder() / "runtime").string()));
    fs::create_directories(program.folder() / "runtime");
    fs::permissions(program.folder() / "runtime", fs::perms::owner_all);
    window.setProcessEnvironment(env);
    window.start(QString::fromStdString(caliper.string()),
                 {"--simulate", "--dir", QString::fromStdString(program.folder().string())});
    ASSERT_TRUE(window.waitForStarted());
    QString id;
    for (int i = 0; i < 100 && id.isEmpty(); ++i) {
        QThread::msleep(100);
        id = shell("xdotool search --onlyvisible --name 'Caliper Gaming Mouse' | head -1");
    }
    ASSERT_FALSE(id.isEmpty()) << "window did not appear";
    QThread::msleep(700);
    const QString geometry = shell("xdotool getwindowgeometry --shell " + id);
    int x = 0, y = 0;
    for (const QString& line : geometry.split('\n')) {
        if (line.startsWith("X="))
            x = line.mid(2).toInt();
        if (line.startsWith("Y="))
            y = line.mid(2).toInt();
    }
    shell("import -window root " + QString::fromStdString(shot.string()));
    window.terminate();
    window.waitForFinished(5000);

    const QImage screen(QString::fromStdString(shot.string()));
    ASSERT_FALSE(screen.isNull());
    const QColor desktop(0x3a, 0x6e, 0xa5);
    const auto near = [](QColor a, QColor b) {
        return std::abs(a.red() - b.red()) < 8 && std::abs(a.green() - b.green()) < 8 &&
               std::abs(a.blue() - b.blue()) < 8;
    };
    // Cut corners: top-left and bottom-right show the desktop; the middle is the window.
    EXPECT_TRUE(near(screen.pixelColor(x + 3, y + 3), desktop)) << x << "," << y;
    EXPECT_TRUE(near(screen.pixelColor(x + 960 - 4, y + 600 - 4), desktop));
    EXPECT_FALSE(near(screen.pixelColor(x + 480, y + 300), desktop));
    // Button 1's label (40,150 220x32) carries the name of its function.
    int light = 0;
    for (int py = y + 155; py < y + 177; ++py)
        for (int px = x + 110; px < x + 230; ++px)
            light += screen.pixelColor(px, py).lightness() > 150 ? 1 : 0;
    EXPECT_GT(light, 5);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
