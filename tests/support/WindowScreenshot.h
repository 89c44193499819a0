#pragma once

// Shared by the window programs' screen tests: starts a program under the real X server on a
// plain desktop colour, waits for its window, takes a screenshot of the whole screen and ends
// the program.

#include <QColor>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QThread>

#include <cstdlib>
#include <functional>
#include <filesystem>
#include <string>

namespace screenshot {

// A desktop colour the skins never use.
inline const QColor kDesktop(0x3a, 0x6e, 0xa5);

inline QString shell(const QString& command) {
    QProcess process;
    process.start("/bin/sh", {"-c", command});
    process.waitForFinished(10000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// Why the test cannot run here, or empty.
inline std::string missingTools() {
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return "needs an X display";
    if (shell("command -v import && command -v xdotool && command -v display").count('\n') < 2)
        return "needs ImageMagick and xdotool";
    return {};
}

struct Shot {
    QImage screen;
    int x = 0; // the window's position on the screen
    int y = 0;
    std::string problem; // empty when the window appeared and the shot was taken
};

// What a test does to the window (xdotool input at window position x, y) before the shot.
using BeforeShot = std::function<void(int x, int y)>;

inline Shot shootProgram(const std::filesystem::path& program, const QStringList& arguments,
                         const std::filesystem::path& workFolder, const QString& windowTitle,
                         const BeforeShot& before = {}) {
    namespace fs = std::filesystem;
    Shot shot;
    const fs::path file = workFolder / (program.filename().string() + "-screen.png");
    shell("convert -size 8x8 xc:'" + kDesktop.name() + "' /tmp/tc-root-$$.png && "
          "display -window root /tmp/tc-root-$$.png; rm -f /tmp/tc-root-$$.png");
    QProcess window;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("QT_QPA_PLATFORM");
    env.insert("XDG_RUNTIME_DIR", QString::fromStdString((workFolder / "runtime").string()));
    fs::create_directories(workFolder / "runtime");
    fs::permissions(workFolder / "runtime", fs::perms::owner_all);
    window.setProcessEnvironment(env);
    window.start(QString::fromStdString(program.string()), arguments);
    if (!window.waitForStarted()) {
        shot.problem = "the program did not start";
        return shot;
    }
    QString id;
    for (int i = 0; i < 100 && id.isEmpty(); ++i) {
        QThread::msleep(100);
        id = shell("xdotool search --onlyvisible --name '" + windowTitle + "' | head -1");
    }
    if (id.isEmpty()) {
        window.terminate();
        window.waitForFinished(5000);
        shot.problem = "window did not appear";
        return shot;
    }
    int width = 0;
    int height = 0;
    for (const QString& line : shell("xdotool getwindowgeometry --shell " + id).split('\n')) {
        if (line.startsWith("X="))
            shot.x = line.mid(2).toInt();
        if (line.startsWith("Y="))
            shot.y = line.mid(2).toInt();
        if (line.startsWith("WIDTH="))
            width = line.mid(6).toInt();
        if (line.startsWith("HEIGHT="))
            height = line.mid(7).toInt();
    }
    if (before)
        before(shot.x, shot.y);
    // The window is mapped before it has painted: take shots until its centre shows the skin
    // and two shots in a row agree, for at most fifty shots.
    const QString path = QString::fromStdString(file.string());
    QImage previous;
    bool settled = false;
    const QPoint centre(shot.x + width / 2, shot.y + height / 2);
    for (int i = 0; i < 50 && !settled; ++i) {
        shell("import -window root " + path);
        QImage current(path);
        const bool painted = !current.isNull() && current.valid(centre) &&
                             current.pixelColor(centre) != kDesktop;
        settled = painted && current == previous;
        previous = current;
    }
    window.terminate();
    window.waitForFinished(5000);
    shot.screen = QImage(path);
    if (shot.screen.isNull())
        shot.problem = "no screenshot";
    else if (!settled)
        shot.problem = "the window never showed a settled picture";
    return shot;
}

inline bool near(QColor a, QColor b) {
    return std::abs(a.red() - b.red()) < 8 && std::abs(a.green() - b.green()) < 8 &&
           std::abs(a.blue() - b.blue()) < 8;
}

// The light pixels (text drawn on the dark skin) inside an area of the screen.
inline int lightPixels(const QImage& screen, const QRect& area) {
    int light = 0;
    for (int py = area.top(); py <= area.bottom(); ++py)
        for (int px = area.left(); px <= area.right(); ++px)
            light += screen.pixelColor(px, py).lightness() > 150 ? 1 : 0;
    return light;
}

} // namespace screenshot
