// Runs the tessel program itself: command line, the start-up failure path and the second copy.
#include "ProgramFolderFixture.h"

#include "common/keys/TextTables.h"
#include "tests/support/InstanceSocket.h"
#include "keyboard/gui/ProductInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// Resolved once at start-up from the fixture's source folder. The fixture skips every test when
// this file does not exist.
const QString kTessel = QString::fromStdString((ProgramFolderFixture::sourceFolder() / "tessel").string());

QProcessEnvironment environment(const fs::path& runtime) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("TC_WARNING_AUTOANSWER", "2:0");
    fs::create_directories(runtime);
    // Owner-only access, as the runtime directory convention requires. Calling this again on an
    // existing folder changes nothing.
    fs::permissions(runtime, fs::perms::owner_all);
    env.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime.string()));
    return env;
}

struct Result {
    int status;
    QString out;
    QString err;
};

// A crash reports -1, so it can never match an expected 0, 1 or 2. Output is read only after the
// wait.
Result run(const QStringList& arguments, const QProcessEnvironment& env, int timeoutMs = 20000) {
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(kTessel, arguments);
    process.waitForFinished(timeoutMs);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// Returns "<missing>" when the file cannot be opened, so an absent trace never equals an empty
// one.
QByteArray fileText(const fs::path& file) {
    QFile f(QString::fromStdString(file.string()));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

class TesselProcess : public ::testing::Test {
protected:
    void SetUp() override {
        if (!m_program.laidOut() || !fs::exists(ProgramFolderFixture::sourceFolder() / "tessel"))
            GTEST_SKIP() << "tessel not built";
    }
    ProgramFolderFixture m_program{"tessel-process"};
    // m_program is declared first, so its folder exists before this path is built from it.
    fs::path m_runtime = m_program.folder() / "runtime";
    QStringList dir() const { return {"--dir", QString::fromStdString(m_program.folder().string())}; }
};

TEST_F(TesselProcess, HelpAndVersion) {
    const Result help = run({"--help"}, environment(m_runtime));
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.contains("--simulate")) << help.out.toStdString();
    const Result version = run({"--version"}, environment(m_runtime));
    EXPECT_EQ(version.status, 0);
    EXPECT_TRUE(version.out.startsWith("tessel ")) << version.out.toStdString();
    // An unknown option must end with status 2, unlike --help and --version, which end with 0.
    EXPECT_EQ(run({"--frobnicate"}, environment(m_runtime)).status, 2);
}

TEST_F(TesselProcess, WithoutKeyboardWarnsAndEndsHavingSentNothing) {
    const fs::path trace = m_program.folder() / "no-keyboard.trace";
    const Result result = run(dir() + QStringList{"--simulate=deny", "--trace",
                                                  QString::fromStdString(trace.string())},
                              environment(m_runtime));
    // The warning the program prints on stderr is this English tip followed by the product title.
    const std::string tip = keys::TextTables::loadKeyboard(m_program.folder() / "1/skins/1_INI_EN")
                                .text(keys::TextList::TipText, tessel::kTipNoKeyboard);
    EXPECT_EQ(result.status, 1) << result.err.toStdString();
    EXPECT_TRUE(result.err.contains(QString::fromStdString(tip + tessel::kProductTitle)))
        << result.err.toStdString();
    // Equal to an empty array, not "<missing>": the trace file was created but holds no report.
    EXPECT_EQ(fileText(trace), QByteArray()); // not a single report
}

TEST_F(TesselProcess, SecondCopyShowsTheFirstAndTouchesNoKeyboard) {
    const QProcessEnvironment env = environment(m_runtime);
    QProcess first;
    first.setProcessEnvironment(env);
    first.start(kTessel, dir() + QStringList{"--simulate"});
    ASSERT_TRUE(first.waitForStarted());
    // The second copy must start only after the first is listening; otherwise both could act as
    // the first copy.
    ASSERT_TRUE(testsupport::waitForInstanceSocket(m_runtime / "tessel.instance", 15000))
        << "waited 15 s for the first copy to listen on its instance socket";

    const fs::path trace = m_program.folder() / "second.trace";
    const Result second =
        run(dir() + QStringList{"--simulate", "--trace", QString::fromStdString(trace.string())}, env);
    EXPECT_EQ(second.status, 0) << second.err.toStdString();
    EXPECT_TRUE(second.err.contains("already running")) << second.err.toStdString();
    // The second copy never opened a device: its trace was never even created.
    EXPECT_FALSE(fs::exists(trace));
    // The first copy must survive the second copy's start.
    EXPECT_EQ(first.state(), QProcess::Running);
    // Terminating and waiting keeps the child from outliving the test and its folder.
    first.terminate();
    first.waitForFinished(5000);
}

} // namespace

int main(int argc, char** argv) {
    // QProcess needs an application object for its event handling.
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
