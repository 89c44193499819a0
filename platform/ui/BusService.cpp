#include "platform/ui/BusService.h"

#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusServiceWatcher>

#include <unistd.h>

namespace ui {

BusService::BusService(QObject* parent, const char* busName, const char* busPath, QString program)
    : QObject(parent), m_busName(busName), m_busPath(busPath), m_program(std::move(program)) {}

bool BusService::registerOn(QDBusConnection connection, QString& error) {
    if (!connection.isConnected()) {
        error = QStringLiteral("no session bus: ") + connection.lastError().message();
        return false;
    }
    if (!connection.registerObject(QString::fromLatin1(m_busPath), this,
                                   QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals)) {
        error = QStringLiteral("cannot register %1").arg(QString::fromLatin1(m_busPath));
        return false;
    }
    if (!connection.registerService(QString::fromLatin1(m_busName))) {
        error = QStringLiteral("cannot own %1: %2")
                    .arg(QString::fromLatin1(m_busName), connection.lastError().message());
        return false;
    }
    return true;
}

bool BusService::callerAllowed(QString& message) {
    if (!calledFromDBus())
        return true;
    // A caller's unique name is never given to another connection on the same bus, so one
    // question to the bus per caller is enough.
    const QString caller = this->message().service();
    if (m_allowedCallers.contains(caller))
        return true;
    std::optional<uint> uid;
    if (m_callerUid) {
        uid = m_callerUid(caller);
    } else if (const auto asked = connection().interface()->serviceUid(caller); asked.isValid()) {
        uid = asked.value();
    }
    if (uid && *uid == static_cast<uint>(::getuid())) {
        // Every run of a tool is a new caller: the list starts again now and then instead of
        // growing for as long as the program runs.
        if (m_allowedCallers.size() >= kRememberedCallers)
            m_allowedCallers.clear();
        m_allowedCallers.insert(caller);
        return true;
    }
    sendErrorReply(QDBusError::AccessDenied, m_program + QStringLiteral(" takes commands only from its own user"));
    message = QStringLiteral("refused");
    return false;
}

void BusService::lendTo(std::function<void()> gone) {
    m_borrower = calledFromDBus() ? message().service() : QString();
    m_borrowerGone = std::move(gone);
    if (m_borrower.isEmpty())
        return;
    if (!m_borrowerWatch) {
        m_borrowerWatch = new QDBusServiceWatcher(this);
        m_borrowerWatch->setWatchMode(QDBusServiceWatcher::WatchForUnregistration);
        connect(m_borrowerWatch, &QDBusServiceWatcher::serviceUnregistered, this, &BusService::borrowerLeft);
    }
    m_borrowerWatch->setConnection(connection());
    m_borrowerWatch->setWatchedServices({m_borrower});
    // The watch is in place before this question reaches the bus: a borrower that left in
    // between is found here, one that leaves later is seen by the watch.
    if (!connection().interface()->isServiceRegistered(m_borrower).value())
        QMetaObject::invokeMethod(this, [this, name = m_borrower] { borrowerLeft(name); }, Qt::QueuedConnection);
}

void BusService::handBack() {
    m_borrower.clear();
    m_borrowerGone = nullptr;
    if (m_borrowerWatch)
        m_borrowerWatch->setWatchedServices({});
}

bool BusService::calledByBorrower() const { return calledFromDBus() && message().service() == m_borrower; }

void BusService::borrowerLeft(const QString& name) {
    if (name.isEmpty() || name != m_borrower)
        return;
    std::function<void()> gone = std::move(m_borrowerGone);
    handBack();
    if (gone)
        gone();
}

} // namespace ui
