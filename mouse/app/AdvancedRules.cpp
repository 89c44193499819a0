/*
 * Turns pointer positions on the advanced page's sliders into profile values and bar widths, and
 * keeps the DPI level enable rules on a MouseProfile. Each slider function measures x from left
 * against width and returns its lowest value when width is zero or negative. toggleLevel and
 * makeCurrent edit dpiEnabled and dpiLevel together, so these two never leave the current level
 * disabled or switch off the last enabled level.
 */
#include "mouse/app/AdvancedRules.h"

#include <algorithm>

namespace mouse::advanced {

namespace {

constexpr int kLevels = 4;
constexpr int kSpeedNineAtTheEnd = 577;
constexpr uint32_t kFireTimeNearTheEnd = 298;
constexpr int kFireTimeEndPixels = 374;

bool enabled(const MouseProfile& profile, int level) {
    return profile.dpiEnabled[static_cast<size_t>(level)] != 0;
}

int enabledCount(const MouseProfile& profile) {
    int count = 0;
    for (int level = 0; level < kLevels; ++level)
        count += enabled(profile, level) ? 1 : 0;
    return count;
}

} // namespace

uint8_t speedAt(int x, int left, int width) {
    if (width <= 0)
        return 1;
    const int offset = x - left;
    // Example: width 700, offset 600 gives 6000 / 700 = 8, plus 1 = 9; because 600 is at least
    // 577, the speed reads 10.
    int speed = offset * 10 / width + 1;
    if (speed == 9 && offset >= kSpeedNineAtTheEnd)
        speed = 10;
    return static_cast<uint8_t>(speed);
}

uint32_t fireTimeAt(int x, int left, int width) {
    if (width <= 0)
        return MouseProfile::kMinFireTime;
    const int offset = x - left;
    // Example: width 400, offset 398 gives 398 * 300 / 400 = 298, and with offset 374 or more this
    // returns 300. Offset 390 gives 292, which is returned unchanged. A pointer at or left of the
    // left edge gives 0 or less, which the max below raises to the minimum.
    const int time = offset * static_cast<int>(kMaxFireTime) / width;
    if (time >= static_cast<int>(kFireTimeNearTheEnd) && offset >= kFireTimeEndPixels)
        return kMaxFireTime;
    return static_cast<uint32_t>(std::max(time, static_cast<int>(MouseProfile::kMinFireTime)));
}

uint32_t fireTimeStep(uint32_t fireTime, int delta) {
    const long long next = static_cast<long long>(fireTime) + delta;
    // The sum is widened to long long so a negative delta at the minimum clamps instead of
    // wrapping around as an unsigned value.
    return static_cast<uint32_t>(std::clamp<long long>(next, MouseProfile::kMinFireTime, kMaxFireTime));
}

void toggleLevel(MouseProfile& profile, int level) {
    if (level < 0 || level >= kLevels)
        return;
    auto& flag = profile.dpiEnabled[static_cast<size_t>(level)];
    if (!flag) {
        flag = 1;
        return;
    }
    // The mouse needs one level to work with: the last enabled one stays.
    if (enabledCount(profile) <= 1)
        return;
    flag = 0;
    if (profile.dpiLevel != level)
        return;
    // Searches upwards and wraps 3 to 0. Before the flag was cleared the count was above one, so
    // another enabled level exists for the loop to find.
    int next = level;
    for (int step = 0; step < kLevels; ++step) {
        next = (next + 1) % kLevels;
        if (enabled(profile, next)) {
            profile.dpiLevel = next;
            return;
        }
    }
    flag = 1;
}

bool makeCurrent(MouseProfile& profile, int level) {
    if (level < 0 || level >= kLevels || !enabled(profile, level) || profile.dpiLevel == level)
        return false;
    profile.dpiLevel = level;
    return true;
}

int dpiPositionAt(int x, int left, int width, int steps) {
    if (steps <= 0 || width <= 0)
        return 1;
    // Example: width 300 and steps 3 give a step of 100. Offset 50 is less than one step and gives
    // 1, offset 160 rounds (160 + 50) / 100 to 2, and offset 260 is past 2.5 steps and gives 3.
    const double step = static_cast<double>(width) / steps;
    const int offset = x - left;
    if (x <= left || step > offset)
        return 1;
    if (offset > (steps - 0.5) * step)
        return steps;
    return static_cast<int>((offset + 0.5 * step) / step);
}

int dpiBarWidth(int index, int width, int steps) {
    // The last position always fills the whole width, so rounding never leaves a gap at the right
    // end. For example, index 0 of 3 on a width of 300 gives 100.
    if (steps <= 0 || index + 1 >= steps)
        return width;
    return static_cast<int>((index + 1) * (static_cast<double>(width) / steps));
}

int dpiEndLabel(MouseModel model) {
    switch (model) {
    case 0: return 4800;
    case 2: return 3200;
    default: return 7200;
    }
}

} // namespace mouse::advanced
