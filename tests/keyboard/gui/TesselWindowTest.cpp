/*
 * Drives the main window CTesselDlg in-process against a simulated HID bus, where SimKeyboard
 * devices sit on a SimBackend reached through KbHidLink. StartupTest replaces the warning dialog
 * with an answerer that records each message. Each test adds a keyboard whose identity does or
 * does not match the program folder's config, then calls start(), which builds the window and runs
 * initialise(). It then checks the start-up result, the warnings, and the keyboard's release
 * count, apply count and memory. The last test loads every language's layout and checks that every
 * key caption fits its key.
 */
#include "ProgramFolderFixture.h"

#include "common/keys/FontFamily.h"
#include "common/keys/LanguageFolder.h"
#include "common/keys/TextTables.h"
#include "common/skin/SkinLayout.h"
#include "common/skin/SkinPaint.h"
#include "common/skin/WarningDlg.h"
#include "keyboard/device/KbHidLink.h"
#include "keyboard/gui/CTesselDlg.h"
#include "keyboard/gui/ProductInfo.h"
#include "sim/SimBackend.h"
#include "sim/SimKeyboard.h"

#include <QApplication>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <QDeadlineTimer>

namespace {

namespace fs = std::filesystem;
using tessel::StartupProblem;

// Reads the identity bytes from config/config.ini and cuts them at the first NUL, so a zero-padded
// field compares as a plain string. With no NUL, find gives npos and substr keeps the whole text.
std::string identityOf(const fs::path& folder) {
    const auto identity = kb::identityFromConfig(folder / "config/config.ini");
    std::string text(identity.begin(), identity.end());
    return text.substr(0, text.find('\0'));
}

// The expected text of a warning: the TipText entry from the English keyboard table in the source
// folder.
std::string englishTip(int entry) {
    return keys::TextTables::loadKeyboard(ProgramFolderFixture::sourceFolder() / "1/skins/1_INI_EN")
        .text(keys::TextList::TipText, entry);
}

// One start-up of the main window against a simulated bus, with the warnings collected
// instead of shown.
class StartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!m_program.laidOut())
            GTEST_SKIP() << "program folder not laid out";
        // The lambda captures this, so TearDown must clear it; otherwise a later warning would
        // call into a destroyed fixture. Returning 2 stands in for a person's choice.
        skin::WarningDlg::setAnswerer([this](const QString& message) {
            m_warnings.push_back(message.toStdString());
            return 2;
        });
    }
    void TearDown() override { skin::WarningDlg::setAnswerer({}); }

    // The memory snapshot is taken after the device is added but before any window exists, so
    // sentBeyondProbe measures only what start-up wrote. A second call overwrites the snapshot.
    std::shared_ptr<sim::SimKeyboard> addKeyboard(const std::string& identity) {
        sim::SimKeyboard::Options options;
        options.identity = identity;
        auto keyboard = std::make_shared<sim::SimKeyboard>(options);
        m_bus.addDevice(keyboard);
        m_memoryBefore = keyboard->memory();
        return keyboard;
    }
    // Each call builds a new window, destroying the previous one. The end handler stores the
    // status the window ends with.
    StartupProblem start() {
        m_window = std::make_unique<tessel::CTesselDlg>(m_link, m_program.folder());
        m_window->setEndHandler([this](int status) { m_endStatus = status; });
        return m_window->initialise();
    }
    // True when the keyboard got more than the identity probe: a release frame or any
    // change to its memory.
    bool sentBeyondProbe(const sim::SimKeyboard& keyboard) const {
        return keyboard.releaseCount() != 0 || keyboard.memory() != m_memoryBefore;
    }

    ProgramFolderFixture m_program{"tessel-window"};
    sim::SimBackend m_bus;
    kb::KbHidLink m_link{m_bus};
    // Declared after m_link, so the window is destroyed before the link and the bus it uses.
    std::unique_ptr<tessel::CTesselDlg> m_window;
    std::vector<std::string> m_warnings;
    // Stays -1 until the window reports an end, which lets a test tell "ignored" from "ended".
    int m_endStatus = -1;
    std::vector<uint8_t> m_memoryBefore;
};

TEST_F(StartupTest, BuildsTheKeysPageWithoutWritingTheKeyboard) {
    const auto keyboard = addKeyboard(identityOf(m_program.folder()));
    // A matching identity must start with no warnings, and must do no more than probe the
    // keyboard.
    ASSERT_EQ(start(), StartupProblem::None);
    EXPECT_TRUE(m_warnings.empty());
    EXPECT_FALSE(sentBeyondProbe(*keyboard));
    EXPECT_TRUE(m_link.identityProbed());
    EXPECT_EQ(m_window->windowTitle().toStdString(), tessel::kProductTitle);
    EXPECT_EQ(m_window->mainLayout().layout.size(), 190);
    EXPECT_EQ(m_window->profileBoxText(), QStringLiteral("Default"));
    EXPECT_EQ(m_window->size(), QSize(1100, 600));
    EXPECT_FALSE(m_window->outline().contains(QPoint(0, 0)));
    EXPECT_TRUE(m_window->outline().contains(QPoint(550, 300)));
    ASSERT_NE(m_window->trayIcon(), nullptr);
    EXPECT_EQ(m_window->trayIcon()->menu()->actions()[0]->text(), QStringLiteral("Show window"));
    EXPECT_EQ(m_window->trayIcon()->menu()->actions()[1]->text(), QStringLiteral("Start at login"));
    EXPECT_EQ(m_window->trayIcon()->menu()->actions()[2]->text(), QStringLiteral("About"));
    EXPECT_EQ(m_window->trayIcon()->menu()->actions()[3]->text(), QStringLiteral("Exit"));
    EXPECT_EQ(m_window->profileNames()[4], "Night");
}

TEST_F(StartupTest, HoverFollowsTheKeysAndEdgesMiss) {
    addKeyboard(identityOf(m_program.folder()));
    ASSERT_EQ(start(), StartupProblem::None);
    m_window->show();
    // Record 30 is the first key record, since keys start at record 30 as the captions test below
    // shows.
    const skin::SkinRect esc = m_window->mainLayout().layout.rects[30];
    QTest::mouseMove(m_window.get(), QPoint(esc.x + 1, esc.y + 1));
    EXPECT_EQ(m_window->mainIndex(), 30);
    // The hit test must treat right() as outside the key, so one step right of the last inside
    // pixel misses.
    QTest::mouseMove(m_window.get(), QPoint(esc.right(), esc.y + 1)); // right edge: outside
    EXPECT_NE(m_window->mainIndex(), 30);
}

TEST_F(StartupTest, NoKeyboardShowsTheMessageAndSendsNothing) {
    // With no device on the bus, nothing may be sent: the bus log must stay empty.
    ASSERT_EQ(start(), StartupProblem::NoKeyboard);
    ASSERT_EQ(m_warnings.size(), 1u);
    EXPECT_EQ(m_warnings[0], englishTip(tessel::kTipNoKeyboard) + tessel::kProductTitle);
    EXPECT_TRUE(m_bus.log().empty());
}

TEST_F(StartupTest, FailedIdentityProbeSendsOnlyTheProbe) {
    // An identity that differs from the config makes the probe fail.
    const auto keyboard = addKeyboard("someone else's keyboard");
    ASSERT_EQ(start(), StartupProblem::IdentityFailed);
    ASSERT_EQ(m_warnings.size(), 1u);
    // This message ends with a full stop, where the no-keyboard message ends with the product
    // title.
    EXPECT_EQ(m_warnings[0], englishTip(tessel::kTipIdentityFailed) + ".");
    EXPECT_FALSE(sentBeyondProbe(*keyboard)); // handles closed after the probe: no release
}

TEST_F(StartupTest, ProfileKeysOutOfRangeEndTheProgram) {
    struct Case {
        const char* key;
        const char* value;
        StartupProblem problem;
        int tip;
    };
    const Case cases[] = {
        {"CurConfig", "6", StartupProblem::BadCurrentProfile, tessel::kTipBadCurrentProfile},
        {"CurConfig", "0", StartupProblem::BadCurrentProfile, tessel::kTipBadCurrentProfile},
        {"ConfgCnt", "6", StartupProblem::BadProfileCount, tessel::kTipBadProfileCount},
    };
    // One keyboard serves every case, so releases are counted cumulatively: each failing start
    // must add exactly one release.
    const auto keyboard = addKeyboard(identityOf(m_program.folder()));
    int releases = 0;
    for (const Case& c : cases) {
        // Built under the same name as m_program, whose folder start() reads. setInit then writes
        // the out-of-range value.
        ProgramFolderFixture fresh("tessel-window");
        fresh.setInit(c.key, c.value);
        m_warnings.clear();
        EXPECT_EQ(start(), c.problem) << c.key << "=" << c.value;
        ASSERT_EQ(m_warnings.size(), 1u) << c.key;
        EXPECT_EQ(m_warnings[0], englishTip(c.tip)) << c.key;
        EXPECT_EQ(m_window->trayIcon(), nullptr) << c.key;
        EXPECT_EQ(keyboard->releaseCount(), ++releases) << c.key; // the keyboard is let go
        // Closing the link lets the next case's start probe the keyboard again from a closed
        // state.
        m_link.close();
    }
}

TEST_F(StartupTest, ApplyWritesTheProfileOnceEvenWhenClickedTwice) {
    const auto keyboard = addKeyboard(identityOf(m_program.folder()));
    ASSERT_EQ(start(), StartupProblem::None);
    m_window->show();
    // Record 2's centre is where the apply click lands.
    const QPoint apply = m_window->mainLayout().layout.rects[2].toQRect().center();
    // Taken after start-up, so any apply sent during the probe is not counted.
    const int appliesAfterProbe = keyboard->applyCount();
    QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, apply);
    QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, apply); // while the first run goes on
    // Both clicks have been handled; a second run, had one been started, would keep the
    // worker busy past the first run's apply command.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return keyboard->applyCount() > appliesAfterProbe && !m_window->synchronising(); }, 20000))
        << "waited 20 s for the synchronisation to send its apply command and end";
    // Exactly one more apply proves the second click started no second run.
    EXPECT_EQ(keyboard->applyCount(), appliesAfterProbe + 1);
    // The header names the settings base, as every synchronisation writes it.
    const auto memory = keyboard->memory();
    EXPECT_EQ(memory[0xD0], 0xE1);
    EXPECT_EQ(memory[0xD1], 0x1E);
    EXPECT_TRUE(m_warnings.empty());
}

TEST_F(StartupTest, ExitCommandReleasesTheKeyboardAndEnds) {
    const auto keyboard = addKeyboard(identityOf(m_program.folder()));
    ASSERT_EQ(start(), StartupProblem::None);
    // The command is only delivered by processEvents, so the check must follow it.
    ui::MessageBus::post(m_window.get(), ui::msg::Command, tessel::kCommandExit);
    QCoreApplication::processEvents();
    EXPECT_EQ(m_endStatus, 0);
    EXPECT_EQ(keyboard->releaseCount(), 1);
    EXPECT_FALSE(m_window->trayIcon()->isShown());
}

TEST_F(StartupTest, RemovalOfTheKeyboardEndsAndAnotherDeviceIsIgnored) {
    const auto keyboard = addKeyboard(identityOf(m_program.folder()));
    ASSERT_EQ(start(), StartupProblem::None);
    // A removal for a path other than the link's own device must be ignored: the status stays -1.
    ui::MessageBus::post(m_window.get(), {ui::msg::DeviceChange, ui::msg::DeviceRemoval, 0, "sim:other"});
    QCoreApplication::processEvents();
    EXPECT_EQ(m_endStatus, -1);
    ui::MessageBus::post(m_window.get(),
                         {ui::msg::DeviceChange, ui::msg::DeviceRemoval, 0, m_link.devicePath()});
    QCoreApplication::processEvents();
    EXPECT_EQ(m_endStatus, 0);
    EXPECT_EQ(keyboard->releaseCount(), 1);
}

TEST_F(StartupTest, ClosingHidesOnlyWhereTheTrayCanBringItBack) {
    addKeyboard(identityOf(m_program.folder()));
    ASSERT_EQ(start(), StartupProblem::None);
    m_window->show();
    m_window->close();
    // Under the offscreen platform there is no notification area: the window stays reachable.
    if (ui::TrayIcon::available())
        EXPECT_FALSE(m_window->isVisible());
    else
        EXPECT_TRUE(m_window->isVisible());
    // A left double-click on the tray icon must show the window again, not minimised.
    ui::MessageBus::post(m_window.get(), ui::msg::TrayNotify, tessel::kTrayIconId,
                         ui::msg::MouseLeftDoubleClick);
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_window->isVisible());
    EXPECT_FALSE(m_window->isMinimized());
}

// Every key caption of the shipped pictures, which is also the name of the key's factory
// function, must be readable on its key in the language's own font: drawn on one or two
// lines, smaller where needed, but never cut with an ellipsis.
TEST(KeyCaptions, EveryLanguageFitsItsKeysWithoutCutting) {
    const fs::path source = ProgramFolderFixture::sourceFolder();
    for (int language = 0; language < keys::kLanguageCount; ++language) {
        const fs::path folder = source / std::to_string(language) / "skins" /
                                keys::LanguageFolderName(language);
        // Fonts are rebuilt for each language, so each language's families are measured on their
        // own.
        ui::InterfaceFonts fonts = ui::InterfaceFonts::forPrimaryScreen();
        QStringList families;
        for (const std::string& family : keys::fontFamiliesFor(language))
            families << QString::fromStdString(family);
        fonts.setFamilies(families);
        const skin::KeyboardMainLayout main = skin::loadKeyboardMainLayout(folder, nullptr);
        int captions = 0;
        // Keys occupy records 30 to 153. Empty captions are skipped, so only real captions are
        // counted.
        for (int key = 0; key < 124; ++key) {
            const size_t record = static_cast<size_t>(30 + key);
            const QString caption = QString::fromStdString(main.layout.captions[record]);
            if (caption.isEmpty())
                continue;
            ++captions;
            const skin::FittedCaption fitted = skin::fitCaption(main.layout.rects[record], caption, fonts.main());
            EXPECT_FALSE(fitted.elided) << "language " << language << ", key " << key << " '"
                                        << caption.toStdString() << "' as '"
                                        << fitted.lines.join(QLatin1Char('|')).toStdString() << "'";
        }
        // A lower bound on captions, so a layout that loaded empty cannot pass the test by having
        // nothing to check.
        EXPECT_GE(captions, 104) << "language " << language;
    }
}

} // namespace

int main(int argc, char** argv) {
    // Set before the QApplication is constructed. Widgets need QApplication here, where the
    // process test needs only QCoreApplication.
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
