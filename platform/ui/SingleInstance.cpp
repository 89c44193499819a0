/*
 * Keeps one running copy per user through a named local socket. claim first tries to reach an
 * existing server. If one answers, claim sends it "show" and reports Secondary; otherwise it
 * clears any stale socket file and listens, becoming Primary. The primary reads each incoming
 * connection in onNewConnection and emits showRequested when the request is "show". All copies of
 * one program compute the same name in serverNameFor.
 */
#include "platform/ui/SingleInstance.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

#include <unistd.h>

namespace ui {

namespace {
// Bounds both the connect wait and the write wait, so an unresponsive copy delays a starting one
// by about a second at most.
constexpr int kConnectTimeoutMs = 500;
const QByteArray kShowRequest = QByteArrayLiteral("show\n");
} // namespace

SingleInstance::SingleInstance(const QString& programName, QObject* parent)
    : QObject(parent), m_serverName(serverNameFor(programName)) {}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::serverNameFor(const QString& programName) {
    // Without a usable runtime folder the name carries the user id instead, for example
    // "tool.instance-1000" for user 1000.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    const QString name = programName + QStringLiteral(".instance");
    if (!runtime.isEmpty() && QDir(runtime).exists())
        return QDir(runtime).filePath(name);
    return QStringLiteral("%1-%2").arg(name).arg(::getuid());
}

SingleInstance::Role SingleInstance::claim() {
    if (askRunningCopyToShow())
        return Role::Secondary;
    // Nobody answered: a socket file left by a copy that crashed is stale.
    QLocalServer::removeServer(m_serverName);
    m_server = std::make_unique<QLocalServer>();
    // UserAccessOption limits the socket to the user who owns the process.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_serverName)) {
        // Another copy may have started between our two steps.
        if (askRunningCopyToShow())
            return Role::Secondary;
        // On Failed the error is kept for error() and m_server becomes null, so no connection
        // handler is attached.
        m_error = m_server->errorString();
        m_server.reset();
        return Role::Failed;
    }
    connect(m_server.get(), &QLocalServer::newConnection, this, &SingleInstance::onNewConnection);
    return Role::Primary;
}

bool SingleInstance::askRunningCopyToShow() {
    QLocalSocket socket;
    socket.connectToServer(m_serverName);
    if (!socket.waitForConnected(kConnectTimeoutMs))
        return false;
    socket.write(kShowRequest);
    // Whether the write finished is not checked: once connected, the running copy counts as told.
    socket.waitForBytesWritten(kConnectTimeoutMs);
    socket.disconnectFromServer();
    return true;
}

void SingleInstance::onNewConnection() {
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            const QByteArray request = socket->readAll();
            // Compares against "show" without its newline, so a request that arrives without the
            // newline, or with more text after it, still counts.
            if (request.startsWith(kShowRequest.trimmed()))
                emit showRequested();
            // Disconnecting after the first read also triggers the deleteLater connected above, so
            // every socket is freed.
            socket->disconnectFromServer();
        });
    }
}

} // namespace ui
