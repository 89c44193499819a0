#pragma once

#include "platform/input/InputSynthesizer.h"
#include "platform/input/PointerSettings.h"

#include <mutex>
#include <string>
#include <vector>

namespace input {

// Records what would have gone to the desktop, one text line per event ("key 06 down",
// "button left up", "move 10 0"), and tracks the buttons it holds like the desktop would.
class FakeInput final : public InputSynthesizer, public PointerSettings {
public:
    void key(uint8_t usage, bool down) override;
    void button(MouseButton which, bool down) override;
    bool isButtonDown(MouseButton which) override;
    void move(int dx, int dy) override;

    bool pointerSpeed(int& speed) override;
    bool setPointerSpeed(int speed) override;
    bool wheelLines(int& lines) override;
    bool setWheelLines(int lines) override;
    void restore() override;

    std::vector<std::string> events() const;
    void clearEvents();
    int currentSpeed() const;
    int currentWheelLines() const;
    // Makes the settings unreadable, like a desktop without pointer control.
    void setSettingsReadable(bool readable);

private:
    void record(std::string line);

    mutable std::mutex m_mutex;
    std::vector<std::string> m_events;
    bool m_buttons[3] = {false, false, false};
    int m_speed = 10;
    int m_wheelLines = 3;
    int m_savedSpeed = -1;
    int m_savedWheelLines = -1;
    bool m_readable = true;
};

} // namespace input
