#pragma once

#include "common/skin/KeyboardPageLayouts.h"
#include "keyboard/gui/KbPage.h"

namespace tessel {

// The place of the macro page: its pictures and layout are there, so that the window can
// switch to it, light its buttons and keep them out of window dragging, but its buttons do
// nothing yet. The macro editor fills it.
class KbMacroPageSlot final : public KbPage {
public:
    explicit KbMacroPageSlot(KbPageHost& host) : KbPage(host) {}

    void load() override;
    int hitTest(QPoint point) const override;
    void paint(QPainter& painter, const KbHits& hits, bool leftDown) override;
    void press(const KbHits&, QPoint) override {}

    const skin::KeyboardMacroLayout& layout() const { return m_layout; }

private:
    skin::KeyboardMacroLayout m_layout;
};

} // namespace tessel
