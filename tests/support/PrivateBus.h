#pragma once

// A private dbus-daemon for a test, standing in for the session (or system) bus.
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTest>

#include <filesystem>
#include <gtest/gtest.h>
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

struct BusToolResult {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs a command-line tool on FOLDER with the private bus as its session bus. The test's events
// go on meanwhile, so that a window program in the test can answer the tool's calls.
inline BusToolResult runToolOnBus(const std::filesystem::path& tool, const QString& busAddress,
                                  const std::filesystem::path& folder, const QStringList& arguments) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress);
    process.setProcessEnvironment(env);
    process.start(QString::fromStdString(tool.string()),
                  QStringList{"--dir", QString::fromStdString(folder.string())} + arguments);
    const bool ended = QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, 60000);
    EXPECT_TRUE(ended) << tool.filename().string() << " " << arguments.join(' ').toStdString()
                       << " did not end within 60 s";
    if (!ended) {
        process.kill();
        process.waitForFinished(5000);
    }
    BusToolResult result;
    result.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = process.readAllStandardOutput().toStdString();
    result.err = process.readAllStandardError().toStdString();
    return result;
}
