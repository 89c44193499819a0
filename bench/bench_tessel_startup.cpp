// Start-up of tessel's main window against the simulated keyboard (identity probe waits on a
// fake clock, so they do not count) up to its first paint, against a minimal Qt window shown
// in the same run; and the time to build the main window's outline from its mask.
#include "common/skin/SkinPicture.h"
#include "keyboard/device/KbHidLink.h"
#include "keyboard/gui/CTesselDlg.h"
#include "platform/os/Clock.h"
#include "sim/SimBackend.h"
#include "sim/SimKeyboard.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPainter>
#include <QWidget>

#include <cstdio>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

class MinimalWindow : public QWidget {
public:
    bool painted = false;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(rect(), Qt::black);
        painted = true;
    }
};

double minimalWindowMs() {
    QElapsedTimer timer;
    timer.start();
    MinimalWindow window;
    window.resize(1100, 600);
    window.show();
    while (!window.painted)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return timer.nsecsElapsed() / 1e6;
}

double tesselWindowMs(const fs::path& programFolder) {
    QElapsedTimer timer;
    timer.start();
    platform::FakeClock clock;
    sim::SimBackend bus(clock);
    const auto identity = kb::identityFromConfig(programFolder / "config/config.ini");
    sim::SimKeyboard::Options options;
    options.identity = std::string(identity.begin(), identity.end()).c_str();
    bus.addDevice(std::make_shared<sim::SimKeyboard>(options));
    kb::KbHidLink link(bus, clock);
    tessel::CTesselDlg window(link, programFolder);
    if (window.initialise() != tessel::StartupProblem::None)
        return -1;
    bool painted = false;
    QObject::connect(&window, &tessel::CTesselDlg::firstPaintDone, [&painted] { painted = true; });
    window.show();
    while (!painted)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A start-up problem must end the run, not wait for a click on its warning.
    qputenv("TC_WARNING_AUTOANSWER", "1");
    QApplication app(argc, argv);
    const fs::path programFolder = argc > 1 ? fs::path(argv[1]) : fs::path(TC_KEYBOARD_DIR);
    if (!fs::exists(programFolder / "config" / "config.ini")) {
        std::fprintf(stderr, "no keyboard program folder at %s\n", programFolder.c_str());
        return 1;
    }
    constexpr int kRounds = 5;
    double minimal = 0;
    double tessel = 0;
    minimalWindowMs(); // warm up fonts and the platform plugin
    for (int i = 0; i < kRounds; ++i) {
        minimal += minimalWindowMs();
        const double ms = tesselWindowMs(programFolder);
        if (ms < 0) {
            std::fprintf(stderr, "tessel start-up failed in %s\n", programFolder.c_str());
            return 1;
        }
        tessel += ms;
    }
    std::printf("minimal window to first paint: %.2f ms\n", minimal / kRounds);
    std::printf("tessel --simulate window to first paint: %.2f ms\n", tessel / kRounds);
    std::printf("start-up ratio tessel / minimal window: %.2f\n", tessel / minimal);

    const QImage mask = skin::SkinLoadPicture(programFolder / "1/skins/main_mask.jpg");
    QElapsedTimer timer;
    timer.start();
    constexpr int kRegionRounds = 50;
    int rects = 0;
    for (int i = 0; i < kRegionRounds; ++i)
        rects = skin::SkinRegionFromMask(mask).rectCount();
    const double regionMs = timer.nsecsElapsed() / 1e6 / kRegionRounds;
    std::printf("main mask %dx%d to region: %.3f ms (%d rectangles)\n", mask.width(), mask.height(),
                regionMs, rects);
    std::printf("region build / minimal window start-up: %.4f\n", regionMs / (minimal / kRounds));
    return 0;
}
