// The mouse window's start-up and ends against the simulated mouse, with its messages
// collected instead of shown.
#include "CaliperProgramFolder.h"

#include "common/keys/MacVkAndText.h"
#include "common/keys/TextTables.h"
#include "common/macros/MacroLibrary.h"
#include "platform/ini/IniFile.h"
#include "common/skin/WarningDlg.h"
#include "mouse/gui/CCaliperDlg.h"
#include "mouse/gui/CaliperIdentity.h"
#include "platform/ui/MessageBus.h"
#include "sim/SimBackend.h"
#include "sim/SimMouse.h"

#include <QApplication>
#include <QCloseEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using caliper::CCaliperDlg;
using caliper::StartupProblem;
using Kind = sim::LoggedReport::Kind;

// Keeps every logged report except Input reports, in order, as kind and bytes. Two backends
// compare equal only if the same writes and reads happened in the same order.
std::vector<std::pair<Kind, std::vector<uint8_t>>> exchanges(const sim::SimBackend& bus) {
    std::vector<std::pair<Kind, std::vector<uint8_t>>> result;
    for (const sim::LoggedReport& report : bus.log())
        if (report.kind != Kind::Input)
            result.emplace_back(report.kind, report.bytes);
    return result;
}

// The fixture's folder name is the same in every test. Because the CaliperProgramFolder
// constructor removes and re-copies the folder, each test still starts from a fresh copy of the
// shared one.
class CaliperWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!m_program.laidOut())
            GTEST_SKIP() << "program folder not laid out";
        // Each message text is recorded in order and answered with 1. Tests can then check what
        // the user would have been told.
        skin::WarningDlg::setAnswerer([this](const QString& message) {
            m_messages.push_back(message.toStdString());
            return 1;
        });
    }
    // The answerer captures this fixture, so it must be cleared before the fixture is destroyed.
    void TearDown() override { skin::WarningDlg::setAnswerer({}); }

    std::shared_ptr<sim::SimMouse> addMouse(sim::SimMouse::Options options = {}) {
        auto mouse = std::make_shared<sim::SimMouse>(options);
        m_bus.addDevice(mouse);
        return mouse;
    }
    mouse::SessionSetup setup() {
        mouse::SessionSetup setup;
        setup.programDir = m_program.folder();
        setup.backend = &m_bus;
        return setup;
    }
    // The end handler stores the status the window ends with. A value of -1 in m_endStatus
    // therefore means the window has not ended.
    StartupProblem start() {
        m_window = std::make_unique<CCaliperDlg>(setup());
        m_window->setEndHandler([this](int status) { m_endStatus = status; });
        return m_window->initialise();
    }

    // Members are destroyed in reverse order, so m_window goes before m_bus. The window's session
    // holds a pointer to m_bus through setup().
    CaliperProgramFolder m_program{"caliper-window"};
    sim::SimBackend m_bus;
    std::unique_ptr<CCaliperDlg> m_window;
    std::vector<std::string> m_messages;
    int m_endStatus = -1;
};

// The window sends at start what "caliperctl apply" sends: the first exchange and the whole
// profile, nothing else.
TEST_F(CaliperWindowTest, StartSendsWhatApplySends) {
    // For each model, a reference session first records what a plain start sends. A window on an
    // identical simulated mouse must then send exactly the same.
    for (const int model : {0, 1, 2}) {
        sim::SimMouse::Options options;
        options.model = model;
        options.level = 0x09; // a model 0 mouse of this level becomes model 3
        sim::SimBackend reference;
        reference.addDevice(std::make_shared<sim::SimMouse>(options));
        {
            mouse::SessionSetup session = setup();
            session.backend = &reference;
            session.startWorkers = false;
            mouse::MouseSession apply(session);
            ASSERT_TRUE(apply.start().ok);
        }
        m_bus.clearLog();
        auto mouse = std::make_shared<sim::SimMouse>(options);
        sim::SimBackend bus;
        bus.addDevice(mouse);
        mouse::SessionSetup session = setup();
        session.backend = &bus;
        // A fresh backend is used for each model, so no earlier exchange enters the comparison.
        CCaliperDlg window(session);
        ASSERT_EQ(window.initialise(), StartupProblem::None) << "model " << model;
        EXPECT_EQ(exchanges(bus), exchanges(reference)) << "model " << model;
        EXPECT_EQ(mouse->switchedToModel3(), model == 0) << "model " << model;
        // Model 0 is switched to model 3, and models 1 and 2 stay as they are. For example, model
        // 0 gives 3 and model 2 gives 2.
        EXPECT_EQ(window.session().link().model(), model == 0 ? 3 : model);
        EXPECT_EQ(mouse->exitCount(), 0);
        // This ends the session before the next model's window is built. The exit count is checked
        // just above, before the exit sequence runs.
        window.session().exitSequence();
    }
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(CaliperWindowTest, ShowsTitleLabelsAndTray) {
    addMouse();
    ASSERT_EQ(start(), StartupProblem::None);
    EXPECT_EQ(m_window->windowTitle().toStdString(), "Caliper Gaming Mouse"); // VER_SEL=1
    EXPECT_EQ(m_window->buttonLabel(0).toStdString(), "Left click");
    EXPECT_EQ(m_window->buttonLabel(6).toStdString(), "DPI up");
    EXPECT_EQ(m_window->size(), QSize(960, 600));
    EXPECT_FALSE(m_window->outline().isEmpty());
    // The point (1,1) lies in the top-left cut corner, so it must fall outside the window's
    // outline.
    EXPECT_FALSE(m_window->outline().contains(QPoint(1, 1))); // cut corner
    ASSERT_NE(m_window->trayIcon(), nullptr);
    EXPECT_TRUE(m_window->trayIcon()->isShown());
    m_window->session().exitSequence();
}

TEST_F(CaliperWindowTest, NoMouseTellsTheUserAndEndsWithoutSending) {
    // No mouse was added, so the backend has no device to find.
    ASSERT_EQ(start(), StartupProblem::NoMouse);
    // The expected tip is read from the same language folder the window uses. The test does not
    // hard-code the wording.
    const std::string tip =
        keys::TextTables::loadMouse(m_program.folder() / "skins/INI_EN", true)
            .text(keys::TextList::TipName, caliper::kTipNoMouse);
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0], "Caliper Gaming Mouse: " + tip);
    // Nothing was logged in any direction, not even the first exchange.
    EXPECT_TRUE(m_bus.log().empty());
    EXPECT_EQ(m_window->trayIcon(), nullptr);
}

TEST_F(CaliperWindowTest, HoverLightsLabelAndMarker) {
    addMouse();
    ASSERT_EQ(start(), StartupProblem::None);
    m_window->show();
    QTest::mouseMove(m_window.get(), QPoint(100, 160)); // button 1's label
    // For button 1, the label's control id is 25 and its marker's is 35. The value 255 means no
    // control is under the pointer.
    EXPECT_EQ(m_window->hovered(), 25);
    QTest::mouseMove(m_window.get(), QPoint(280, 160)); // its marker
    EXPECT_EQ(m_window->hovered(), 35);
    QTest::mouseMove(m_window.get(), QPoint(400, 520)); // nothing
    EXPECT_EQ(m_window->hovered(), 255);
    m_window->session().exitSequence();
}

TEST_F(CaliperWindowTest, ApplyActsOnReleaseOverTheControl) {
    addMouse();
    ASSERT_EQ(start(), StartupProblem::None);
    m_window->show();
    m_bus.clearLog();
    // A press on the Apply control followed by a release elsewhere must send nothing. The second
    // press and release, both over the control, do send.
    QTest::mousePress(m_window.get(), Qt::LeftButton, {}, QPoint(860, 560));
    QTest::mouseRelease(m_window.get(), Qt::LeftButton, {}, QPoint(400, 520));
    EXPECT_TRUE(exchanges(m_bus).empty());
    QTest::mousePress(m_window.get(), Qt::LeftButton, {}, QPoint(860, 560));
    QTest::mouseRelease(m_window.get(), Qt::LeftButton, {}, QPoint(860, 560));
    EXPECT_FALSE(exchanges(m_bus).empty());
    m_window->session().exitSequence();
}

// A mouse that stops taking reports during an apply: the window says the profile was not
// applied, at start and from the Apply control, instead of carrying on silently.
TEST_F(CaliperWindowTest, AnApplyTheMouseDidNotTakeIsReported) {
    addMouse();
    // The mouse answers one report, the level query, and then behaves as unplugged. Every apply
    // after that fails.
    m_bus.faults(0).unplugAfterReports = 1; // the level answer, then nothing
    // The return value is left unchecked. What matters here is the message the failed start
    // produces.
    start();
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_NE(m_messages[0].find("the profile was not applied"), std::string::npos) << m_messages[0];
    m_window->show();
    QTest::mousePress(m_window.get(), Qt::LeftButton, {}, QPoint(860, 560));
    QTest::mouseRelease(m_window.get(), Qt::LeftButton, {}, QPoint(860, 560));
    ASSERT_EQ(m_messages.size(), 2u);
    EXPECT_NE(m_messages[1].find("the profile was not applied"), std::string::npos) << m_messages[1];
}

// Close and the hide control put the window into the notification area; where the desktop
// has none the window is only minimised, so the user can still bring it back.
TEST_F(CaliperWindowTest, CloseAndHideKeepTheWindowReachable) {
    const auto mouse = addMouse();
    ASSERT_EQ(start(), StartupProblem::None);
    // The hide control's centre is taken from the main layout's rectangle number 14.
    const QPoint hideControl = m_window->mainLayout().layout.rects[14].toQRect().center();
    struct Case {
        const char* name;
        bool tray;
        bool byHideControl;
    };
    for (const Case c : {Case{"close with tray", true, false}, Case{"hide with tray", true, true},
                         Case{"close without tray", false, false},
                         Case{"hide without tray", false, true}}) {
        m_window->setTrayAvailability([&c] { return c.tray; });
        // Each case starts from a visible, restored window, whatever the previous case left.
        m_window->showAndRestore();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get())) << c.name;
        if (c.byHideControl) {
            QTest::mousePress(m_window.get(), Qt::LeftButton, {}, hideControl);
            QTest::mouseRelease(m_window.get(), Qt::LeftButton, {}, hideControl);
        } else {
            // A false result means the close event was refused, so the window is not destroyed.
            EXPECT_FALSE(m_window->close()) << c.name;
        }
        // Only with a tray does the window leave the screen. In all four cases it ends up
        // minimised and does not end the program.
        EXPECT_EQ(m_window->isVisible(), !c.tray) << c.name;
        EXPECT_EQ(m_window->isMinimized(), true) << c.name;
        EXPECT_EQ(m_endStatus, -1) << c.name;
        EXPECT_EQ(mouse->exitCount(), 0) << c.name;
        // The show command must bring the window back in every case.
        ui::MessageBus::send(m_window.get(), {ui::msg::Command, caliper::kCommandShow, 0, {}});
        EXPECT_TRUE(m_window->isVisible()) << c.name;
        EXPECT_FALSE(m_window->isMinimized()) << c.name;
    }
    m_window->session().exitSequence();
}

// A button bound to macro m of group g (code 256 g + m, groups counted from 1) shows that
// macro's name, not one of the next group's.
TEST_F(CaliperWindowTest, MacroButtonShowsItsMacrosName) {
    const fs::path folder = m_program.folder() / "skins/INI_EN/macro";
    // With the folder emptied, Alpha and Beta become groups 1 and 2, in that order.
    fs::remove_all(folder); // our own two groups only
    fs::create_directories(folder);
    {
        keys::MacVkAndText keyTable(keys::CallerKind::Mouse, 1);
        macros::MouseMacroLibrary library(folder, m_program.folder() / "skins/INI_EN/macroReset",
                                          keyTable);
        library.loadGroupList();
        for (const std::string group : {"Alpha", "Beta"}) {
            // Both newGroup and newMacro return a value whose any() is true on failure.
            ASSERT_FALSE(library.newGroup(group).any()) << group;
            for (const char* macro : {"first", "second"})
                ASSERT_FALSE(library.newMacro(group + "-" + macro).any()) << group << macro;
        }
    }
    ini::IniDocument config = ini::IniDocument::load(m_program.folder() / "config.ini");
    const std::string section = "Config" + config.readString("Init", "CurConfig", "1", 5);
    // The code 257 is 256 × 1 + 1, which is group 1, macro 1. Macros are counted from 0, so this
    // is Alpha's second macro, "Alpha-second".
    config.writeString(section, "K0", std::to_string(256 * 1 + 1)); // group 1, macro 1
    // The code 512 is 256 × 2 + 0, which is group 2, macro 0, so the label is "Beta-first".
    config.writeString(section, "K1", std::to_string(256 * 2 + 0)); // group 2, macro 0
    // The code 768 names group 3, which does not exist, so the label is empty.
    config.writeString(section, "K2", std::to_string(256 * 3 + 0)); // no third group
    // The file is saved before start(), because the window reads config.ini when it starts.
    ASSERT_TRUE(config.save(m_program.folder() / "config.ini").ok);
    addMouse();
    ASSERT_EQ(start(), StartupProblem::None);
    EXPECT_EQ(m_window->buttonLabel(0).toStdString(), "Alpha-second");
    EXPECT_EQ(m_window->buttonLabel(1).toStdString(), "Beta-first");
    EXPECT_EQ(m_window->buttonLabel(2).toStdString(), "");
    m_window->session().exitSequence();
}

TEST_F(CaliperWindowTest, TrayExitRunsTheExitSequence) {
    const auto mouse = addMouse();
    ASSERT_EQ(start(), StartupProblem::None);
    m_window->show();
    m_window->trayIcon()->choose(caliper::kCommandExit);
    // This lets the exit chosen from the tray run before the checks.
    QCoreApplication::processEvents();
    EXPECT_EQ(m_endStatus, 0);
    EXPECT_EQ(mouse->exitCount(), 1);
    EXPECT_FALSE(m_window->trayIcon()->isShown());
}

TEST_F(CaliperWindowTest, RemovalEndsTheProgram) {
    addMouse();
    ASSERT_EQ(start(), StartupProblem::None);
    // The returned monitor is kept alive so the watch lasts until the test ends. Each hotplug
    // event is posted to the window as a DeviceChange message carrying arrival or removal and the
    // device path.
    const auto monitor = m_bus.watch([this](const hid::HotplugEvent& event) {
        ui::MessageBus::post(m_window.get(),
                             ui::WindowMessage{ui::msg::DeviceChange,
                                               event.kind == hid::HotplugKind::Arrival
                                                   ? ui::msg::DeviceArrival
                                                   : ui::msg::DeviceRemoval,
                                               0, event.path});
    });
    m_bus.unplug(0);
    // The removal arrives as a posted message, so the test waits, with events running, for the end
    // handler to fire.
    ASSERT_TRUE(QTest::qWaitFor([this] { return m_endStatus >= 0; }, 5000))
        << "waited 5 s for the window to end on the mouse's removal";
    EXPECT_EQ(m_endStatus, 0);
}

} // namespace

// The QApplication is created before the tests, because the window is a widget.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
