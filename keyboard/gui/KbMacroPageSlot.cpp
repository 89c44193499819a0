#include "keyboard/gui/KbMacroPageSlot.h"

#include "keyboard/app/KbAppModel.h"

#include <QPainter>

namespace tessel {

void KbMacroPageSlot::load() {
    const kb::KbAppModel& model = m_host.model();
    m_layout = skin::loadKeyboardMacroLayout(model.languageFolder(), nullptr);
    m_pictures = skin::SkinPictureSet::load(model.skinRoot(), "advanced");
}

int KbMacroPageSlot::hitTest(QPoint point) const {
    return skin::SkinHitTest(point, m_layout.layout.rects, skin::KeyboardMacroLayout::kRecords - 1);
}

void KbMacroPageSlot::paint(QPainter& painter, const KbHits& hits, bool leftDown) {
    if (hits.macro != skin::kNoButton && hits.macro < m_layout.layout.size())
        skin::drawButton(painter, leftDown ? m_pictures.down : m_pictures.over,
                         m_layout.layout.rects[static_cast<size_t>(hits.macro)]);
}

} // namespace tessel
