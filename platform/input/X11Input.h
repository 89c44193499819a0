#pragma once

#include "platform/input/InputSynthesizer.h"
#include "platform/input/PointerSettings.h"

#include <memory>
#include <mutex>
#include <string>

namespace input {

// Input synthesis through the XTest extension and pointer speed through the X pointer
// control (acceleration), on one connection to the X server. The wheel scroll lines have no
// X setting: the value is kept here for the program and given back as it was at exit.
// Every call holds the object's lock, so the action thread and the window thread may share it.
class X11Input final : public InputSynthesizer, public PointerSettings {
public:
    struct OpenResult {
        std::unique_ptr<X11Input> input;
        std::string error; // why there is no X input, for the user
    };
    // Connects to $DISPLAY; fails cleanly without a display, without XTest or without libxtst.
    static OpenResult open();
    ~X11Input() override;

    void key(uint8_t usage, bool down) override;
    void button(MouseButton which, bool down) override;
    bool isButtonDown(MouseButton which) override;
    void move(int dx, int dy) override;

    bool pointerSpeed(int& speed) override;
    bool setPointerSpeed(int speed) override;
    bool wheelLines(int& lines) override;
    bool setWheelLines(int lines) override;
    void restore() override;

private:
    struct Connection;
    explicit X11Input(std::unique_ptr<Connection> connection);

    std::mutex m_mutex;
    std::unique_ptr<Connection> m_connection;
    int m_wheelLines = 3;
    int m_savedWheelLines = -1;
    bool m_savedAcceleration = false;
    int m_savedNumerator = 0;
    int m_savedDenominator = 0;
    int m_savedThreshold = 0;
};

} // namespace input
