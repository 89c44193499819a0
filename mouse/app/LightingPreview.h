#pragma once

namespace mouse {

// The lighting page's imitation of the mouse's DPI indicator light. The page calls step()
// once per phase with the current DPI level and the lighting mode the mouse was last sent;
// step() returns how long the new phase lasts, and shownLevel()/lightOff() say what to draw.
// In the two cycling modes the light blinks through the levels (off, then the next level's
// colour); when the mouse changes its DPI level the new level's colour stays on for 2 s
// first. Mode 2 shows the current level steadily, mode 3 shows the light off.
class LightingPreview {
public:
    static constexpr int kLevelChangeMs = 2000;
    static constexpr int kFastPhaseMs = 800;
    static constexpr int kSlowPhaseMs = 1200;

    // The page was entered: the preview starts at the current level, lit.
    void start(int currentLevel);
    int step(int currentLevel, int modeSent);

    int shownLevel() const { return m_shown; }
    bool lightOff() const { return m_off; }

private:
    int m_shown = 0;
    int m_lastLevel = 0;
    bool m_off = false;
};

} // namespace mouse
