/*
 * Decides once, at start, which synthesizer plays the button functions and whether pointer
 * settings go to an X display, using probes the tests can replace. open() probes uinput and opens
 * the X connection before chooseInput runs. It keeps that connection whatever backend wins, so
 * pointer settings can reach X while uinput plays the keys. describe() reports both decisions, and
 * prepare() makes the uinput device early.
 */
#include "platform/input/DesktopInput.h"

#include <cstdlib>

namespace input {

namespace {

// An unset DISPLAY gives an empty name rather than a null pointer.
std::string environmentDisplay() {
    const char* name = std::getenv("DISPLAY");
    return name ? name : "";
}

// An empty WAYLAND_DISPLAY does not count, and XDG_SESSION_TYPE must be exactly "wayland".
bool environmentWayland() {
    const char* display = std::getenv("WAYLAND_DISPLAY");
    const char* type = std::getenv("XDG_SESSION_TYPE");
    return (display && *display) || (type && std::string(type) == "wayland");
}

} // namespace

std::unique_ptr<DesktopInput> DesktopInput::open(InputRequest request, Probes probes) {
    auto desktop = std::make_unique<DesktopInput>();
    InputProbe probe;
    probe.uinputWritable = probes.uinput(probe.uinputProblem);
    // The X connection serves the pointer settings whichever backend plays the keys.
    X11Input::OpenResult x11 = probes.openX11();
    probe.xTest = x11.input != nullptr;
    probe.xProblem = x11.error;
    probe.xDisplay = probes.displayName ? probes.displayName() : environmentDisplay();
    desktop->m_choice = chooseInput(request, probe);
    desktop->m_x11 = std::move(x11.input);

    if (desktop->m_choice.backend == InputBackend::Uinput) {
        // The factory is only handed over here; the device is made at the first event or at
        // prepare().
        desktop->m_uinput = std::make_unique<UinputInput>(std::move(probes.uinputDevice),
                                                          std::move(probes.uinputProblem));
        desktop->m_synthesizer = desktop->m_uinput.get();
    } else if (desktop->m_choice.backend == InputBackend::XTest) {
        desktop->m_synthesizer = desktop->m_x11.get();
    }
    const bool wayland = probes.waylandSession ? probes.waylandSession() : environmentWayland();
    // Pointer settings go to X only when an X connection opened and the session is not Wayland,
    // even when uinput or nothing plays the keys.
    desktop->m_pointerOnX = desktop->m_x11 && !wayland;
    if (desktop->m_pointerOnX)
        desktop->m_pointerReason = "set on X display " + probe.xDisplay;
    else if (wayland)
        desktop->m_pointerReason = "left alone (a Wayland session: the compositor keeps them)";
    else
        desktop->m_pointerReason = "left alone (" + probe.xProblem + ")";
    return desktop;
}

std::string DesktopInput::describe() const {
    return std::string("input: ") + inputBackendName(m_choice.backend) + " (" + m_choice.reason +
           ")\npointer speed and wheel lines: " + m_pointerReason + "\n";
}

void DesktopInput::prepare() {
    if (m_uinput)
        m_uinput->prepare();
}

} // namespace input
