#include "platform/ui/SingleInstance.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

namespace {

TEST(SingleInstance, SecondCopyAsksTheFirstToShow) {
    const QString name = QStringLiteral("tc-test-%1").arg(QCoreApplication::applicationPid());
    ui::SingleInstance first(name);
    ASSERT_EQ(first.claim(), ui::SingleInstance::Role::Primary);
    int shows = 0;
    QObject::connect(&first, &ui::SingleInstance::showRequested, [&shows] { ++shows; });

    // The second copy runs in another thread, as it would in another process, so that the
    // first can answer its connection.
    ui::SingleInstance::Role secondRole = ui::SingleInstance::Role::Failed;
    QThread* thread = QThread::create([&] { secondRole = ui::SingleInstance(name).claim(); });
    thread->start();
    QElapsedTimer timer;
    timer.start();
    while ((!thread->isFinished() || shows == 0) && timer.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    thread->wait();
    delete thread;
    EXPECT_EQ(secondRole, ui::SingleInstance::Role::Secondary);
    EXPECT_EQ(shows, 1);
}

TEST(SingleInstance, StaleSocketIsTakenOver) {
    const QString name = QStringLiteral("tc-stale-%1").arg(QCoreApplication::applicationPid());
    {
        ui::SingleInstance crashed(name);
        ASSERT_EQ(crashed.claim(), ui::SingleInstance::Role::Primary);
    } // its server is gone now, as after a crash
    ui::SingleInstance next(name);
    EXPECT_EQ(next.claim(), ui::SingleInstance::Role::Primary);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
