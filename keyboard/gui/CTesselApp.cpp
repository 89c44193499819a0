#include "keyboard/gui/CTesselApp.h"

#include "keyboard/device/KbHidLink.h"
#include "keyboard/gui/CTesselDlg.h"
#include "keyboard/gui/ProductInfo.h"
#include "platform/hid/TracingBackend.h"
#include "platform/os/ProgramFolder.h"
#include "keyboard/gui/TesselBusService.h"
#include "platform/ui/SingleInstance.h"
#include "platform/ui/TrayIcon.h"
#include "sim/SimBackend.h"
#include "sim/SimKeyboard.h"
#include "sim/SimOptions.h"

#include <QApplication>
#include <QLoggingCategory>

#include <cstdio>

namespace tessel {

Q_LOGGING_CATEGORY(lcApp, "tc.tessel.app")

namespace {

// The identity the program folder's settings give, as text for the simulated keyboard.
std::string identityText(const std::filesystem::path& settingsFile) {
    const kb::IdentityString identity = kb::identityFromConfig(settingsFile);
    std::string text(identity.begin(), identity.end());
    return text.substr(0, text.find('\0'));
}

} // namespace

CTesselApp::CTesselApp(TesselOptions options) : m_options(std::move(options)) {
    // Installed, the program works in the user's own folder, seeded from the read-only data.
    platform::resolveProgramFolder({"tessel", "config/config.ini"}, m_options.programDir, m_folderError);
}

CTesselApp::~CTesselApp() = default;

bool CTesselApp::createBackend() {
    if (m_options.simulate) {
        sim::SimKeyboard::Options keyboard;
        sim::Faults faults;
        std::string error;
        const auto settings = kb::ProgramPaths::build(m_options.programDir, {}).settingsFile;
        if (!sim::keyboardOptions(m_options.simOptions, identityText(settings), keyboard, faults,
                                  error)) {
            std::fprintf(stderr, "tessel: --simulate: %s\n", error.c_str());
            return false;
        }
        m_simBackend = std::make_unique<sim::SimBackend>();
        m_simBackend->addDevice(std::make_shared<sim::SimKeyboard>(keyboard), faults);
        m_backend = m_simBackend.get();
    } else {
        m_realBackend = hid::makeHidrawBackend();
        m_backend = m_realBackend.get();
    }
    if (!m_options.traceFile.empty()) {
        m_tracingBackend = hid::traceToFile(*m_backend, m_options.traceFile);
        if (!m_tracingBackend) {
            std::fprintf(stderr, "tessel: cannot write %s\n", m_options.traceFile.c_str());
            return false;
        }
        m_backend = m_tracingBackend.get();
    }
    return true;
}

int CTesselApp::run() {
    ui::SingleInstance instance(QString::fromUtf8(kInstanceName));
    const auto role = instance.claim();
    if (role == ui::SingleInstance::Role::Secondary) {
        qCInfo(lcApp) << "already running: asked the running copy to show its window";
        return 0;
    }
    if (role == ui::SingleInstance::Role::Failed)
        qCWarning(lcApp).noquote() << "cannot guard against a second copy:" << instance.error();
    if (!m_folderError.empty()) {
        std::fprintf(stderr, "tessel: %s\n", m_folderError.c_str());
        return 2;
    }
    if (!createBackend())
        return 2;

    kb::KbHidLink link(*m_backend);
    CTesselDlg window(link, m_options.programDir);
    window.setEndHandler([](int status) { QCoreApplication::exit(status); });
    if (window.initialise() != StartupProblem::None)
        return 1;
    QObject::connect(&instance, &ui::SingleInstance::showRequested, &window,
                     &CTesselDlg::showAndRestore);
    // tesselctl and other programs of the user drive this copy through the session bus.
    auto* service = new TesselBusService(window);
    QString busError;
    if (!service->registerOn(QDBusConnection::sessionBus(), busError))
        qCWarning(lcApp).noquote() << "tesselctl cannot reach this program:" << busError;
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

} // namespace tessel
