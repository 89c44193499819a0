// caliperctl while caliper runs: the tool hands its commands to the window over a private
// session bus, and the window carries them out on its own session and mouse link.
#include "CaliperProgramFolder.h"

#include "common/skin/WarningDlg.h"
#include "mouse/gui/CCaliperDlg.h"
#include "mouse/gui/CaliperBusService.h"
#include "sim/SimBackend.h"
#include "sim/SimMouse.h"
#include "tests/support/PrivateBus.h"

#include <QApplication>
#include <QDBusConnection>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using Kind = sim::LoggedReport::Kind;

int setFeatures(const sim::SimBackend& bus) {
    int count = 0;
    for (const sim::LoggedReport& report : bus.log())
        count += report.kind == Kind::SetFeature ? 1 : 0;
    return count;
}

using ToolResult = BusToolResult;

class CaliperBus : public ::testing::Test {
protected:
    void SetUp() override {
        if (!m_program.laidOut() || !fs::exists(kTool))
            GTEST_SKIP() << "program folder or caliperctl not built";
        std::string problem;
        m_address = m_daemon.start(problem);
        if (m_address.isEmpty())
            GTEST_SKIP() << problem;
        skin::WarningDlg::setAnswerer([](const QString&) { return 1; });
        m_simBus.addDevice(std::make_shared<sim::SimMouse>(sim::SimMouse::Options{}));
        mouse::SessionSetup setup;
        setup.programDir = m_program.folder();
        setup.backend = &m_simBus;
        m_window = std::make_unique<caliper::CCaliperDlg>(setup);
        ASSERT_EQ(m_window->initialise(), caliper::StartupProblem::None);
        QDBusConnection connection = QDBusConnection::connectToBus(m_address, kConnection);
        auto* service = new caliper::CaliperBusService(*m_window);
        QObject::connect(service, &caliper::CaliperBusService::ProfileChanged,
                         [this](int number, const QString&) { m_changes.push_back(number); });
        QString error;
        ASSERT_TRUE(service->registerOn(connection, error)) << error.toStdString();
    }
    void TearDown() override {
        if (m_window)
            m_window->session().exitSequence();
        m_window.reset();
        QDBusConnection::disconnectFromBus(kConnection);
        skin::WarningDlg::setAnswerer({});
    }

    // Runs caliperctl against the private bus; the window's events go on meanwhile, so that
    // it can answer.
    ToolResult tool(const QStringList& arguments) {
        return runToolOnBus(kTool, m_address, m_program.folder(), arguments);
    }

    inline static const fs::path kTool = CaliperProgramFolder::sourceFolder() / "caliperctl";
    inline static const QString kConnection = QStringLiteral("caliper-bus-test");
    CaliperProgramFolder m_program{"caliper-bus"};
    PrivateBus m_daemon;
    QString m_address;
    sim::SimBackend m_simBus;
    std::unique_ptr<caliper::CCaliperDlg> m_window;
    std::vector<int> m_changes;
};

TEST_F(CaliperBus, ProfileSwitchReachesTheWindow) {
    ASSERT_NE(m_window->session().store().currentNumber(), 3);
    const ToolResult switched = tool({"profile", "switch", "3"});
    EXPECT_EQ(switched.status, 0) << switched.err;
    EXPECT_EQ(m_window->session().store().currentNumber(), 3);
    EXPECT_EQ(m_changes, std::vector<int>{3});
    const ToolResult missing = tool({"profile", "switch", "7"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("from 1 to 4"), std::string::npos) << missing.err;
    EXPECT_EQ(m_window->session().store().currentNumber(), 3);
}

// The profile goes out through the window's mouse link, not through one the tool opened.
TEST_F(CaliperBus, ApplyGoesThroughTheWindowsLink) {
    m_simBus.clearLog();
    const fs::path trace = m_program.folder() / "tool.trace";
    const ToolResult applied = tool({"--trace", QString::fromStdString(trace.string()), "apply"});
    EXPECT_EQ(applied.status, 0) << applied.err;
    EXPECT_NE(applied.out.find("sent to the mouse"), std::string::npos) << applied.out;
    EXPECT_GT(setFeatures(m_simBus), 0) << "the window's mouse link sent nothing";
    EXPECT_FALSE(fs::exists(trace) && fs::file_size(trace) > 0) << "the tool opened the mouse itself";
}

TEST_F(CaliperBus, RefusedImportComesBackAsTheToolsStatusAndMessage) {
    const fs::path bad = m_program.folder() / "not-settings.ini";
    std::ofstream(bad) << "this is no settings file\n";
    m_simBus.clearLog();
    const ToolResult imported = tool({"profile", "import", QString::fromStdString(bad.string())});
    EXPECT_EQ(imported.status, 1);
    EXPECT_NE(imported.err.find("caliperctl: "), std::string::npos) << imported.err;
    EXPECT_EQ(imported.err.find("did not answer"), std::string::npos) << "the program's refusal, not a lost call";
    EXPECT_EQ(setFeatures(m_simBus), 0) << "a refused import sent something to the mouse";
}

TEST_F(CaliperBus, AssignGoesIntoTheWindowsProfile) {
    mouse::ProfileStore& store = m_window->session().store();
    const auto codes = store.profile().buttonCodes;
    ASSERT_NE(codes[2], codes[3]);
    const ToolResult assigned = tool({"assign", "3", QString::number(codes[3])});
    EXPECT_EQ(assigned.status, 0) << assigned.err;
    EXPECT_EQ(store.profile().buttonCodes[2], codes[3]);

    const ToolResult noButton = tool({"assign", "99", "1"});
    EXPECT_EQ(noButton.status, 2);
    EXPECT_NE(noButton.err.find("the mouse has buttons 1 to"), std::string::npos) << noButton.err;
    // The only primary button moves only when the user says so.
    const auto primary = std::find(codes.begin(), codes.end(), 1);
    if (primary != codes.end() && std::count(codes.begin(), codes.end(), 1) == 1) {
        const QString button = QString::number(primary - codes.begin() + 1);
        const ToolResult asked = tool({"assign", button, QString::number(codes[3])});
        EXPECT_EQ(asked.status, 3) << asked.err;
        EXPECT_EQ(store.profile().buttonCodes[static_cast<size_t>(primary - codes.begin())], 1);
    }
}

TEST_F(CaliperBus, StandaloneAndUnforwardedCommandsAreRefusedWhileTheProgramRuns) {
    const ToolResult refused = tool({"--standalone", "--simulate", "apply"});
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("caliper is running"), std::string::npos) << refused.err;
    const ToolResult notYet = tool({"--simulate", "devices"});
    EXPECT_EQ(notYet.status, 1);
    EXPECT_NE(notYet.err.find("end caliper first"), std::string::npos) << notYet.err;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
