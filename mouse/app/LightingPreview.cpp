#include "mouse/app/LightingPreview.h"

namespace mouse {

void LightingPreview::start(int currentLevel) {
    m_shown = currentLevel & 3;
    m_lastLevel = m_shown;
    m_off = false;
}

int LightingPreview::step(int currentLevel, int modeSent) {
    currentLevel &= 3;
    switch (modeSent) {
    case 3:
        m_off = true;
        m_shown = currentLevel;
        break;
    case 2:
        m_off = false;
        m_shown = currentLevel;
        break;
    default:
        if (currentLevel != m_lastLevel) {
            // The mouse switched its level: show the new colour for a while, then blink on
            // from there.
            m_shown = currentLevel;
            m_off = false;
            m_lastLevel = currentLevel;
            return kLevelChangeMs;
        }
        if (m_off) {
            m_off = false;
        } else {
            m_shown = (m_shown + 1) % 4;
            m_off = true;
        }
        break;
    }
    return modeSent == 1 ? kFastPhaseMs : kSlowPhaseMs;
}

} // namespace mouse
