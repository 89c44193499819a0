#pragma once

#include "common/skin/KeyboardPageLayouts.h"
#include "keyboard/gui/KbPage.h"

#include <QImage>

#include <functional>
#include <optional>

class QColor;

namespace tessel {

// The lighting page: the mode and reaction menus, the brightness and speed sliders, the
// direction and symmetry buttons, the seven colour swatches with their enable switches, the
// single/multi switch and the colour selection. It draws the model's state and greys the
// controls the current mode does not use with the led_null picture.
class KbLightingPage final : public KbPage {
public:
    // Asks the user for a colour (the colour picker); nothing when cancelled.
    using ColourPicker = std::function<std::optional<QColor>(const QColor& initial)>;

    explicit KbLightingPage(KbPageHost& host);

    void load() override;
    int hitTest(QPoint point) const override;
    void paint(QPainter& painter, const KbHits& hits, bool leftDown) override;
    void press(const KbHits& hits, QPoint point) override;
    bool onMessage(const ui::WindowMessage& message) override;
    // A drag with the left button held after a press on a slider moves it.
    void drag(QPoint point);
    void release() { m_slider = -1; }

    const skin::KeyboardLightingLayout& layout() const { return m_layout; }
    const QImage& disabledPicture() const { return m_null; }
    // Tests answer the colour picker themselves.
    void setColourPicker(ColourPicker picker) { m_picker = std::move(picker); }
    std::string modeName(int mode) const;
    std::string reactionName(int reaction) const;

    static constexpr int kModeButton = 35;
    static constexpr int kReactionButton = 36;
    static constexpr int kBrightnessSlider = 40;
    static constexpr int kSpeedSlider = 41;

private:
    void openMenu(int button);
    void pickColour(int button);
    void slide(int slider, int x);

    skin::KeyboardLightingLayout m_layout;
    QImage m_null;
    ColourPicker m_picker;
    int m_slider = -1;    // the slider being dragged
    int m_shownMode = 0;  // the mode as the page was last drawn
};

} // namespace tessel
