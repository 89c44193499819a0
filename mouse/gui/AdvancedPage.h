#pragma once

#include "mouse/gui/MousePage.h"

#include <QImage>

namespace caliper {

// The advanced page: pointer speed, wheel speed and fire time sliders, fire time +1/-1, the
// four DPI levels (enable switch, make current, DPI value) and the DPI slider of the current
// level. Every control changes only the profile; the mouse gets it with the next apply.
class AdvancedPage : public MousePage {
public:
    static constexpr int kPointerSpeed = 1;
    static constexpr int kWheelSpeed = 4;
    static constexpr int kFireTime = 7;
    static constexpr int kFirstSwitch = 10;
    static constexpr int kFirstSelect = 15;
    static constexpr int kFirstLevelDpi = 19;
    static constexpr int kSliderStart = 23;
    static constexpr int kSliderEnd = 24;
    static constexpr int kDpiTrack = 29;
    static constexpr int kDpiSlider = 30;
    static constexpr int kFirePlus = 31;
    static constexpr int kFireMinus = 32;

    explicit AdvancedPage(PageHost& host) : MousePage(host) {}

    void load(skin::SkinReportSink* sink) override;
    bool press(int index, QPoint point) override;
    void drag(QPoint point) override;
    void release() override { m_dragging = false; }
    void paint(QPainter& painter) const override;
    bool dragging() const { return m_dragging; }

    // The DPI shown for level k of the profile.
    int levelDpi(int level) const;
    // The texts of the value fields, as drawn.
    QString valueText(int index) const;

private:
    void setDpiFrom(QPoint point);
    void drawBars(QPainter& painter) const;

    QImage m_knob;
    bool m_dragging = false;
};

} // namespace caliper
