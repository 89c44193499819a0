#pragma once

namespace input {

// The desktop's pointer speed and wheel scroll lines. Speeds use the 1-20 scale the mouse
// program has always shown (10 = the desktop's plain speed). The first change remembers the
// values the desktop had, and restore() puts them back when the program ends.
class PointerSettings {
public:
    virtual ~PointerSettings() = default;
    // False when the desktop's value cannot be read; the program then leaves it alone.
    virtual bool pointerSpeed(int& speed) = 0;
    virtual bool setPointerSpeed(int speed) = 0;
    virtual bool wheelLines(int& lines) = 0;
    virtual bool setWheelLines(int lines) = 0;
    virtual void restore() = 0;
};

} // namespace input
