// The round trip of `tesselctl profile list` handed to a running tessel over the session bus,
// against the same command with the tool opening the program folder itself, in one run. The
// window runs in this process on the simulated keyboard; the bus is a private dbus-daemon.
#include "keyboard/device/KbHidLink.h"
#include "keyboard/gui/CTesselDlg.h"
#include "keyboard/gui/TesselBusService.h"
#include "sim/SimBackend.h"
#include "sim/SimKeyboard.h"
#include "tests/support/PrivateBus.h"

#include <QApplication>
#include <QDBusConnection>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QProcess>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Median milliseconds of runs of the tool with this environment; -1 when a run failed.
double medianMs(const QString& tool, const QStringList& arguments, const QProcessEnvironment& env, int runs) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QProcess process;
        process.setProcessEnvironment(env);
        QElapsedTimer timer;
        timer.start();
        // An event loop, not a polling wait: the window must answer the moment the call comes.
        QEventLoop loop;
        QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
        QObject::connect(&process, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
        QTimer::singleShot(30000, &loop, &QEventLoop::quit);
        process.start(tool, arguments);
        loop.exec();
        if (process.state() != QProcess::NotRunning || process.exitCode() != 0) {
            std::fprintf(stderr, "tesselctl failed: %s\n", process.readAllStandardError().constData());
            return -1;
        }
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const fs::path programFolder = argc > 1 ? fs::path(argv[1]) : fs::path(TC_KEYBOARD_DIR);
    const QString tool = QString::fromStdString((fs::path(TC_KEYBOARD_DIR) / "tesselctl").string());
    if (!fs::exists(programFolder / "config" / "config.ini") || !fs::exists(tool.toStdString())) {
        std::fprintf(stderr, "no keyboard program folder or tesselctl at %s\n", programFolder.c_str());
        return 1;
    }
    PrivateBus daemon;
    std::string problem;
    const QString address = daemon.start(problem);
    if (address.isEmpty()) {
        std::fprintf(stderr, "%s\n", problem.c_str());
        return 1;
    }
    sim::SimBackend bus;
    const auto identity = kb::identityFromConfig(programFolder / "config/config.ini");
    sim::SimKeyboard::Options options;
    options.identity = std::string(identity.begin(), identity.end()).c_str();
    bus.addDevice(std::make_shared<sim::SimKeyboard>(options));
    kb::KbHidLink link(bus);
    tessel::CTesselDlg window(link, programFolder);
    if (window.initialise() != tessel::StartupProblem::None) {
        std::fprintf(stderr, "tessel start-up failed in %s\n", programFolder.c_str());
        return 1;
    }
    auto* service = new tessel::TesselBusService(window);
    QString error;
    if (!service->registerOn(QDBusConnection::connectToBus(address, QStringLiteral("bench")), error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }

    const QStringList arguments{"--dir", QString::fromStdString(programFolder.string()), "profile", "list"};
    QProcessEnvironment forwarded = QProcessEnvironment::systemEnvironment();
    forwarded.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address);
    // No session bus at all: the tool reads the folder itself, as without a running program.
    QProcessEnvironment local = QProcessEnvironment::systemEnvironment();
    local.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    local.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    constexpr int kRuns = 21;
    const double localMs = medianMs(tool, arguments, local, kRuns);
    const double forwardedMs = medianMs(tool, arguments, forwarded, kRuns);
    if (localMs <= 0 || forwardedMs <= 0)
        return 1;
    std::printf("tesselctl profile list, median of %d runs: the tool reading the folder %.2f ms, "
                "handed to tessel over the bus %.2f ms, ratio %.2f\n",
                kRuns, localMs, forwardedMs, forwardedMs / localMs);
    return 0;
}
