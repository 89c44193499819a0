#pragma once

#include "common/skin/SkinRect.h"

#include <vector>

namespace skin {

inline constexpr int kNoButton = 255;

// The number of the first rectangle among 0..lastIndex that holds the point, or 255. Lower
// numbers win where rectangles overlap; right and bottom edges lie outside.
int SkinHitTest(QPoint point, const std::vector<SkinRect>& rects, int lastIndex);

// Remembers the button under the mouse. update() tells whether the window must be redrawn:
// only when the button under the mouse changed.
class HoverTracker {
public:
    bool update(int index) {
        if (index == m_index)
            return false;
        m_index = index;
        return true;
    }
    int index() const { return m_index; }
    void reset() { m_index = kNoButton; }

private:
    int m_index = kNoButton;
};

} // namespace skin
