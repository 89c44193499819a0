/*
 * Connects to logind's PrepareForSleep signal on the system bus. When the signal carries false,
 * meaning the system has woken, it posts the configured message to the target. The watcher is
 * created as the target's child, so Qt deletes it with the target. listening() reports whether the
 * connection was made; without it nothing is ever posted.
 */
#include "mouse/gui/SleepWatcher.h"

#include "platform/ui/MessageBus.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QLoggingCategory>

namespace caliper {

Q_LOGGING_CATEGORY(lcSleep, "tc.caliper.sleep")

SleepWatcher::SleepWatcher(QObject* target, uint32_t resumedMessage)
    : QObject(target), m_target(target), m_message(resumedMessage) {
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) {
        qCInfo(lcSleep) << "no system bus: the profile is not sent again after sleep";
        return;
    }
    // Only logind's own signal counts, not one any program on the bus could send under
    // another name.
    m_listening = bus.connect(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                              QStringLiteral("org.freedesktop.login1.Manager"),
                              QStringLiteral("PrepareForSleep"), this, SLOT(prepareForSleep(bool)));
    // A failed connect is only logged; the program runs on without resending after sleep.
    if (!m_listening)
        qCInfo(lcSleep).noquote() << "cannot listen for sleep:" << bus.lastError().message();
}

void SleepWatcher::prepareForSleep(bool sleeping) {
    // true announces the coming sleep and is ignored; only the wake-up posts.
    if (!sleeping)
        ui::MessageBus::post(m_target, m_message);
}

} // namespace caliper
