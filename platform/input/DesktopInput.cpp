#include "platform/input/DesktopInput.h"

#include <cstdlib>

namespace input {

namespace {

std::string environmentDisplay() {
    const char* name = std::getenv("DISPLAY");
    return name ? name : "";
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
        desktop->m_uinput = std::make_unique<UinputInput>(std::move(probes.uinputDevice),
                                                          std::move(probes.uinputProblem));
        desktop->m_synthesizer = desktop->m_uinput.get();
    } else if (desktop->m_choice.backend == InputBackend::XTest) {
        desktop->m_synthesizer = desktop->m_x11.get();
    }
    desktop->m_pointerReason = desktop->m_x11 ? "set on X display " + probe.xDisplay
                                              : "left alone (" + probe.xProblem + ")";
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
