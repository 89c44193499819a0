// The caliper program as a process: its command line and the one-copy rule.
#include "CaliperProgramFolder.h"
#include "mouse/gui/CaliperIdentity.h"
#include "tests/support/InstanceSocket.h"

#include <QCoreApplication>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// Joins the name caliper onto CaliperProgramFolder::sourceFolder(), so every test starts the same
// program.
QString caliperPath() {
    return QString::fromStdString((CaliperProgramFolder::sourceFolder() / "caliper").string());
}

// Creates the runtime folder if needed and makes it owner-only, as the XDG rules expect of a
// runtime folder. It then points XDG_RUNTIME_DIR there, so each copy's runtime files stay inside
// that folder. QT_QPA_PLATFORM=offscreen lets the program run without a display.
QProcessEnvironment environmentFor(const fs::path& runtime) {
    fs::create_directories(runtime);
    fs::permissions(runtime, fs::perms::owner_all);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime.string()));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("TC_WARNING_AUTOANSWER", "1:50");
    return env;
}

// Runs the program once for each case. It checks the exit status: 0 for help and version, 2 for
// arguments it rejects. It also checks that some expected text appears in the output.
TEST(CaliperProcess, HelpVersionAndWrongArguments) {
    struct Case {
        QStringList arguments;
        int status;
        const char* output;
    };
    const Case cases[] = {
        {{"--help"}, 0, "--simulate"},
        {{"--version"}, 0, "caliper "},
        {{"--bogus"}, 2, "unknown argument"},
        {{"--simulate=model=9"}, 2, "model"},
    };
    for (const Case& test : cases) {
        QProcess process;
        // All four cases share one runtime folder, since none of them leaves a copy running.
        process.setProcessEnvironment(environmentFor(fs::path(TC_BINARY_DIR) / "test-data/caliper-rt0"));
        process.start(caliperPath(), test.arguments);
        // The joined arguments name the failing case in the test report.
        ASSERT_TRUE(process.waitForFinished(10000)) << test.arguments.join(' ').toStdString();
        EXPECT_EQ(process.exitCode(), test.status) << test.arguments.join(' ').toStdString();
        // Joins stdout and stderr, so a case passes whichever stream carries its text.
        const QString output = QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
        EXPECT_TRUE(output.contains(test.output)) << output.toStdString();
    }
}

TEST(CaliperProcess, NoMouseEndsWithItsMessage) {
    CaliperProgramFolder program("caliper-nomouse");
    if (!program.laidOut())
        GTEST_SKIP() << "program folder not laid out";
    QProcess process;
    process.setProcessEnvironment(environmentFor(program.folder() / "runtime"));
    // A simulated mouse whose identifiers the program does not know is no mouse of ours.
    process.start(caliperPath(), {"--simulate=vendor=0x1234,product=0x5678", "--dir",
                                  QString::fromStdString(program.folder().string())});
    ASSERT_TRUE(process.waitForFinished(15000));
    EXPECT_EQ(process.exitCode(), 1);
    EXPECT_TRUE(QString::fromUtf8(process.readAllStandardError()).contains("No mouse was found"));
}

// Starts one copy and waits for its instance socket, then starts a second copy with the same
// environment. The second must end with status 0 and say "already running", while the first keeps
// running.
TEST(CaliperProcess, SecondCopyShowsTheFirstAndEnds) {
    CaliperProgramFolder program("caliper-second");
    if (!program.laidOut())
        GTEST_SKIP() << "program folder not laid out";
    const QProcessEnvironment env = environmentFor(program.folder() / "runtime");
    const QStringList arguments{"--simulate", "--dir", QString::fromStdString(program.folder().string())};
    QProcess first;
    first.setProcessEnvironment(env);
    first.start(caliperPath(), arguments);
    ASSERT_TRUE(first.waitForStarted());
    // The socket is looked for in the runtime folder that XDG_RUNTIME_DIR names.
    ASSERT_TRUE(testsupport::waitForInstanceSocket(program.folder() / "runtime" / (std::string(caliper::kInstanceName) + ".instance"), 15000))
        << "waited 15 s for the first copy to listen on its instance socket";
    // Proves the socket belongs to a live copy and is not a file left behind.
    ASSERT_EQ(first.state(), QProcess::Running);
    QProcess second;
    second.setProcessEnvironment(env);
    second.start(caliperPath(), arguments);
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(QString::fromUtf8(second.readAllStandardError()).contains("already running"));
    EXPECT_EQ(first.state(), QProcess::Running);
    // Stops the first copy so it does not outlive the test; its exit is not checked.
    first.terminate();
    first.waitForFinished(5000);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
