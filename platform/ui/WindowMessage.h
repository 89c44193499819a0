#pragma once

#include <QEvent>

#include <cstdint>
#include <string>

namespace ui {

// Message numbers the windows exchange. They keep the values the programs have always used,
// so the numbers in logs and layout notes read the same on every platform.
namespace msg {
inline constexpr uint32_t Null = 0x0000;
inline constexpr uint32_t Command = 0x0111;      // wParam: command identifier
inline constexpr uint32_t DeviceChange = 0x0219; // wParam: DeviceArrival or DeviceRemoval
inline constexpr uint32_t User = 0x0400;
inline constexpr uint32_t TrayNotify = User + 1; // 1025, wParam: icon id, lParam: mouse event
inline constexpr uint32_t App = 0x8000;

inline constexpr uintptr_t DeviceArrival = 0x8000;
inline constexpr uintptr_t DeviceRemoval = 0x8004;

inline constexpr intptr_t MouseLeftDoubleClick = 0x0203;
inline constexpr intptr_t MouseRightUp = 0x0205;
} // namespace msg

// One message carried to a window on the interface thread: the message number, the two
// parameters, and a text payload for notices that carry a string (a device path).
struct WindowMessage {
    uint32_t message = 0;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
    std::string text;
};

// The Qt event that carries a WindowMessage through the receiver's event queue.
class WindowMessageEvent final : public QEvent {
public:
    explicit WindowMessageEvent(WindowMessage message);
    static QEvent::Type eventType();
    const WindowMessage& message() const { return m_message; }

private:
    WindowMessage m_message;
};

} // namespace ui
