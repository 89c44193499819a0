// The advanced page's DPI slider while it is dragged: time from a pointer move to the end of
// the repaint it causes, median and 99th percentile, against a plain widget of the same size
// that repaints a picture on every move, measured in the same run. Also the lighting
// preview's wake-ups per second while its page is shown and while it is hidden.
#include "mouse/gui/AdvancedPage.h"
#include "mouse/gui/CCaliperDlg.h"
#include "mouse/gui/LightingPage.h"
#include "sim/SimBackend.h"
#include "sim/SimMouse.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace {

namespace fs = std::filesystem;

// An event filter that only counts the paint events reaching the widget it is installed on; it
// returns false, so every event, paints included, still goes on to the widget.
class PaintCounter : public QObject {
public:
    // Never reset: measure compares it with the value taken just before each move.
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// A widget that repaints its picture on every pointer move: the cost of a repaint as such.
class PlainWidget : public QWidget {
public:
    // Sized to the picture so its repaint covers the same area. Mouse tracking delivers moves with
    // no button held, and the opaque-paint attribute lets Qt skip clearing the background before
    // each paint.
    explicit PlainWidget(const QImage& picture) : m_picture(picture) {
        setFixedSize(picture.size());
        setMouseTracking(true);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    // update only schedules a paint and merges requests made before it runs, so measure waits for
    // the paint event rather than counting one per move.
    void mouseMoveEvent(QMouseEvent*) override { update(); }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.drawImage(QPoint(0, 0), m_picture);
    }

private:
    QImage m_picture;
};

// Both in microseconds, as measure fills them.
struct Figures {
    double median = 0;
    double p99 = 0;
};

// Microseconds from each move to the end of its repaint.
Figures measure(QWidget& widget, int y, int left, int right, int moves) {
    // Installed only for this measurement and removed before returning, so a later call starts
    // with a fresh count.
    PaintCounter counter;
    widget.installEventFilter(&counter);
    std::vector<double> samples;
    QElapsedTimer timer;
    for (int i = 0; i < moves; ++i) {
        // Moves step 7 pixels and wrap inside [left, right): with left 100 and right 200 they go
        // 100, 107, …, 198, then 105.
        const int x = left + (i * 7) % (right - left);
        // sendEvent delivers the move at once, but the repaint it schedules comes later through
        // the event queue, so the loop below spins events until the count rises.
        const int before = counter.paints;
        timer.start();
        QMouseEvent move(QEvent::MouseMove, QPointF(x, y), widget.mapToGlobal(QPointF(x, y)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&widget, &move);
        // The one-second limit keeps a move that causes no repaint from hanging the run; its
        // sample of about a second is still kept, and the next check reports it on stderr.
        while (counter.paints == before && timer.elapsed() < 1000)
            QCoreApplication::processEvents();
        samples.push_back(static_cast<double>(timer.nsecsElapsed()) / 1000.0);
        if (counter.paints == before)
            std::fprintf(stderr, "bench: no repaint after move %d\n", i);
    }
    widget.removeEventFilter(&counter);
    std::sort(samples.begin(), samples.end());
    // Indexes into the sorted samples: with 2000 moves the median is element 1000 and the 99th
    // percentile element 1980.
    return {samples[samples.size() / 2], samples[samples.size() * 99 / 100]};
}

} // namespace

int main(int argc, char** argv) {
    // Offscreen only when the caller set no platform, so the bench can also be watched on a real
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const fs::path source = TC_MOUSE_DIR;
    const fs::path folder = fs::temp_directory_path() / "bench-caliper-dpi-drag";
    // The scratch folder is emptied first so nothing from an earlier run remains; config.ini is
    // copied, while the skins folder is only a symbolic link to the source one.
    fs::remove_all(folder);
    fs::create_directories(folder);
    fs::copy_file(source / "config.ini", folder / "config.ini");
    fs::create_directory_symlink(source / "skins", folder / "skins");

    sim::SimBackend bus;
    bus.addDevice(std::make_shared<sim::SimMouse>(sim::SimMouse::Options{}));
    mouse::SessionSetup setup;
    setup.programDir = folder;
    setup.backend = &bus;
    caliper::CCaliperDlg window(setup);
    if (window.initialise() != caliper::StartupProblem::None) {
        std::fprintf(stderr, "bench: the window did not start (program folder %s)\n", source.c_str());
        return 1;
    }
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    const QPoint tab = window.mainLayout().layout.rects[10].toQRect().center();
    QTest::mousePress(&window, Qt::LeftButton, {}, tab);
    QTest::mouseRelease(&window, Qt::LeftButton, {}, tab);
    const QRect slider = window.advancedPage().controlRect(caliper::AdvancedPage::kDpiSlider);
    QTest::mousePress(&window, Qt::LeftButton, {}, slider.center());
    // qEnvironmentVariableIntValue gives 0 when BENCH_MOVES is unset or not a number, so only a
    // positive value replaces the 2000 moves.
    const int moves = qEnvironmentVariableIntValue("BENCH_MOVES") > 0 ? qEnvironmentVariableIntValue("BENCH_MOVES") : 2000;
    const Figures drag = measure(window, slider.center().y(), slider.left(), slider.right(), moves);
    QTest::mouseRelease(&window, Qt::LeftButton, {}, slider.center());

    // The baseline paints the advanced page's own normal picture, and it is moved over the same y
    // and x range as the slider drag.
    PlainWidget plain(window.advancedPage().pictures().normal);
    plain.show();
    if (!QTest::qWaitForWindowExposed(&plain))
        return 1;
    const Figures baseline = measure(plain, slider.center().y(), slider.left(), slider.right(), moves);
    std::printf("dpi slider drag, pointer move to repaint: median %.1f us, p99 %.1f us\n", drag.median, drag.p99);
    std::printf("plain widget repaint of the same size:    median %.1f us, p99 %.1f us\n", baseline.median,
                baseline.p99);
    // A ratio above 1 means the slider's repaint took longer than a plain repaint of the same
    // size.
    std::printf("ratio median %.2f, ratio p99 %.2f\n", drag.median / baseline.median, drag.p99 / baseline.p99);

    // The preview's wake-ups: twelve seconds on the lighting page, three on another page.
    const auto wakeUpsOver = [&](int seconds) {
        const int before = window.lightingPage().wakeUps();
        QTest::qWait(seconds * 1000);
        // qWait keeps the event loop running, so the preview's timers fire during the wait; the
        // counter's rise is divided by the seconds waited.
        return static_cast<double>(window.lightingPage().wakeUps() - before) / seconds;
    };
    const auto pressTab = [&](int index) {
        const QPoint point = window.mainLayout().layout.rects[static_cast<size_t>(index)].toQRect().center();
        QTest::mousePress(&window, Qt::LeftButton, {}, point);
        QTest::mouseRelease(&window, Qt::LeftButton, {}, point);
    };
    pressTab(12);
    const double shown = wakeUpsOver(12);
    pressTab(9);
    const double hidden = wakeUpsOver(3);
    // The middle figure, 1000 / 1200 ≈ 0.83, is the rate of one wake-up per 1200 ms phase, printed
    // next to the measured rate for comparison.
    std::printf("lighting preview wake-ups per second: shown %.2f (phases of 1200 ms: %.2f), hidden %.2f\n", shown,
                1000.0 / 1200.0, hidden);
    // The session's exit sequence runs while the scratch folder still exists; the folder is
    // removed only afterwards.
    window.session().exitSequence();
    fs::remove_all(folder);
    return 0;
}
