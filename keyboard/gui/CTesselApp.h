#pragma once

#include "keyboard/gui/TesselOptions.h"

#include <memory>

namespace hid {
class Backend;
} // namespace hid
namespace sim {
class SimBackend;
}

namespace tessel {

// The keyboard program as a whole: one running copy per user, the keyboard link over the
// real HID nodes or the simulated keyboard, the main window and the event loop. Needs a
// QApplication.
class CTesselApp {
public:
    explicit CTesselApp(TesselOptions options);
    ~CTesselApp();

    // Runs the program to its end; returns the process exit status. A second copy shows the
    // running one and returns 0 without opening any device.
    int run();

    // The simulated bus (with --simulate), for tests that look at what was sent.
    sim::SimBackend* simBackend() const { return m_simBackend.get(); }

private:
    bool createBackend();

    TesselOptions m_options;
    std::string m_folderError; // the user folder could not be prepared
    std::unique_ptr<sim::SimBackend> m_simBackend;
    std::unique_ptr<hid::Backend> m_realBackend;
    std::unique_ptr<hid::Backend> m_tracingBackend;
    hid::Backend* m_backend = nullptr;
};

} // namespace tessel
