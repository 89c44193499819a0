#pragma once

// A private dbus-daemon for a test, standing in for the session (or system) bus.
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTest>

#include <string>

class PrivateBus {
public:
    ~PrivateBus() {
        if (m_daemon.state() != QProcess::NotRunning) {
            m_daemon.kill();
            m_daemon.waitForFinished(5000);
        }
    }
    // The bus address, or empty with the reason in problem.
    QString start(std::string& problem) {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (program.isEmpty()) {
            problem = "dbus-daemon is not installed";
            return {};
        }
        m_daemon.start(program, {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                 QStringLiteral("--nopidfile"), QStringLiteral("--print-address=1")});
        if (!m_daemon.waitForStarted(5000)) {
            problem = "dbus-daemon did not start";
            return {};
        }
        QString address;
        const bool answered = QTest::qWaitFor(
            [&] {
                address += QString::fromLocal8Bit(m_daemon.readAllStandardOutput());
                return address.contains(QLatin1Char('\n'));
            },
            10000);
        if (!answered) {
            problem = "dbus-daemon printed no address within 10 s";
            return {};
        }
        return address.trimmed();
    }

private:
    QProcess m_daemon;
};
