/*
 * Finds the first rectangle that holds a point.
 */
#include "common/skin/SkinHitTest.h"

#include <algorithm>

namespace skin {

int SkinHitTest(QPoint point, const std::vector<SkinRect>& rects, int lastIndex) {
    // Clamped to the list's end, so a large lastIndex or an empty list reads nothing past it.
    const int last = std::min(lastIndex, static_cast<int>(rects.size()) - 1);
    for (int i = 0; i <= last; ++i) {
        if (rects[static_cast<size_t>(i)].contains(point))
            return i;
    }
    return kNoButton;
}

} // namespace skin
