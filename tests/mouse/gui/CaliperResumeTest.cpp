// A wake-up from sleep sends the profile again. A private dbus-daemon stands in for the
// system bus; the test owns logind's name on it and emits PrepareForSleep as logind does.
#include "CaliperProgramFolder.h"

#include "common/skin/WarningDlg.h"
#include "mouse/gui/CCaliperDlg.h"
#include "mouse/gui/SleepWatcher.h"
#include "sim/SimBackend.h"
#include "sim/SimMouse.h"
#include "tests/support/PrivateBus.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Kind = sim::LoggedReport::Kind;

// Counts only the SetFeature entries in the simulated backend's log. The test compares this count
// against what one applyProfile sends, so it checks how many feature writes happen, not their
// bytes.
int setFeatures(const sim::SimBackend& bus) {
    int count = 0;
    for (const sim::LoggedReport& report : bus.log())
        count += report.kind == Kind::SetFeature ? 1 : 0;
    return count;
}

// The test skips rather than fails when either the program folder or the private bus is
// unavailable. Each skip message says which one was missing.
TEST(CaliperResume, WakingUpSendsTheProfileAgain) {
    CaliperProgramFolder program("caliper-resume");
    if (!program.laidOut())
        GTEST_SKIP() << "program folder not laid out";
    PrivateBus bus;
    std::string problem;
    const QString address = bus.start(problem);
    if (address.isEmpty())
        GTEST_SKIP() << problem;
    // This is set before the window is built. A system-bus connection Qt opens later reads this
    // variable and so reaches the private daemon.
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", address.toLocal8Bit());
    QDBusConnection logind = QDBusConnection::connectToBus(address, QStringLiteral("logind-stand-in"));
    ASSERT_TRUE(logind.isConnected()) << logind.lastError().message().toStdString();
    // Owning logind's well-known name makes this connection's signals the ones that count as
    // logind's. The impostor below owns no name.
    ASSERT_TRUE(logind.registerService(QStringLiteral("org.freedesktop.login1")));

    // Every warning box is answered at once with 1, so no box blocks the test.
    skin::WarningDlg::setAnswerer([](const QString&) { return 1; });
    sim::SimBackend simBus;
    simBus.addDevice(std::make_shared<sim::SimMouse>(sim::SimMouse::Options{}));
    mouse::SessionSetup setup;
    setup.programDir = program.folder();
    setup.backend = &simBus;
    caliper::CCaliperDlg window(setup);
    ASSERT_EQ(window.initialise(), caliper::StartupProblem::None);
    // What one "apply profile" sends.
    simBus.clearLog();
    window.session().applyProfile();
    const int perApply = setFeatures(simBus);
    // A zero baseline would let both later waits pass at once, so the test stops here instead.
    ASSERT_GT(perApply, 0);
    // The log is cleared again so that only what the wake-ups send is counted.
    simBus.clearLog();
    window.watchSleep();
    auto* watcher = window.findChild<caliper::SleepWatcher*>();
    ASSERT_NE(watcher, nullptr);
    ASSERT_TRUE(watcher->listening());

    // Another program on the bus cannot make the window send: only logind's signal counts.
    QDBusConnection impostor = QDBusConnection::connectToBus(address, QStringLiteral("impostor"));
    ASSERT_TRUE(impostor.isConnected());
    const auto emitFrom = [](QDBusConnection& connection, bool sleeping) {
        QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/login1"),
                                                         QStringLiteral("org.freedesktop.login1.Manager"),
                                                         QStringLiteral("PrepareForSleep"));
        signal << sleeping;
        return connection.send(signal);
    };
    ASSERT_TRUE(emitFrom(impostor, false));
    // The bus daemon handles one connection's messages in order. When this reply arrives, the
    // impostor's earlier signal has already been routed, ahead of logind's signals.
    impostor.call(QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                                 QStringLiteral("/org/freedesktop/DBus"),
                                                 QStringLiteral("org.freedesktop.DBus"),
                                                 QStringLiteral("GetId"))); // the impostor's signal has left
    const auto emitSleep = [&](bool sleeping) {
        QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/login1"),
                                                         QStringLiteral("org.freedesktop.login1.Manager"),
                                                         QStringLiteral("PrepareForSleep"));
        signal << sleeping;
        ASSERT_TRUE(logind.send(signal));
    };
    // True means going to sleep and false means waking up. Only the false signal should make the
    // window send.
    emitSleep(true);
    emitSleep(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return setFeatures(simBus) >= perApply; }, 5000))
        << "waited 5 s for the profile to be sent after the wake-up";
    // Going to sleep and the impostor send nothing; each wake-up sends the profile once. A
    // last wake-up marks the end of the signals in flight.
    emitSleep(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return setFeatures(simBus) >= 2 * perApply; }, 5000))
        << "waited 5 s for the second wake-up's profile";
    // Anything still queued is handled before the exact count is taken. Exactly 2 × perApply shows
    // that the sleep signal and the impostor's signal sent nothing.
    QCoreApplication::processEvents();
    EXPECT_EQ(setFeatures(simBus), 2 * perApply);
    // The exit sequence runs while the window and the simulated bus still exist.
    window.session().exitSequence();
    // The static answerer is cleared so that it does not outlive this test.
    skin::WarningDlg::setAnswerer({});
}

} // namespace

// The QApplication must exist before any test builds a widget.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
