// tesselctl while tessel runs: the tool hands its commands to the window over a private
// session bus, and the window carries them out on its own model and keyboard link.
#include "ProgramFolderFixture.h"

#include "common/skin/WarningDlg.h"
#include "keyboard/device/KbHidLink.h"
#include "keyboard/gui/CTesselDlg.h"
#include "keyboard/gui/KbMacroPageSlot.h"
#include "keyboard/gui/TesselBusService.h"
#include "sim/SimBackend.h"
#include "sim/SimKeyboard.h"
#include "tests/support/PrivateBus.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <optional>
#include <unistd.h>
#include <sstream>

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

class TesselBus : public ::testing::Test {
protected:
    void SetUp() override {
        if (!m_program.laidOut() || !fs::exists(kTool))
            GTEST_SKIP() << "program folder or tesselctl not built";
        std::string problem;
        m_address = m_daemon.start(problem);
        if (m_address.isEmpty())
            GTEST_SKIP() << problem;
        skin::WarningDlg::setAnswerer([this](const QString& message) {
            m_warnings.push_back(message.toStdString());
            return 2;
        });
        sim::SimKeyboard::Options options;
        const auto identity = kb::identityFromConfig(m_program.folder() / "config/config.ini");
        const std::string text(identity.begin(), identity.end());
        options.identity = text.substr(0, text.find('\0'));
        m_keyboard = std::make_shared<sim::SimKeyboard>(options);
        m_bus.addDevice(m_keyboard);
        m_window = std::make_unique<tessel::CTesselDlg>(m_link, m_program.folder());
        ASSERT_EQ(m_window->initialise(), tessel::StartupProblem::None);
        m_window->show();
    }
    void TearDown() override {
        m_window.reset();
        QDBusConnection::disconnectFromBus(kConnection);
        skin::WarningDlg::setAnswerer({});
    }

    // Puts the window's service on the private bus, as the program does at start-up.
    void serve() {
        QDBusConnection connection = QDBusConnection::connectToBus(m_address, kConnection);
        auto* service = new tessel::TesselBusService(*m_window);
        m_service = service;
        QObject::connect(service, &tessel::TesselBusService::ProfileChanged,
                         [this](int number, const QString&) { m_changes.push_back(number); });
        QString error;
        ASSERT_TRUE(service->registerOn(connection, error)) << error.toStdString();
    }

    // Runs tesselctl against the private bus; the window's events go on meanwhile, so that
    // it can answer.
    ToolResult tool(const QStringList& arguments) { return toolOn(m_program.folder(), arguments); }
    ToolResult toolOn(const fs::path& folder, const QStringList& arguments) {
        return runToolOnBus(kTool, m_address, folder, arguments);
    }

    void save(const std::string& name) const {
        QCoreApplication::processEvents();
        const auto folder = fs::path(TC_BINARY_DIR) / "test-data" / "tessel-screens";
        fs::create_directories(folder);
        m_window->grab().toImage().save(QString::fromStdString((folder / (name + ".png")).string()));
    }

    inline static const fs::path kTool = ProgramFolderFixture::sourceFolder() / "tesselctl";
    inline static const QString kConnection = QStringLiteral("tessel-bus-test");
    ProgramFolderFixture m_program{"tessel-bus"};
    PrivateBus m_daemon;
    QString m_address;
    sim::SimBackend m_bus;
    kb::KbHidLink m_link{m_bus};
    std::shared_ptr<sim::SimKeyboard> m_keyboard;
    std::unique_ptr<tessel::CTesselDlg> m_window;
    std::vector<std::string> m_warnings;
    std::vector<int> m_changes;
    tessel::TesselBusService* m_service = nullptr; // owned by the window
};

// Other desktop software finds the methods and the signal by introspection.
TEST_F(TesselBus, ServiceIsIntrospectable) {
    serve();
    QDBusConnection client = QDBusConnection::connectToBus(m_address, QStringLiteral("introspecting"));
    // Asked without blocking: the service answers on this same thread.
    QDBusPendingCall call = client.asyncCall(QDBusMessage::createMethodCall(
        QString::fromLatin1(tessel::kBusName), QString::fromLatin1(tessel::kBusPath),
        QStringLiteral("org.freedesktop.DBus.Introspectable"), QStringLiteral("Introspect")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return call.isFinished(); }, 10000)) << "waited 10 s for the introspection";
    const QDBusMessage reply = call.reply();
    QDBusConnection::disconnectFromBus(QStringLiteral("introspecting"));
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    const QString xml = reply.arguments().value(0).toString();
    for (const char* name : {"org.tessel.Keyboard1", "Apply", "ListProfiles", "SwitchProfile", "ImportProfile",
                             "AssignKey", "ProfileChanged"})
        EXPECT_TRUE(xml.contains(QString::fromLatin1(name))) << name << " missing from\n" << xml.toStdString();
}

TEST_F(TesselBus, ProfileSwitchShowsInTheWindowAndIsSignalled) {
    serve();
    ASSERT_NE(m_window->currentProfile(), 3);
    const ToolResult switched = tool({"profile", "switch", "3"});
    EXPECT_EQ(switched.status, 0) << switched.err;
    EXPECT_EQ(m_window->currentProfile(), 3);
    EXPECT_EQ(m_window->profileBoxText().toStdString(), m_window->profileNames()[2]);
    EXPECT_EQ(m_changes, std::vector<int>{3});
    save("bus-switched-to-3");

    const ToolResult listed = tool({"profile", "list"});
    EXPECT_EQ(listed.status, 0) << listed.err;
    EXPECT_NE(listed.out.find("* 3 " + m_window->profileNames()[2]), std::string::npos) << listed.out;

    const ToolResult missing = tool({"profile", "switch", "9"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("there is no profile 9"), std::string::npos) << missing.err;
    EXPECT_EQ(m_window->currentProfile(), 3);
    EXPECT_TRUE(m_warnings.empty()) << "a command from the bus is answered, not shown: " << m_warnings.front();
}

// The frames go out through the window's link, not through a device the tool opened.
TEST_F(TesselBus, ApplyRunsTheWindowsSynchronisation) {
    serve();
    m_bus.clearLog();
    const fs::path trace = m_program.folder() / "tool.trace";
    const ToolResult applied = tool({"--trace", QString::fromStdString(trace.string()), "apply"});
    EXPECT_EQ(applied.status, 0) << applied.err;
    EXPECT_NE(applied.out.find("written and applied"), std::string::npos) << applied.out;
    EXPECT_GT(setFeatures(m_bus), 0) << "the window's keyboard link sent nothing";
    EXPECT_FALSE(fs::exists(trace) && fs::file_size(trace) > 0) << "the tool opened the keyboard itself";
    EXPECT_FALSE(m_window->synchronising());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !m_window->syncStatus().isEmpty() && m_window->syncStatus().contains("has the profile"); }, 5000))
        << "waited 5 s for the window to show that the keyboard has the profile; it shows \""
        << m_window->syncStatus().toStdString() << "\"";
    save("bus-applied");
}

TEST_F(TesselBus, RefusedImportComesBackAsTheToolsStatusAndMessage) {
    serve();
    const fs::path bad = m_program.folder() / "not-a-profile.ini";
    std::ofstream(bad) << "this is no profile\n";
    const long before = m_window->currentProfile();
    const ToolResult imported = tool({"profile", "import", QString::fromStdString(bad.string())});
    EXPECT_EQ(imported.status, 1);
    EXPECT_NE(imported.err.find("tesselctl: "), std::string::npos) << imported.err;
    EXPECT_EQ(imported.err.find("did not answer"), std::string::npos) << "the program's refusal, not a lost call";
    EXPECT_GT(imported.err.size(), std::string("tesselctl: \n").size()) << "no reason given";
    EXPECT_EQ(m_window->currentProfile(), before);
}

TEST_F(TesselBus, AssignGoesIntoTheWindowsModelAndFile) {
    serve();
    kb::KbAppModel& model = m_window->model();
    const int code = model.settings().keyMap[10];
    ASSERT_NE(model.settings().keyMap[5], code);
    const ToolResult assigned = tool({"assign", "5", QString::fromStdString(model.functionName(code))});
    EXPECT_EQ(assigned.status, 0) << assigned.err;
    EXPECT_EQ(model.settings().keyMap[5], code);
    // What the window holds is what a tool reading the folder finds.
    kb::KbAppModel reread(m_program.folder());
    ASSERT_FALSE(reread.startUp());
    EXPECT_EQ(reread.settings().keyMap[5], code);

    const ToolResult unknown = tool({"assign", "5", "no such function"});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.err.find("no key function is named"), std::string::npos) << unknown.err;
    EXPECT_EQ(tool({"assign", "160", "x"}).status, 2);
}

bool macroPageListsGroup(tessel::CTesselDlg& window, const std::string& name) {
    for (const auto& line : window.macroPage().model()->lines())
        if (line.isGroup && line.text == name)
            return true;
    return false;
}

// The macro commands change the folder the window's macro page shows, through the window:
// the page lists what the tool made, and a refusal is the tool's status and message.
TEST_F(TesselBus, MacroCommandsChangeTheFolderTheWindowShows) {
    serve();
    const ToolResult made = tool({"macro", "new-group", "Bus group"});
    ASSERT_EQ(made.status, 0) << made.err;
    EXPECT_TRUE(macroPageListsGroup(*m_window, "Bus group")) << "the macro page was not read again";
    const ToolResult groups = tool({"macro", "groups"});
    EXPECT_EQ(groups.status, 0) << groups.err;
    EXPECT_NE(groups.out.find("Bus group"), std::string::npos) << groups.out;

    const ToolResult twice = tool({"macro", "new-group", "Bus group"});
    EXPECT_EQ(twice.status, 1);
    EXPECT_FALSE(twice.err.empty()) << "a refused macro command gave no reason";
    EXPECT_EQ(twice.err.find("did not answer"), std::string::npos) << twice.err;
    const ToolResult usage = tool({"macro", "no-such-subcommand"});
    EXPECT_EQ(usage.status, 2);
    EXPECT_NE(usage.err.find("usage"), std::string::npos) << usage.err;
    EXPECT_TRUE(m_warnings.empty()) << "a command from the bus is answered, not shown: " << m_warnings.front();
}

// Opens a macro on the window's macro page as the user's clicks do; false when the page does
// not list it.
bool openOnPage(macropage::MacroPageState& page, const std::string& group, const std::string& macro) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        const auto& lines = page.lines();
        size_t groupLine = lines.size();
        for (size_t n = 0; n < lines.size() && groupLine == lines.size(); ++n)
            if (lines[n].isGroup && lines[n].text == group)
                groupLine = n;
        if (groupLine == lines.size())
            return false;
        for (size_t n = groupLine + 1; n < lines.size() && !lines[n].isGroup; ++n)
            if (lines[n].text == macro)
                return page.click(static_cast<int>(n)) == macropage::ListClick::MacroShown;
        page.click(static_cast<int>(groupLine)); // select the group, then open it
    }
    return false;
}

// The page's macro and the tool's change both survive: what the user changed on the page is
// written before the tool's command reads the folder, and the page does not write its old
// copy over what the tool wrote afterwards.
TEST_F(TesselBus, MacroPageEditsAndTheToolsChangesBothSurvive) {
    serve();
    ASSERT_EQ(tool({"macro", "new-group", "Shared"}).status, 0);
    ASSERT_EQ(tool({"macro", "new-macro", "Shared", "Edited"}).status, 0);
    macropage::MacroPageState& page = *m_window->macroPage().model();
    ASSERT_TRUE(openOnPage(page, "Shared", "Edited"));
    const int mode = page.mode() == 2 ? 1 : 2;
    page.pressMode(mode); // changed on the page, not yet written

    const ToolResult added = tool({"macro", "new-macro", "Shared", "Added"});
    ASSERT_EQ(added.status, 0) << added.err;
    m_window->macroPage().saveSelectedMacro();
    const ToolResult listed = tool({"macro", "list", "Shared"});
    EXPECT_EQ(listed.out, "Edited\nAdded\n") << "the page wrote its old group over the tool's change";
    macropage::MacroPageState& reread = *m_window->macroPage().model();
    ASSERT_TRUE(openOnPage(reread, "Shared", "Edited"));
    EXPECT_EQ(reread.mode(), mode) << "the change made on the page was lost";
}

// A group the tool deletes stays deleted: the page held a macro of it and must not write it
// back into the folder afterwards.
TEST_F(TesselBus, MacroGroupDeletedThroughTheBusStaysDeleted) {
    serve();
    ASSERT_EQ(tool({"macro", "new-group", "Doomed"}).status, 0);
    ASSERT_EQ(tool({"macro", "new-macro", "Doomed", "Only"}).status, 0);
    ASSERT_TRUE(openOnPage(*m_window->macroPage().model(), "Doomed", "Only"));

    const ToolResult deleted = tool({"macro", "delete-group", "Doomed"});
    ASSERT_EQ(deleted.status, 0) << deleted.err;
    EXPECT_FALSE(macroPageListsGroup(*m_window, "Doomed"));
    m_window->macroPage().saveSelectedMacro();
    ASSERT_TRUE(m_window->startApply());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_window->synchronising(); }, 20000)) << "waited 20 s for Apply";
    const ToolResult groups = tool({"macro", "groups"});
    EXPECT_EQ(groups.out.find("Doomed"), std::string::npos) << "the deleted group came back:\n" << groups.out;
    EXPECT_FALSE(fs::exists(m_window->model().macroFolder() / "Doomed.dat")) << "the group's file came back";
}

// While a macro is recorded the window refuses other work; the bus gets the same answer.
TEST_F(TesselBus, MacroCommandsWaitForTheRecordingToEnd) {
    serve();
    m_window->setRecording(true);
    const ToolResult refused = tool({"macro", "new-group", "Meanwhile"});
    m_window->setRecording(false);
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("being recorded"), std::string::npos) << refused.err;
    EXPECT_FALSE(macroPageListsGroup(*m_window, "Meanwhile"));
    EXPECT_EQ(tool({"macro", "new-group", "Meanwhile"}).status, 0);
}

TEST_F(TesselBus, AssignMacroGoesIntoTheWindowsModelAndFile) {
    serve();
    ASSERT_EQ(tool({"macro", "new-group", "Keys"}).status, 0);
    ASSERT_EQ(tool({"macro", "new-macro", "Keys", "First"}).status, 0);
    const ToolResult groups = tool({"macro", "groups"});
    // The groups are listed one a line in folder order; the new one is the last.
    int group = -1;
    std::istringstream lines(groups.out);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty())
            ++group;
    ASSERT_GE(group, 0) << groups.out;
    kb::KbAppModel& model = m_window->model();
    const int before = model.settings().keyMap[7];
    const ToolResult assigned = tool({"assign-macro", "7", QString::number(group), "0"});
    ASSERT_EQ(assigned.status, 0) << assigned.err;
    EXPECT_NE(model.settings().keyMap[7], before) << "the window's key 7 kept its function";
    kb::KbAppModel reread(m_program.folder());
    ASSERT_FALSE(reread.startUp());
    EXPECT_EQ(reread.settings().keyMap[7], model.settings().keyMap[7]);

    const ToolResult missing = tool({"assign-macro", "7", QString::number(group), "5"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("there is no macro 5"), std::string::npos) << missing.err;
    EXPECT_EQ(tool({"assign-macro", "7", "x", "0"}).status, 2);
}

TEST_F(TesselBus, StandaloneIsRefusedWhileTheProgramRunsAndNeededWithoutIt) {
    // No program on the bus: the tool works on its own, as always.
    const ToolResult alone = tool({"--simulate", "profile", "list"});
    EXPECT_EQ(alone.status, 0) << alone.err;
    serve();
    const ToolResult refused = tool({"--standalone", "--simulate", "apply"});
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("tessel is running"), std::string::npos) << refused.err;
    // read is a sequence of memory reads on the keyboard the program holds.
    const ToolResult notYet = tool({"--simulate", "read", "0", "8"});
    EXPECT_EQ(notYet.status, 1);
    EXPECT_NE(notYet.err.find("end tessel first"), std::string::npos) << notYet.err;
    // devices lists the nodes beside the program; its own simulated keyboard it opens.
    const ToolResult listed = tool({"--simulate", "devices"});
    EXPECT_EQ(listed.status, 0) << listed.err;
    EXPECT_NE(listed.out.find("keyboard: sim"), std::string::npos) << listed.out;
}

// Calls a method of the service from a client connection of the test without blocking: the
// service answers on this same thread.
QDBusMessage callService(QDBusConnection& client, const QString& method) {
    QDBusPendingCall call = client.asyncCall(QDBusMessage::createMethodCall(
        QString::fromLatin1(tessel::kBusName), QString::fromLatin1(tessel::kBusPath),
        QString::fromLatin1(tessel::kBusName), method));
    EXPECT_TRUE(QTest::qWaitFor([&] { return call.isFinished(); }, 10000)) << "waited 10 s for " << method.toStdString();
    return call.reply();
}

// A program that borrows the keyboard has it alone until it gives it back or leaves the bus:
// the window closes its link and says so, refuses to write, and takes the keyboard back by
// itself when the borrower is gone without a word (killed, crashed).
TEST_F(TesselBus, LentKeyboardComesBackWhenTheBorrowerLeaves) {
    serve();
    const QString borrower = QStringLiteral("borrower");
    {
        QDBusConnection client = QDBusConnection::connectToBus(m_address, borrower);
        const QDBusMessage released = callService(client, QStringLiteral("ReleaseDevice"));
        ASSERT_EQ(released.type(), QDBusMessage::ReplyMessage) << released.errorMessage().toStdString();
        EXPECT_EQ(released.arguments().value(0).toInt(), 0) << released.arguments().value(1).toString().toStdString();
        EXPECT_TRUE(m_window->keyboardLent());
        EXPECT_TRUE(m_window->syncStatus().contains("lent")) << m_window->syncStatus().toStdString();
        save("bus-keyboard-lent");
        m_window->switchLanguage(0);
        ASSERT_TRUE(m_window->lendKeyboard(QStringLiteral("another program"))); // the line in the new language
        EXPECT_TRUE(m_window->keyboardLent());
        save("bus-keyboard-lent-cn");
        m_window->switchLanguage(1);

        m_bus.clearLog();
        EXPECT_FALSE(m_window->startApply()) << "the window wrote to a keyboard it has lent";
        const ToolResult applied = tool({"apply"});
        EXPECT_EQ(applied.status, 1);
        EXPECT_NE(applied.err.find("lent the keyboard"), std::string::npos) << applied.err;
        const ToolResult second = tool({"--standalone", "--take-over", "--simulate", "profile", "list"});
        EXPECT_EQ(second.status, 1) << "a second borrower got the keyboard";
        EXPECT_NE(second.err.find("lent the keyboard to another program already"), std::string::npos) << second.err;
        EXPECT_EQ(setFeatures(m_bus), 0) << "something reached the lent keyboard";
    } // the borrower's last reference: its connection closes with the disconnect
    QDBusConnection::disconnectFromBus(borrower);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_window->keyboardLent(); }, 10000))
        << "waited 10 s for tessel to take the keyboard back after the borrower left";
    EXPECT_TRUE(m_window->aboutText().contains(QStringLiteral("Keyboard: sim"))) << m_window->aboutText().toStdString();
    ASSERT_TRUE(m_window->startApply());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_window->synchronising(); }, 20000)) << "waited 20 s for Apply";
    EXPECT_EQ(m_window->lastSyncEnd(), kb::KbSyncResult::End::Applied);
}

// --standalone --take-over: the tool works on the keyboard itself while tessel has let go, and
// tessel has it again when the tool has ended, with the profile the tool wrote.
TEST_F(TesselBus, TakeOverLendsTheKeyboardForOneCommand) {
    serve();
    const fs::path trace = m_program.folder() / "borrower.trace";
    m_bus.clearLog();
    const ToolResult switched = tool({"--standalone", "--take-over", "--simulate", "--trace",
                                      QString::fromStdString(trace.string()), "apply", "--profile", "4"});
    EXPECT_EQ(switched.status, 0) << switched.err;
    EXPECT_TRUE(fs::exists(trace) && fs::file_size(trace) > 0) << "the tool did not open a keyboard itself";
    EXPECT_EQ(setFeatures(m_bus), 0) << "the window wrote while the tool had the keyboard";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_window->keyboardLent(); }, 10000)) << "waited 10 s for the keyboard to come back";
    EXPECT_TRUE(m_window->syncStatus().contains("again")) << m_window->syncStatus().toStdString();
    EXPECT_EQ(m_window->currentProfile(), 4) << "the window shows another profile than the keyboard holds";
    EXPECT_EQ(m_window->profileBoxText().toStdString(), m_window->profileNames()[3]);
    // Without --take-over the refusal names the option.
    const ToolResult refused = tool({"--standalone", "--simulate", "apply"});
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("--take-over"), std::string::npos) << refused.err;
    const ToolResult alone = tool({"--take-over", "apply"});
    EXPECT_EQ(alone.status, 2) << "--take-over without --standalone";
}

// Only the program's own user drives it. A bus that carries other users' calls (a shared
// address) hands over another user's caller; the service refuses it whatever it asks, and a
// caller whose user the bus cannot tell as well. The tool says so and changes nothing.
TEST_F(TesselBus, AnotherUsersCallerIsRefused) {
    serve();
    const long before = m_window->currentProfile();
    const struct {
        const char* who;
        std::optional<uint> uid;
    } callers[] = {{"another user", static_cast<uint>(::getuid()) + 1}, {"an unknown user", std::nullopt}};
    const QStringList commands[] = {{"profile", "switch", "3"},
                                    {"apply"},
                                    {"macro", "new-group", "Intruder"},
                                    {"--standalone", "--take-over", "--simulate", "profile", "list"}};
    for (const auto& caller : callers) {
        m_service->setCallerUidSource([uid = caller.uid](const QString&) { return uid; });
        for (const QStringList& command : commands) {
            const ToolResult refused = tool(command);
            EXPECT_EQ(refused.status, 1) << caller.who << ": " << command.join(' ').toStdString();
            EXPECT_NE(refused.err.find("takes commands only from its own user"), std::string::npos)
                << caller.who << ": " << refused.err;
        }
    }
    EXPECT_EQ(m_window->currentProfile(), before);
    EXPECT_FALSE(m_window->keyboardLent());
    EXPECT_FALSE(macroPageListsGroup(*m_window, "Intruder"));
    // The program's own user, as the bus tells it, goes on being served.
    m_service->setCallerUidSource({});
    EXPECT_EQ(tool({"profile", "switch", "3"}).status, 0);
}

// Each run of a tool is a new caller on the bus. The callers found to be the program's user
// are remembered, but not without end: after many others, an early caller is asked about
// again.
TEST_F(TesselBus, RemembersOnlySoManyCallers) {
    serve();
    std::map<QString, int> asked;
    m_service->setCallerUidSource([&asked](const QString& caller) {
        ++asked[caller];
        return std::optional<uint>(static_cast<uint>(::getuid()));
    });
    // Asks for the program folder from a connection of its own, without blocking: the service
    // answers on this same thread.
    const auto callFrom = [this](const QString& connectionName) {
        QDBusConnection client = QDBusConnection::connectToBus(m_address, connectionName);
        QDBusPendingCall call = client.asyncCall(QDBusMessage::createMethodCall(
            QString::fromLatin1(tessel::kBusName), QString::fromLatin1(tessel::kBusPath),
            QString::fromLatin1(tessel::kBusName), QStringLiteral("ProgramFolder")));
        EXPECT_TRUE(QTest::qWaitFor([&] { return call.isFinished(); }, 10000))
            << "waited 10 s for the answer to " << connectionName.toStdString();
        EXPECT_EQ(call.reply().type(), QDBusMessage::ReplyMessage) << call.reply().errorMessage().toStdString();
        return client.baseService();
    };
    const QString first = callFrom(QStringLiteral("caller-0"));
    callFrom(QStringLiteral("caller-0"));
    EXPECT_EQ(asked[first], 1) << "a known caller is not asked about again";
    for (int i = 1; i <= 64; ++i)
        callFrom(QStringLiteral("caller-%1").arg(i));
    callFrom(QStringLiteral("caller-0"));
    EXPECT_EQ(asked[first], 2) << "the list of callers went on growing";
    for (int i = 0; i <= 64; ++i)
        QDBusConnection::disconnectFromBus(QStringLiteral("caller-%1").arg(i));
    m_service->setCallerUidSource({});
}

// A file being written by the program looks like one a killed process left behind: a tool
// running beside the program must not clear it away.
TEST_F(TesselBus, ToolLeavesTheProgramsTemporariesAlone) {
    const fs::path temporary = m_program.folder() / "config" / ".config.ini.a1b2c3";
    std::ofstream(temporary) << "[Init]\n";
    serve();
    const ToolResult keys = tool({"keys"});
    EXPECT_EQ(keys.status, 0) << keys.err;
    EXPECT_TRUE(fs::exists(temporary)) << "the tool removed a file the program may be writing";
}

// The program keeps one folder: a tool on another folder with its own simulated keyboard
// shares nothing with it and works alone; with the real keyboard it is refused.
TEST_F(TesselBus, AnotherFolderIsNotHandedOver) {
    serve();
    ProgramFolderFixture other("tessel-bus-other");
    ASSERT_TRUE(other.laidOut());
    const ToolResult simulated = toolOn(other.folder(), {"--simulate", "profile", "switch", "2"});
    EXPECT_EQ(simulated.status, 0) << simulated.err;
    EXPECT_NE(m_window->currentProfile(), 2) << "the window took another folder's command";
    const ToolResult real = toolOn(other.folder(), {"apply"});
    EXPECT_EQ(real.status, 1);
    EXPECT_NE(real.err.find("is running on the folder"), std::string::npos) << real.err;
}

} // namespace

int main(int argc, char** argv) {
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
