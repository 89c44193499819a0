// tessel's main window while the user works in it: the time from a press on a page button to
// the new page painted, and from a slider drag on the lighting page to the repaint, each
// against a plain QWidget of the same size repainted in the same run.
#include "common/skin/KeyboardPageLayouts.h"
#include "keyboard/device/KbHidLink.h"
#include "keyboard/gui/CTesselDlg.h"
#include "keyboard/gui/KbLightingPage.h"
#include "platform/os/Clock.h"
#include "sim/SimBackend.h"
#include "sim/SimKeyboard.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include <cstdio>
#include <filesystem>

namespace {

namespace fs = std::filesystem;
// Each timed loop runs this many rounds, and its figure is the mean time per round.
constexpr int kRounds = 60;

// Its only paint work is one fill of its rectangle; the paint counter tells the caller when an
// update has been painted.
class PlainWindow : public QWidget {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(rect(), QColor(0x0b, 0x0c, 0x0f));
        ++paints;
    }
};

// The event loop runs in slices of at most 5 ms until done() holds; there is no time limit.
template <class Done> void waitFor(Done done) {
    while (!done())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

double plainRepaintMs() {
    PlainWindow window;
    window.resize(1100, 600);
    window.show();
    // Waiting for the first paint after show keeps the show's own paint out of the timed loop.
    waitFor([&] { return window.paints > 0; });
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < kRounds; ++i) {
        const int before = window.paints;
        window.update();
        // Each round waits for its own paint before asking for the next, so queued updates cannot
        // merge and every round costs one paint.
        waitFor([&] { return window.paints > before; });
    }
    // Nanoseconds over 1e6 give milliseconds, then the mean per round: 30 ms in all over 60 rounds
    // gives 0.5 ms.
    return timer.nsecsElapsed() / 1e6 / kRounds;
}

void send(QWidget& window, QEvent::Type type, QPoint point, Qt::MouseButtons buttons) {
    // A move names no changed button, while press and release name the left button; BUTTONS is the
    // set held down after the event.
    QMouseEvent event(type, QPointF(point), QPointF(window.mapToGlobal(point)),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
    // sendEvent delivers straight to the dialog, not to a child under the point, and returns once
    // it has been handled.
    QCoreApplication::sendEvent(&window, &event);
}

struct Figures {
    double pageSwitchMs = 0;
    double sliderMs = 0;
};

bool measureWindow(const fs::path& programFolder, Figures& figures) {
    platform::FakeClock clock;
    sim::SimBackend bus(clock);
    const auto identity = kb::identityFromConfig(programFolder / "config/config.ini");
    sim::SimKeyboard::Options options;
    options.identity = std::string(identity.begin(), identity.end()).c_str();
    bus.addDevice(std::make_shared<sim::SimKeyboard>(options));
    kb::KbHidLink link(bus, clock);
    tessel::CTesselDlg window(link, programFolder);
    if (window.initialise() != tessel::StartupProblem::None)
        return false;
    int paints = 0;
    // A round ends on the dialog's pagePainted signal, not on a paint event of the window.
    QObject::connect(&window, &tessel::CTesselDlg::pagePainted, [&paints] { ++paints; });
    window.show();
    waitFor([&] { return paints > 0; });

    const auto centre = [&](int record) {
        return window.mainLayout().layout.rects[static_cast<size_t>(record)].toQRect().center();
    };
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < kRounds; ++i) {
        // Rounds alternate between records 7 and 5, so each press asks for a page other than the
        // one shown.
        const QPoint button = centre(i % 2 == 0 ? 7 : 5); // lighting, keys
        const int before = paints;
        send(window, QEvent::MouseButtonPress, button, Qt::LeftButton);
        waitFor([&] { return paints > before; });
        // The release falls inside the timed loop, so its handling counts toward the next round's
        // time.
        send(window, QEvent::MouseButtonRelease, button, Qt::NoButton);
    }
    figures.pageSwitchMs = timer.nsecsElapsed() / 1e6 / kRounds;

    window.showPage(tessel::CTesselDlg::Page::Lighting);
    window.model().settings().ledMode = 3;
    window.model().settings().reactionType = 1;
    const skin::SkinRect slider =
        window.lightingPage().layout().layout.rects[tessel::KbLightingPage::kBrightnessSlider];
    // The drag runs along the slider's vertical middle, starting with a press at its left edge.
    const int y = slider.y + slider.height / 2;
    send(window, QEvent::MouseButtonPress, QPoint(slider.x, y), Qt::LeftButton);
    // Events from the press itself are handled here, before the timer restarts, so they stay out
    // of the drag figure.
    QCoreApplication::processEvents();
    timer.restart();
    for (int i = 0; i < kRounds; ++i) {
        // Every drag step moves the slider from one end to the other, so every step repaints.
        const int x = i % 2 == 0 ? slider.x + slider.width - 1 : slider.x;
        const int before = paints;
        send(window, QEvent::MouseMove, QPoint(x, y), Qt::LeftButton);
        waitFor([&] { return paints > before; });
    }
    figures.sliderMs = timer.nsecsElapsed() / 1e6 / kRounds;
    // The release ends the drag after the timing has been taken.
    send(window, QEvent::MouseButtonRelease, QPoint(slider.x, y), Qt::NoButton);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    // With no display and no platform chosen, Qt runs offscreen; an explicit QT_QPA_PLATFORM is
    // left as it is.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("TC_WARNING_AUTOANSWER", "1");
    QApplication app(argc, argv);
    // A folder given as the first argument overrides the built-in TC_KEYBOARD_DIR.
    const fs::path programFolder = argc > 1 ? fs::path(argv[1]) : fs::path(TC_KEYBOARD_DIR);
    if (!fs::exists(programFolder / "config" / "config.ini")) {
        std::fprintf(stderr, "no keyboard program folder at %s\n", programFolder.c_str());
        return 1;
    }
    // The first call's result is discarded.
    plainRepaintMs(); // warm up fonts and the platform plugin
    const double plain = plainRepaintMs();
    Figures figures;
    if (!measureWindow(programFolder, figures)) {
        std::fprintf(stderr, "tessel start-up failed in %s\n", programFolder.c_str());
        return 1;
    }
    std::printf("plain 1100x600 QWidget update to paint: %.3f ms\n", plain);
    std::printf("page button press to new page painted: %.3f ms\n", figures.pageSwitchMs);
    std::printf("slider drag event to repaint: %.3f ms\n", figures.sliderMs);
    std::printf("page switch ratio tessel / plain repaint: %.2f\n", figures.pageSwitchMs / plain);
    std::printf("slider repaint ratio tessel / plain repaint: %.2f\n", figures.sliderMs / plain);
    return 0;
}
