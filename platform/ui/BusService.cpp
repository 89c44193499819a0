#include "platform/ui/BusService.h"

#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>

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
    const auto uid = connection().interface()->serviceUid(caller);
    if (uid.isValid() && uid.value() == static_cast<uint>(::getuid())) {
        m_allowedCallers.insert(caller);
        return true;
    }
    sendErrorReply(QDBusError::AccessDenied, m_program + QStringLiteral(" takes commands only from its own user"));
    message = QStringLiteral("refused");
    return false;
}

} // namespace ui
