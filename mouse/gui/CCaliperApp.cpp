#include "mouse/gui/CCaliperApp.h"

#include "mouse/app/ProgramLauncher.h"
#include "mouse/gui/CCaliperDlg.h"
#include "mouse/gui/CaliperBusService.h"
#include "mouse/gui/CaliperIdentity.h"
#include "platform/hid/TracingBackend.h"
#include "platform/input/DesktopInput.h"
#include "platform/input/FakeInput.h"
#include "platform/os/ProgramFolder.h"
#include "platform/ui/MessageBus.h"
#include "platform/ui/SingleInstance.h"
#include "platform/ui/TrayIcon.h"
#include "sim/SimBackend.h"
#include "sim/SimMouse.h"

#include <QApplication>
#include <QLoggingCategory>

#include <cstdio>

namespace caliper {

Q_LOGGING_CATEGORY(lcApp, "tc.caliper.app")

CCaliperApp::CCaliperApp(CaliperOptions options) : m_options(std::move(options)) {
    // Installed, the program works in the user's own folder, seeded from the read-only data.
    platform::resolveProgramFolder({"caliper", "config.ini"}, m_options.programDir, m_folderError);
}

CCaliperApp::~CCaliperApp() = default;

bool CCaliperApp::createBackend() {
    if (m_options.simulate) {
        sim::SimMouse::Options mouseOptions;
        sim::Faults faults;
        std::string error;
        if (!sim::SimMouse::parseOptions(m_options.simOptions, mouseOptions, faults, error)) {
            std::fprintf(stderr, "caliper: --simulate: %s\n", error.c_str());
            return false;
        }
        m_simBackend = std::make_unique<sim::SimBackend>();
        m_simMouse = std::make_shared<sim::SimMouse>(mouseOptions);
        m_simBackend->addDevice(m_simMouse, faults);
        m_backend = m_simBackend.get();
    } else {
        m_realBackend = hid::makeHidrawBackend();
        m_backend = m_realBackend.get();
    }
    if (!m_options.traceFile.empty()) {
        m_tracingBackend = hid::traceToFile(*m_backend, m_options.traceFile);
        if (!m_tracingBackend) {
            std::fprintf(stderr, "caliper: cannot write %s\n", m_options.traceFile.c_str());
            return false;
        }
        m_backend = m_tracingBackend.get();
    }
    return true;
}

// A simulated mouse plays its macros into a recording desktop and starts no programs; the
// real one acts on the desktop through uinput or XTest, as chosen at start (or by --input).
bool CCaliperApp::createDesktop() {
    if (m_options.simulate) {
        m_fakeDesktop = std::make_unique<input::FakeInput>();
        return true;
    }
    input::InputRequest request = input::InputRequest::Automatic;
    if (!m_options.input.empty() && !input::parseInputRequest(m_options.input, request)) {
        std::fprintf(stderr, "caliper: --input takes uinput or xtest\n%s", usageText().c_str());
        return false;
    }
    m_launcher = std::make_unique<mouse::SpawnLauncher>();
    m_desktop = input::DesktopInput::open(request);
    qCInfo(lcApp).noquote() << "input:" << input::inputBackendName(m_desktop->choice().backend)
                            << "-" << QString::fromStdString(m_desktop->choice().reason);
    if (!m_desktop->synthesizer())
        qCWarning(lcApp).noquote() << QString::fromStdString(m_desktop->choice().reason)
                                   << "; key and pointer functions of the buttons are off";
    if (!m_desktop->pointer())
        qCWarning(lcApp).noquote() << "pointer speed and wheel lines are"
                                   << QString::fromStdString(m_desktop->pointerReason());
    // Made now: the desktop needs a moment to take up a new input device, and the first
    // button pressed would otherwise lose its first keys.
    m_desktop->prepare();
    return true;
}

int CCaliperApp::run() {
    ui::SingleInstance instance(QString::fromUtf8(kInstanceName));
    const auto role = instance.claim();
    if (role == ui::SingleInstance::Role::Secondary) {
        qCInfo(lcApp) << "already running: asked the running copy to show its window";
        return 0;
    }
    if (role == ui::SingleInstance::Role::Failed)
        qCWarning(lcApp).noquote() << "cannot guard against a second copy:" << instance.error();
    if (!m_folderError.empty()) {
        std::fprintf(stderr, "caliper: %s\n", m_folderError.c_str());
        return 2;
    }
    if (!createBackend() || !createDesktop())
        return 2;

    mouse::SessionSetup setup;
    setup.programDir = m_options.programDir;
    setup.backend = m_backend;
    setup.synthesizer = m_fakeDesktop ? static_cast<input::InputSynthesizer*>(m_fakeDesktop.get())
                                      : m_desktop->synthesizer();
    setup.pointer = m_fakeDesktop ? static_cast<input::PointerSettings*>(m_fakeDesktop.get())
                                  : m_desktop->pointer();
    setup.launcher = m_launcher.get();
    CCaliperDlg window(setup);
    window.setEndHandler([](int status) { QCoreApplication::exit(status); });
    if (window.initialise() != StartupProblem::None)
        return 1;
    // A wake-up from sleep sends the profile again.
    window.watchSleep();
    QObject::connect(&instance, &ui::SingleInstance::showRequested, &window,
                     &CCaliperDlg::showAndRestore);
    // caliperctl and other programs of the user drive this copy through the session bus.
    auto* service = new CaliperBusService(window);
    QString busError;
    if (!service->registerOn(QDBusConnection::sessionBus(), busError))
        qCWarning(lcApp).noquote() << "caliperctl cannot reach this program:" << busError;
    // Device arrival and removal come on the monitor's thread; the window handles them on
    // the interface thread, in order.
    const auto monitor = m_backend->watch([&window](const hid::HotplugEvent& event) {
        ui::MessageBus::postDeviceChange(&window, event.kind == hid::HotplugKind::Arrival,
                                         event.path);
    });
    // Started at login the program goes straight to the notification area; where the desktop
    // has none, the window shows, so the user is never left without a way in.
    if (!m_options.minimized || !ui::TrayIcon::available())
        window.show();
    return QApplication::exec();
}

} // namespace caliper
