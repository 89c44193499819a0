/*
 * Wires the tray's checkable entry to the XDG autostart helpers. When the given entry names no
 * executable, it takes the running process's own one.
 */
#include "platform/ui/StartAtLogin.h"

#include "platform/ui/TrayIcon.h"

#include <QLoggingCategory>

#include <system_error>

namespace ui {

Q_LOGGING_CATEGORY(lcLogin, "tc.ui.login")

void offerStartAtLogin(TrayIcon& tray, platform::AutostartEntry entry) {
    if (entry.executable.empty()) {
        std::error_code error;
        // The error_code overload throws nothing; on failure it returns an empty path.
        entry.executable = std::filesystem::read_symlink("/proc/self/exe", error);
    }
    // The state query keeps only the desktop id and looks up the autostart folder again on every
    // call.
    const std::string id = entry.desktopId;
    tray.setToggleEntry(
        QString::fromUtf8(kStartAtLoginText),
        [id] { return platform::autostartEnabled(platform::autostartFolder(), id); },
        [entry](bool on) {
            std::string error;
            // A failed change is only logged; the check mark is read again from disk the next time
            // the menu opens.
            if (!platform::setAutostart(platform::autostartFolder(), entry, on, error))
                qCWarning(lcLogin).noquote() << "cannot change starting at login:" << error.c_str();
        });
}

} // namespace ui
