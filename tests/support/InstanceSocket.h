#pragma once

// Waits until a started program accepts connections on its single-instance socket: only then
// does a second copy find it running. The socket file alone is not enough, since it appears
// a moment before the program listens on it.
#include <QDeadlineTimer>
#include <QLocalSocket>
#include <QString>
#include <QThread>

#include <filesystem>

namespace testsupport {

inline bool waitForInstanceSocket(const std::filesystem::path& socket, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    do {
        QLocalSocket probe;
        probe.connectToServer(QString::fromStdString(socket.string()));
        if (probe.waitForConnected(200)) {
            probe.disconnectFromServer();
            return true;
        }
        QThread::msleep(20); // the poll interval of this bounded wait
    } while (!deadline.hasExpired());
    return false;
}

} // namespace testsupport
