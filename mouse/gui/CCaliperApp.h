#pragma once

#include "mouse/gui/CaliperOptions.h"

#include <memory>

namespace hid {
class Backend;
} // namespace hid
namespace input {
class DesktopInput;
class FakeInput;
} // namespace input
namespace mouse {
class SpawnLauncher;
}
namespace sim {
class SimBackend;
class SimMouse;
} // namespace sim

namespace caliper {

// The mouse program as a whole: one running copy per user, the mouse over the real HID nodes
// or the simulated mouse, the desktop it acts on, the main window and the event loop. Needs
// a QApplication.
class CCaliperApp {
public:
    explicit CCaliperApp(CaliperOptions options);
    ~CCaliperApp();

    // Runs the program to its end; returns the process exit status: 0 after the tray menu's
    // exit or the mouse's removal, 1 when no mouse was found, 2 for a wrong command line. A
    // second copy shows the running one and returns 0 without opening any device.
    int run();

    // The simulated mouse (with --simulate), for tests that look at what was sent.
    sim::SimBackend* simBackend() const { return m_simBackend.get(); }
    sim::SimMouse* simMouse() const { return m_simMouse.get(); }

private:
    bool createBackend();
    bool createDesktop();

    CaliperOptions m_options;
    std::string m_folderError; // the user folder could not be prepared
    std::unique_ptr<sim::SimBackend> m_simBackend;
    std::shared_ptr<sim::SimMouse> m_simMouse;
    std::unique_ptr<hid::Backend> m_realBackend;
    std::unique_ptr<hid::Backend> m_tracingBackend;
    hid::Backend* m_backend = nullptr;
    std::unique_ptr<input::FakeInput> m_fakeDesktop;
    std::unique_ptr<input::DesktopInput> m_desktop;
    std::unique_ptr<mouse::SpawnLauncher> m_launcher;
};

} // namespace caliper
