// caliperctl while caliper runs: the tool hands its commands to the window over a private
// session bus, and the window carries them out on its own session and mouse link.
#include "CaliperProgramFolder.h"

#include "common/skin/WarningDlg.h"
#include "mouse/gui/CCaliperDlg.h"
#include "mouse/gui/CaliperBusService.h"
#include "mouse/gui/MacroPageSlot.h"
#include "sim/SimBackend.h"
#include "sim/SimMouse.h"
#include "tests/support/PrivateBus.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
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

// A switch made with the window's own profile buttons is signalled as one through the bus,
// and a click on the profile already current is no change.
TEST_F(CaliperBus, WindowProfileSwitchIsSignalled) {
    m_window->show();
    const int before = m_window->session().store().currentNumber();
    const int other = before == 2 ? 3 : 2;
    const int firstProfileControl = 4; // the controls of profiles 1 to 4 follow one another
    const QPoint button =
        m_window->mainLayout().layout.rects[static_cast<size_t>(firstProfileControl + other - 1)].toQRect().center();
    for (int click = 0; click < 2; ++click) {
        QTest::mouseMove(m_window.get(), button);
        QTest::mousePress(m_window.get(), Qt::LeftButton, {}, button);
        QTest::mouseRelease(m_window.get(), Qt::LeftButton, {}, button);
    }
    EXPECT_EQ(m_window->session().store().currentNumber(), other);
    EXPECT_EQ(m_changes, std::vector<int>{other});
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
    // serve would carry out every button press a second time beside the program, press would
    // write the program's settings file under it.
    struct Refusal {
        QStringList arguments;
        const char* reason;
    };
    const Refusal refusals[] = {
        {{"serve"}, "already carries out the mouse's button functions"},
        {{"--simulate", "press", "1"}, "caliper is running on these settings"},
    };
    for (const Refusal& refusal : refusals) {
        const ToolResult result = tool(refusal.arguments);
        EXPECT_EQ(result.status, 1) << refusal.arguments.join(' ').toStdString();
        EXPECT_NE(result.err.find(refusal.reason), std::string::npos) << result.err;
    }
}

// devices only lists the nodes and opens none: it answers beside the program.
TEST_F(CaliperBus, DevicesRunsBesideTheProgram) {
    const ToolResult listed = tool({"--simulate", "devices"});
    EXPECT_EQ(listed.status, 0) << listed.err;
    EXPECT_NE(listed.out.find("model"), std::string::npos) << listed.out;
}

// Calls a method of the service from a client connection of the test without blocking: the
// service answers on this same thread.
QDBusMessage callService(QDBusConnection& client, const QString& method) {
    QDBusPendingCall call = client.asyncCall(QDBusMessage::createMethodCall(
        QString::fromLatin1(caliper::kBusName), QString::fromLatin1(caliper::kBusPath),
        QString::fromLatin1(caliper::kBusName), method));
    EXPECT_TRUE(QTest::qWaitFor([&] { return call.isFinished(); }, 10000)) << "waited 10 s for " << method.toStdString();
    return call.reply();
}

// A borrower has the mouse alone: the window's worker threads stop and nothing is sent, until
// the borrower leaves the bus; then caliper opens the mouse again and sends its profile.
TEST_F(CaliperBus, LentMouseComesBackWhenTheBorrowerLeaves) {
    m_window->show();
    const QString borrower = QStringLiteral("borrower");
    {
        QDBusConnection client = QDBusConnection::connectToBus(m_address, borrower);
        const QDBusMessage released = callService(client, QStringLiteral("ReleaseDevice"));
        ASSERT_EQ(released.type(), QDBusMessage::ReplyMessage) << released.errorMessage().toStdString();
        EXPECT_EQ(released.arguments().value(0).toInt(), 0) << released.arguments().value(1).toString().toStdString();
        EXPECT_TRUE(m_window->mouseLent());
        QCoreApplication::processEvents();
        const fs::path folder = fs::path(TC_BINARY_DIR) / "test-data" / "caliper-pages-shots";
        fs::create_directories(folder);
        m_window->grab().toImage().save(QString::fromStdString((folder / "bus-mouse-lent.png").string()));
        m_window->switchLanguage(false);
        QCoreApplication::processEvents();
        m_window->grab().toImage().save(QString::fromStdString((folder / "bus-mouse-lent-cn.png").string()));
        m_window->switchLanguage(true);

        m_simBus.clearLog();
        const ToolResult applied = tool({"apply"});
        EXPECT_EQ(applied.status, 1);
        EXPECT_NE(applied.err.find("lent the mouse"), std::string::npos) << applied.err;
        EXPECT_EQ(setFeatures(m_simBus), 0) << "something reached the lent mouse";
    } // the borrower's last reference: its connection closes with the disconnect
    QDBusConnection::disconnectFromBus(borrower);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_window->mouseLent(); }, 10000))
        << "waited 10 s for caliper to take the mouse back after the borrower left";
    EXPECT_GT(setFeatures(m_simBus), 0) << "the profile was not sent again when the mouse came back";
    const ToolResult applied = tool({"apply"});
    EXPECT_EQ(applied.status, 0) << applied.err;
}

TEST_F(CaliperBus, TakeOverLendsTheMouseForOneCommand) {
    const int other = m_window->session().store().currentNumber() == 3 ? 2 : 3;
    m_simBus.clearLog();
    const ToolResult applied =
        tool({"--standalone", "--take-over", "--simulate", "apply", "--profile", QString::number(other)});
    EXPECT_EQ(applied.status, 0) << applied.err;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_window->mouseLent(); }, 10000)) << "waited 10 s for the mouse to come back";
    // The mouse holds the profile the tool sent; caliper takes it up and sends it again.
    EXPECT_EQ(m_window->session().store().currentNumber(), other);
    EXPECT_GT(setFeatures(m_simBus), 0) << "caliper did not send its profile when it took the mouse back";
    const ToolResult refused = tool({"--standalone", "--simulate", "apply"});
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("--take-over"), std::string::npos) << refused.err;
}

bool macroPageListsGroup(caliper::CCaliperDlg& window, const std::string& name) {
    for (const auto& line : window.macroPage().model()->lines())
        if (line.isGroup && line.text == name)
            return true;
    return false;
}

// The macro commands change the folder the window's macro page shows, through the window, and
// the macros the buttons play are read again with it.
TEST_F(CaliperBus, MacroCommandsChangeTheFolderTheWindowShows) {
    const ToolResult made = tool({"macro", "new-group", "Bus group"});
    ASSERT_EQ(made.status, 0) << made.err;
    EXPECT_TRUE(macroPageListsGroup(*m_window, "Bus group")) << "the macro page was not read again";
    const ToolResult groups = tool({"macro", "groups"});
    EXPECT_NE(groups.out.find("Bus group"), std::string::npos) << groups.out;
    const ToolResult twice = tool({"macro", "new-group", "Bus group"});
    EXPECT_EQ(twice.status, 1);
    EXPECT_FALSE(twice.err.empty()) << "a refused macro command gave no reason";

    m_window->macroPage().setRecording(true);
    const ToolResult meanwhile = tool({"macro", "delete-group", "Bus group"});
    m_window->macroPage().setRecording(false);
    EXPECT_EQ(meanwhile.status, 1);
    EXPECT_NE(meanwhile.err.find("being recorded"), std::string::npos) << meanwhile.err;
    EXPECT_TRUE(macroPageListsGroup(*m_window, "Bus group"));
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
