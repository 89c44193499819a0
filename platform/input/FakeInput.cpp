/*
 * Keeps synthesized events as text lines and pointer settings as plain integers, with every member
 * guarded by one mutex so a test can read events() or the settings while another thread plays.
 * Each setter saves the prior value once, into a field that holds -1 while nothing is saved.
 * restore() puts the saved values back and resets both fields to -1, so a later change saves
 * afresh.
 */
#include "platform/input/FakeInput.h"

#include <cstdio>

namespace input {
namespace {

const char* buttonName(MouseButton which) {
    switch (which) {
    case MouseButton::Left:
        return "left";
    case MouseButton::Right:
        return "right";
    case MouseButton::Middle:
        return "middle";
    }
    // Reached only for a value outside the three enumerators.
    return "?";
}

} // namespace

void FakeInput::record(std::string line) {
    std::lock_guard lock(m_mutex);
    m_events.push_back(std::move(line));
}

void FakeInput::key(uint8_t usage, bool down) {
    char line[32];
    // The usage is written as two uppercase hex digits: usage 6 going down records "key 06 down".
    std::snprintf(line, sizeof line, "key %02X %s", usage, down ? "down" : "up");
    record(line);
}

void FakeInput::button(MouseButton which, bool down) {
    {
        std::lock_guard lock(m_mutex);
        m_buttons[static_cast<int>(which)] = down;
    }
    record(std::string("button ") + buttonName(which) + (down ? " down" : " up"));
}

bool FakeInput::isButtonDown(MouseButton which) {
    std::lock_guard lock(m_mutex);
    return m_buttons[static_cast<int>(which)];
}

void FakeInput::move(int dx, int dy) {
    record("move " + std::to_string(dx) + " " + std::to_string(dy));
}

bool FakeInput::pointerSpeed(int& speed) {
    std::lock_guard lock(m_mutex);
    // The value is written even when the settings are unreadable; only the result says whether to
    // trust it.
    speed = m_speed;
    return m_readable;
}

bool FakeInput::setPointerSpeed(int speed) {
    std::lock_guard lock(m_mutex);
    // Only the first change saves: starting from 10, setting 15 then 12 and restoring gives 10.
    if (m_savedSpeed < 0)
        m_savedSpeed = m_speed;
    m_speed = speed;
    return true;
}

bool FakeInput::wheelLines(int& lines) {
    std::lock_guard lock(m_mutex);
    lines = m_wheelLines;
    return m_readable;
}

bool FakeInput::setWheelLines(int lines) {
    std::lock_guard lock(m_mutex);
    if (m_savedWheelLines < 0)
        m_savedWheelLines = m_wheelLines;
    m_wheelLines = lines;
    return true;
}

void FakeInput::restore() {
    std::lock_guard lock(m_mutex);
    if (m_savedSpeed >= 0)
        m_speed = m_savedSpeed;
    if (m_savedWheelLines >= 0)
        m_wheelLines = m_savedWheelLines;
    m_savedSpeed = m_savedWheelLines = -1;
}

std::vector<std::string> FakeInput::events() const {
    std::lock_guard lock(m_mutex);
    return m_events;
}

void FakeInput::clearEvents() {
    std::lock_guard lock(m_mutex);
    m_events.clear();
}

int FakeInput::currentSpeed() const {
    std::lock_guard lock(m_mutex);
    return m_speed;
}

int FakeInput::currentWheelLines() const {
    std::lock_guard lock(m_mutex);
    return m_wheelLines;
}

void FakeInput::setSettingsReadable(bool readable) {
    std::lock_guard lock(m_mutex);
    m_readable = readable;
}

} // namespace input
