#pragma once

#include "mouse/app/MouseProfile.h"
#include "mouse/device/MouseModels.h"

namespace mouse {

// What the advanced page's controls do to the profile, from the pointer's x and the control's
// rectangle (left edge and width in window pixels). Plain functions, so every rule is tested
// without a window.
namespace advanced {

inline constexpr uint32_t kMaxFireTime = 300;

// Pointer and wheel speed 1-10. A pointer in the last pixels of a wide slider reads as 10 even
// where the integer division would still give 9.
uint8_t speedAt(int x, int left, int width);
// Fire time in ms: 8 at the far left, 300 at the far right of a wide slider.
uint32_t fireTimeAt(int x, int left, int width);
uint32_t fireTimeStep(uint32_t fireTime, int delta); // +1 / -1, kept within 8..300

// Level k's enable switch. Disabling the current level moves the current level upwards (3
// wraps to 0) to the next enabled level; the last enabled level cannot be disabled.
void toggleLevel(MouseProfile& profile, int level);
// Level k becomes current only when it is enabled; false when nothing changed.
bool makeCurrent(MouseProfile& profile, int level);

// The DPI slider: the 1-based position p of n snapping positions on a track of the given
// width, and the bar width that shows it.
int dpiPositionAt(int x, int left, int width, int steps);
int dpiBarWidth(int index, int width, int steps);

// The bars of the speed and fire-time sliders.
inline int speedBarWidth(int speed, int width) { return speed * width / 10; }
inline int fireTimeBarWidth(uint32_t fireTime, int width) {
    return static_cast<int>(static_cast<long long>(width) * fireTime / kMaxFireTime);
}

// What the slider's end label reads for a model.
int dpiEndLabel(MouseModel model);

} // namespace advanced
} // namespace mouse
