#pragma once

#include "platform/input/InputChoice.h"
#include "platform/input/UinputInput.h"
#include "platform/input/X11Input.h"

#include <functional>
#include <memory>
#include <string>

namespace input {

// What the start looks at; the tests put their own situations in.
struct DesktopProbes {
    std::function<bool(std::string& problem)> uinput = [](std::string& problem) {
        return probeUinput(problem);
    };
    std::function<X11Input::OpenResult()> openX11 = &X11Input::open;
    std::function<std::string()> displayName;
    // Whether this is a Wayland session: its pointer speed and wheel lines belong to the
    // compositor, and an X connection reaches only XWayland's copy of them.
    std::function<bool()> waylandSession;
    EventSinkFactory uinputDevice = uinputDeviceFactory();
    UinputInput::ProblemHandler uinputProblem;
};

// The desktop as the mouse program acts on it, chosen once at start: the synthesizer the
// button functions play into (uinput, XTest or none) and the pointer settings (the X
// display's, or none: on a session without X the desktop's own settings are left alone).
class DesktopInput {
public:
    using Probes = DesktopProbes;

    static std::unique_ptr<DesktopInput> open(InputRequest request,
                                              DesktopProbes probes = DesktopProbes());

    InputSynthesizer* synthesizer() const { return m_synthesizer; }
    PointerSettings* pointer() const { return m_pointerOnX ? m_x11.get() : nullptr; }
    const InputChoice& choice() const { return m_choice; }
    // Where the pointer speed and wheel lines are set ("set on X display :0"), or why the
    // desktop's own are left alone ("left alone (no X display ...)").
    const std::string& pointerReason() const { return m_pointerReason; }
    // The lines a user reads to know what acts on the desktop and why.
    std::string describe() const;
    // Makes the virtual device now, for a program that is about to serve button presses.
    void prepare();

private:
    InputChoice m_choice;
    std::unique_ptr<UinputInput> m_uinput;
    std::unique_ptr<X11Input> m_x11;
    InputSynthesizer* m_synthesizer = nullptr;
    std::string m_pointerReason;
    bool m_pointerOnX = false;
};

} // namespace input
