#pragma once

#include "mouse/app/LightingPreview.h"
#include "mouse/gui/MousePage.h"

#include <QImage>
#include <QTimer>

namespace caliper {

// The lighting page: four modes of the mouse's DPI indicator light and a preview that
// imitates the light as the mouse shows it, i.e. in the mode last sent. The preview runs on
// a timer of the window's thread while the page is shown and stops when it is left, so a
// hidden page costs no wake-ups.
class LightingPage : public MousePage {
public:
    static constexpr int kFirstMode = 1;
    static constexpr int kPreview = 5;

    explicit LightingPage(PageHost& host);

    void load(skin::SkinReportSink* sink) override;
    void enter() override;
    void leave() override;
    bool press(int index, QPoint point) override;
    void paint(QPainter& painter) const override;

    // One preview phase, as the timer runs it; tests call it to walk through the phases.
    void previewStep();
    bool previewRunning() const { return m_timer.isActive(); }
    int previewInterval() const { return m_timer.interval(); }
    int wakeUps() const { return m_wakeUps; }
    const mouse::LightingPreview& preview() const { return m_preview; }
    // What the preview area shows: "off" or the level 0-3.
    QString previewLook() const;

private:
    const QImage& previewPicture() const;

    mouse::LightingPreview m_preview;
    QTimer m_timer;
    QImage m_blue;
    QImage m_gray;
    int m_wakeUps = 0;
};

} // namespace caliper
