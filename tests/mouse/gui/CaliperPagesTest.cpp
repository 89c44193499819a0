// The mouse window's pages against the simulated mouse: page switching, the advanced and
// lighting pages, the function menus and the shared controls. Saves a picture of every page
// in English and Chinese into the build folder (test-data/caliper-pages-shots/) for a person to
// look at.
#include "CaliperProgramFolder.h"

#include "common/skin/CMenuDlg.h"
#include "common/skin/CMacSelMenuDlg.h"
#include "common/skin/CSubMenuDlg.h"
#include "common/keys/TextTables.h"
#include "common/skin/WarningDlg.h"
#include "mouse/app/AdvancedRules.h"
#include "mouse/gui/AdvancedPage.h"
#include "mouse/gui/ButtonsPage.h"
#include "mouse/gui/CCaliperDlg.h"
#include "mouse/gui/CDialogGetKey.h"
#include "mouse/gui/LightingPage.h"
#include "mouse/gui/MacroPageSlot.h"
#include "common/macropage/gui/MacroPageView.h"
#include "common/macros/MouseMacroEvents.h"
#include "platform/ini/IniFile.h"
#include "sim/SimBackend.h"
#include "sim/SimMouse.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>

namespace {

namespace fs = std::filesystem;
using caliper::CCaliperDlg;
using caliper::StartupProblem;
using Page = CCaliperDlg::Page;
using Kind = sim::LoggedReport::Kind;

// The window is built by start() rather than SetUp, so each test can pick the simulated model
// first. m_answer sets the answer given to warnings, and m_endStatus records what the window
// reports when it ends.
class CaliperPagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!m_program.laidOut())
            GTEST_SKIP() << "program folder not laid out";
        // m_answer is read at the time of each warning, so a test can switch between accepting (1)
        // and cancelling (2) from one click to the next.
        skin::WarningDlg::setAnswerer([this](const QString& message) {
            m_messages.push_back(message.toStdString());
            return m_answer;
        });
    }
    void TearDown() override {
        skin::WarningDlg::setAnswerer({});
        // m_window is null when a test skipped before start(), and then no exit sequence runs.
        if (m_window)
            m_window->session().exitSequence();
    }

    // Each call adds a new SimMouse of the chosen model to m_bus. A test that starts twice must
    // therefore replace the bus first, so that only one mouse is on it.
    void start(int model = 0) {
        sim::SimMouse::Options options;
        options.model = model;
        m_mouse = std::make_shared<sim::SimMouse>(options);
        m_bus->addDevice(m_mouse);
        mouse::SessionSetup setup;
        setup.programDir = m_program.folder();
        setup.backend = m_bus.get();
        m_window = std::make_unique<CCaliperDlg>(setup);
        // The status stays -1 until the window calls its end handler, so -1 means it never did.
        m_window->setEndHandler([this](int status) { m_endStatus = status; });
        m_window->setTrayAvailability([] { return true; });
        ASSERT_EQ(m_window->initialise(), StartupProblem::None);
        m_window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get())) << "waited for the window to show";
    }
    // Centre of shared control number index in the main layout, in window coordinates. Examples
    // are 9 to 12 for the tabs, 3 for apply, 18 for Chinese and 19 for English.
    QPoint shared(int index) const { return m_window->mainLayout().layout.rects[static_cast<size_t>(index)].toQRect().center(); }
    void click(QPoint point) {
        QTest::mouseMove(m_window.get(), point);
        QTest::mousePress(m_window.get(), Qt::LeftButton, {}, point);
        QTest::mouseRelease(m_window.get(), Qt::LeftButton, {}, point);
    }
    // The press and the release are separate, so tests can check state between them, such as tabs
    // switching on the press or a slider dragging.
    void press(QPoint point) {
        QTest::mouseMove(m_window.get(), point);
        QTest::mousePress(m_window.get(), Qt::LeftButton, {}, point);
    }
    void release(QPoint point) { QTest::mouseRelease(m_window.get(), Qt::LeftButton, {}, point); }
    // A copy of the stored profile, read again at each call.
    mouse::MouseProfile profile() { return m_window->session().store().profile(); }
    // Counts the SetFeature reports in the bus log. Tests clear the log first so the count belongs
    // to one action.
    int setFeatures() const {
        int count = 0;
        for (const sim::LoggedReport& report : m_bus->log())
            count += report.kind == Kind::SetFeature ? 1 : 0;
        return count;
    }
    // A picture of the window as it is drawn now, for a person to look at.
    void shoot(const std::string& name, QWidget* widget = nullptr) {
        const fs::path folder = fs::path(TC_BINARY_DIR) / "test-data" / "caliper-pages-shots";
        fs::create_directories(folder);
        const std::string language = m_window->english() ? "en" : "zh";
        widget = widget ? widget : m_window.get();
        EXPECT_TRUE(widget->grab().save(QString::fromStdString((folder / (name + "-" + language + ".png")).string())));
    }

    CaliperProgramFolder m_program{"caliper-pages"};
    std::unique_ptr<sim::SimBackend> m_bus = std::make_unique<sim::SimBackend>();
    std::shared_ptr<sim::SimMouse> m_mouse;
    std::unique_ptr<CCaliperDlg> m_window;
    std::vector<std::string> m_messages;
    int m_answer = 1;
    int m_endStatus = -1;
};

// Tabs act on the press; a second press on the tab of the page shown changes nothing.
TEST_F(CaliperPagesTest, TabsSwitchPagesOnPress) {
    start();
    struct Step {
        int tab;
        Page page;
        int changes;
    };
    // Each step gives a tab, the page expected and the running count of page changes. A repeated
    // press on the tab of the page already shown leaves the count as it was (1 stays 1, 3 stays
    // 3).
    const Step steps[] = {{10, Page::Advanced, 1}, {10, Page::Advanced, 1}, {11, Page::Macro, 2},
                          {12, Page::Lighting, 3}, {12, Page::Lighting, 3}, {9, Page::Main, 4}};
    for (const Step& step : steps) {
        press(shared(step.tab));
        EXPECT_EQ(m_window->page(), step.page) << "tab " << step.tab << " changes on the press";
        release(shared(step.tab));
        EXPECT_EQ(m_window->page(), step.page) << "tab " << step.tab;
        EXPECT_EQ(m_window->pageChanges(), step.changes) << "tab " << step.tab;
    }
}

// Every page tests its own table; the shared controls answer on every page.
TEST_F(CaliperPagesTest, HoverFindsTheControlsOfThePageShown) {
    start();
    const QPoint sliderEnd = QPoint(600, 494); // advanced 24
    const QPoint modeOff = QPoint(160, 356);   // lighting 4
    QTest::mouseMove(m_window.get(), sliderEnd);
    // 255 is the hovered value when no main-page control lies under the pointer.
    EXPECT_EQ(m_window->hovered(), 255) << "nothing of the main page lies there";
    click(shared(10));
    QTest::mouseMove(m_window.get(), sliderEnd);
    // The same point now hits the advanced page's control 24, because hover looks only at the
    // table of the page shown.
    EXPECT_EQ(m_window->advancedPage().hovered(), 24);
    click(shared(12));
    QTest::mouseMove(m_window.get(), modeOff);
    EXPECT_EQ(m_window->lightingPage().hovered(), 4);
    QTest::mouseMove(m_window.get(), shared(3));
    // Shared control 3 (apply) is found over the lighting page too.
    EXPECT_EQ(m_window->hovered(), 3) << "apply on the lighting page";
    // From one button label to the next: the old and the new control are repainted.
    click(shared(9));
    const QRect first = m_window->buttonsPage().controlRect(25);
    const QRect second = m_window->buttonsPage().controlRect(26);
    QTest::mouseMove(m_window.get(), first.center());
    QTest::mouseMove(m_window.get(), second.center());
    // Moving from label 25 to label 26 repaints exactly the union of both rectangles.
    EXPECT_EQ(m_window->lastHoverRepaint(), QRegion(first).united(second));
}

TEST_F(CaliperPagesTest, AdvancedPageControls) {
    start();
    click(shared(10));
    caliper::AdvancedPage& page = m_window->advancedPage();
    // Control 31 adds 1 ms and 32 takes 1 ms away. Control 7 is the fire-time slider, whose ends
    // map to 8 and 300.
    const QRect plus = page.controlRect(31);
    const QRect minus = page.controlRect(32);
    const QRect fire = page.controlRect(7);
    m_window->session().store().update([](mouse::MouseProfile& p) { p.fireTime = 8; });
    click(minus.center());
    // The fire time stays within 8 to 300: -1 at 8 and +1 at 300 change nothing.
    EXPECT_EQ(profile().fireTime, 8u) << "-1 at 8 leaves 8";
    click(plus.center());
    EXPECT_EQ(profile().fireTime, 9u);
    EXPECT_EQ(page.valueText(8).toStdString(), "9 ms");
    m_window->session().store().update([](mouse::MouseProfile& p) { p.fireTime = 300; });
    click(plus.center());
    EXPECT_EQ(profile().fireTime, 300u) << "+1 at 300 leaves 300";
    click(QPoint(fire.left(), fire.center().y()));
    EXPECT_EQ(profile().fireTime, 8u) << "the far left of the slider gives 8";
    click(QPoint(fire.right(), fire.center().y()));
    EXPECT_EQ(profile().fireTime, 300u);
    const QRect pointer = page.controlRect(1);
    // The middle of the pointer-speed slider gives 6, and value text 2 shows it.
    click(QPoint(pointer.left() + pointer.width() / 2, pointer.center().y()));
    EXPECT_EQ(profile().pointerSpeed, 6);
    EXPECT_EQ(page.valueText(2).toStdString(), "6");
    // The three slider labels are the language's own texts.
    for (const auto& [index, entry] : std::vector<std::pair<int, int>>{{0, 20}, {3, 21}, {6, 22}})
        EXPECT_EQ(page.valueText(index).toStdString(), m_window->texts().text(keys::TextList::UniqueName, entry))
            << "label " << index;
    EXPECT_EQ(page.valueText(0).toStdString(), "Pointer speed");

    // Levels: only an enabled level becomes current; disabling the current one moves on.
    m_window->session().store().update([](mouse::MouseProfile& p) {
        // Levels 0, 2 and 3 are enabled and level 3 is current.
        p.dpiEnabled = {1, 0, 1, 1};
        p.dpiLevel = 3;
    });
    // Control 16 asks for level 2, which is disabled, so level 3 stays current.
    click(page.controlRect(16).center());
    EXPECT_EQ(profile().dpiLevel, 3) << "level 2 is disabled";
    // Control 13 disables the current level 3. Current then moves on to the next enabled level,
    // wrapping from 3 to 0.
    click(page.controlRect(13).center());
    EXPECT_EQ(profile().dpiLevel, 0) << "3 wraps to 0";
    EXPECT_EQ(profile().dpiEnabled[3], 0);
    EXPECT_EQ(m_bus->log().empty(), false);
    shoot("advanced");
}

// The DPI slider follows the pointer from the press to the release, in the model's steps.
TEST_F(CaliperPagesTest, DpiSliderDragsInTheModelsSteps) {
    struct Case {
        int model;
        int steps;
        const char* endLabel;
    };
    // For each model: the number of DPI steps the slider must pass through, and the label at the
    // end of the slider.
    for (const Case c : {Case{0, 12, "4800"}, Case{1, 17, "7200"}, Case{2, 5, "3200"}}) {
        SCOPED_TRACE("model " + std::to_string(c.model));
        // The old window is ended and the bus replaced, so the new start() puts one mouse of the
        // new model on a clean bus.
        if (m_window)
            m_window->session().exitSequence();
        m_window.reset();
        m_bus = std::make_unique<sim::SimBackend>();
        start(c.model);
        click(shared(10));
        caliper::AdvancedPage& page = m_window->advancedPage();
        EXPECT_EQ(page.valueText(24).toStdString(), c.endLabel);
        const QRect track = page.controlRect(29);
        const QRect slider = page.controlRect(30);
        const int level = profile().dpiLevel;
        // A press just inside the slider's left edge starts a drag at index 0.
        press(QPoint(slider.left() + 1, track.center().y()));
        EXPECT_TRUE(page.dragging());
        EXPECT_EQ(profile().dpiIndex[static_cast<size_t>(level)], 0);
        std::vector<int> seen;
        // The pointer runs 3 pixels at a time, 30 pixels below the track and 40 pixels past the
        // slider's end. The drag follows it there too. Each distinct index is kept once, so the
        // list must read 0 up to steps - 1 without gaps.
        for (int x = slider.left(); x <= slider.right() + 40; x += 3) {
            QTest::mouseMove(m_window.get(), QPoint(x, track.center().y() + 30)); // off the slider too
            const int index = profile().dpiIndex[static_cast<size_t>(level)];
            if (seen.empty() || seen.back() != index)
                seen.push_back(index);
        }
        ASSERT_EQ(static_cast<int>(seen.size()), c.steps) << "every step, in order";
        EXPECT_EQ(seen.back(), c.steps - 1);
        release(QPoint(slider.right() + 40, track.center().y() + 30));
        EXPECT_FALSE(page.dragging());
        QTest::mouseMove(m_window.get(), QPoint(slider.left() + 1, track.center().y()));
        // After the release, moving back to the left changes nothing.
        EXPECT_EQ(profile().dpiIndex[static_cast<size_t>(level)], c.steps - 1) << "no drag after the release";
        // A press on the track itself is a press on the slider too.
        press(track.center());
        EXPECT_TRUE(page.dragging());
        // The test expects the index under a track press to be dpiPositionAt's result less one.
        EXPECT_EQ(profile().dpiIndex[static_cast<size_t>(level)],
                  mouse::advanced::dpiPositionAt(track.center().x(), track.left(), track.width(), c.steps) - 1);
        release(track.center());
        if (c.model == 2)
            shoot("advanced-model2");
    }
}

TEST_F(CaliperPagesTest, LightingPreviewFollowsTheModeLastSent) {
    start();
    click(shared(12));
    caliper::LightingPage& page = m_window->lightingPage();
    EXPECT_TRUE(page.previewRunning());
    // 1200 is the preview interval while mode 0 is the mode last sent.
    EXPECT_EQ(page.previewInterval(), 1200) << "mode 0 was sent at start";
    // Level 0 is set now so that, once mode 2 is applied below, its steady look is "0".
    m_window->session().store().update([](mouse::MouseProfile& p) { p.dpiLevel = 0; });
    click(page.controlRect(3).center()); // mode 2, not applied
    EXPECT_EQ(profile().lightingMode, 2);
    // Mode 2 is chosen but not sent, and the preview keeps following the sent mode 0.
    EXPECT_EQ(m_window->session().commands().lightingModeSent(), 0);
    std::vector<std::string> looks;
    for (int i = 0; i < 4; ++i) {
        page.previewStep();
        looks.push_back(page.previewLook().toStdString());
    }
    EXPECT_EQ(looks, (std::vector<std::string>{"off", "1", "off", "2"})) << "still cycling as in mode 0";
    // The preview area shows the picture of the look: the indicator light at its middle.
    const fs::path skins = m_program.folder() / "skins";
    // The colour at the middle of the preview area must match the same pixel in the skin picture
    // for the look shown.
    const QPoint lamp = page.controlRect(caliper::LightingPage::kPreview).center();
    const std::map<std::string, const char*> pictures = {{"off", "color_normal_gray.jpg"},
                                                         {"0", "color_over_blue.jpg"},
                                                         {"1", "color_normal_pink.jpg"},
                                                         {"2", "color_over_red.jpg"},
                                                         {"3", "color_down_purple.jpg"}};
    std::set<std::string> seen;
    // Eight steps are enough here to pass through all five looks.
    for (int i = 0; i < 8; ++i) {
        page.previewStep();
        const std::string look = page.previewLook().toStdString();
        seen.insert(look);
        const QImage expected(QString::fromStdString((skins / pictures.at(look)).string()));
        const QImage shown = m_window->grab().toImage();
        EXPECT_EQ(shown.pixelColor(lamp), expected.pixelColor(lamp)) << "look " << look;
    }
    EXPECT_EQ(seen.size(), 5u) << "off and the four levels";
    shoot("lighting");
    click(shared(3)); // apply
    // Apply sends mode 2, and the preview then shows the current level without cycling.
    EXPECT_EQ(m_window->session().commands().lightingModeSent(), 2);
    page.previewStep();
    EXPECT_EQ(page.previewLook().toStdString(), "0") << "mode 2 shows the current level steadily";
    EXPECT_EQ(page.previewInterval(), 1200);
    // The window in the notification area stops the preview; it runs again when it is back.
    m_window->closeToTray();
    EXPECT_FALSE(page.previewRunning());
    m_window->showAndRestore();
    EXPECT_TRUE(page.previewRunning());
    // Leaving the page stops the preview: no wake-ups while it is hidden.
    click(shared(9));
    EXPECT_FALSE(page.previewRunning());
    const int wakeUps = page.wakeUps();
    // A zero wait runs pending timers. The wake-up count must not change while the page is hidden.
    QTest::qWait(0);
    EXPECT_EQ(page.wakeUps(), wakeUps);
}

// The primary-button question comes before the menu, for the only primary button only; a
// choice is stored and shown at once.
TEST_F(CaliperPagesTest, FunctionMenuAsksFirstAndStoresTheChoice) {
    start();
    caliper::ButtonsPage& page = m_window->buttonsPage();
    // Button 1 holds code 1 and button 2 holds code 2. Code 1 appears only on button 1, so only
    // button 1 asks the primary-button question.
    m_window->session().store().update([](mouse::MouseProfile& p) { p.buttonCodes[0] = 1; p.buttonCodes[1] = 2; });
    const QRect second = page.controlRect(26);
    click(second.center());
    EXPECT_TRUE(m_messages.empty()) << "button 2 is not the primary button";
    ASSERT_NE(page.menu(), nullptr);
    const QPoint origin = m_window->geometry().topLeft();
    // The menu opens 3 pixels right of the label's left edge and just below its bottom, in screen
    // coordinates.
    EXPECT_EQ(page.menu()->geometry().topLeft(), QPoint(second.left() + origin.x() + 3, second.bottom() + 1 + origin.y()));
    // Menu row 4 stores code 4, and the label shows "Back" at once.
    page.menu()->pointerMoved(page.menu()->rowCentre(4));
    page.menu()->pointerPressed();
    page.menu()->pointerReleased();
    EXPECT_EQ(profile().buttonCodes[1], 4);
    EXPECT_EQ(m_window->buttonLabel(1).toStdString(), "Back");
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.menu() == nullptr; }, 2000)) << "the menu closes after a choice";

    // Answer 2 cancels the question.
    m_answer = 2; // cancel the question
    click(page.controlRect(25).center());
    EXPECT_EQ(m_messages.size(), 1u) << "button 1 holds the only primary button";
    EXPECT_EQ(page.menu(), nullptr) << "a cancelled question opens no menu";
    m_answer = 1;
    click(page.controlRect(25).center());
    EXPECT_EQ(m_messages.size(), 2u);
    ASSERT_NE(page.menu(), nullptr);
    shoot("function-menu", page.menu());
    // A second press on the same label does nothing while its menu is open.
    click(page.controlRect(25).center());
    EXPECT_EQ(m_messages.size(), 2u);
    // A press elsewhere closes the menu.
    click(QPoint(400, 520));
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.menu() == nullptr; }, 2000)) << "a press elsewhere closes the menu";
}

// The media-key cascade of the function menu stores its code too.
TEST_F(CaliperPagesTest, FunctionMenuCascade) {
    start();
    caliper::ButtonsPage& page = m_window->buttonsPage();
    click(page.controlRect(27).center());
    ASSERT_NE(page.menu(), nullptr);
    // Menu row 8 opens the media-key cascade, and cascade row 4 stores code 24.
    page.menu()->pointerMoved(page.menu()->rowCentre(8));
    skin::CSubMenuDlg* cascade = page.menu()->cascade();
    ASSERT_NE(cascade, nullptr) << "row 8 opens the media keys";
    cascade->pointerMoved(cascade->rowCentre(4));
    cascade->pointerPressed();
    cascade->pointerReleased();
    EXPECT_EQ(profile().buttonCodes[2], 24);
}

// The macro entry opens the groups, a group its macros; the chosen macro's code counts the
// group from 1 and the label shows the macro's name at once.
TEST_F(CaliperPagesTest, FunctionMenuMacroLevel) {
    start();
    caliper::ButtonsPage& page = m_window->buttonsPage();
    const auto& library = m_window->session().macroLibrary();
    ASSERT_GE(library.groupCount(), 2) << "the program comes with macro groups";
    ASSERT_GE(library.macroNames(1).size(), 2u);
    click(page.controlRect(27).center());
    ASSERT_NE(page.menu(), nullptr);
    // Menu row 9 opens the groups. Group row 2 is the group the library lists at index 1, and
    // macro row 2 is that group's second macro.
    page.menu()->pointerMoved(page.menu()->rowCentre(9));
    skin::CSubMenuDlg* groups = page.menu()->cascade();
    ASSERT_NE(groups, nullptr) << "row 9 opens the macro groups";
    groups->pointerMoved(groups->rowCentre(2));
    skin::CMacSelMenuDlg* macros = groups->macroList();
    ASSERT_NE(macros, nullptr) << "a group opens its macros";
    macros->pointerMoved(macros->rowCentre(2));
    macros->pointerPressed();
    macros->pointerReleased();
    // The code holds the group, counted from 1, in its high byte: group index 1 gives 2 * 256, and
    // the macro adds 1, for 513.
    EXPECT_EQ(profile().buttonCodes[2], 256 * 2 + 1);
    // The label is the macro's name cut to its first 16 characters.
    EXPECT_EQ(m_window->buttonLabel(2).toStdString(), QString::fromStdString(library.macroNames(1)[1]).left(16).toStdString());
}

TEST_F(CaliperPagesTest, SharedControls) {
    start();
    const fs::path exported = m_program.folder() / "exported.ini";
    QString chosen;
    // The chooser hands back whatever chosen holds at the time of the click. An empty string acts
    // as a cancelled dialog.
    m_window->setFileChooser([&](bool) { return chosen; });
    // Export, then change and import the exported file again: the profile comes back and is sent.
    chosen = QString::fromStdString(exported.string());
    // Shared control 16 exports and 15 imports.
    click(shared(16));
    ASSERT_TRUE(fs::exists(exported));
    const mouse::MouseProfile before = profile();
    m_window->session().store().update([](mouse::MouseProfile& p) { p.fireTime = 123; });
    m_bus->clearLog();
    click(shared(15));
    // The import brings back the exported fire time over the 123 set in between, and sends the
    // profile at once.
    EXPECT_EQ(profile().fireTime, before.fireTime);
    EXPECT_GT(setFeatures(), 0) << "an import is sent at once";
    EXPECT_TRUE(m_messages.empty());
    // A file that is not a settings file is refused, and the user is told.
    const fs::path stranger = m_program.folder() / "stranger.ini";
    // The file has only an [Other] section, so the import refuses it without sending anything.
    std::ofstream(stranger) << "[Other]\nkey=1\n";
    chosen = QString::fromStdString(stranger.string());
    m_bus->clearLog();
    click(shared(15));
    EXPECT_EQ(m_messages.size(), 1u) << "the refusal is shown";
    EXPECT_EQ(setFeatures(), 0);
    // Export into a folder that does not exist: refused and shown.
    chosen = QString::fromStdString((m_program.folder() / "missing" / "x.ini").string());
    click(shared(16));
    EXPECT_EQ(m_messages.size(), 2u);
    // Cancelled dialogs do nothing.
    chosen.clear();
    click(shared(15));
    click(shared(16));
    EXPECT_EQ(m_messages.size(), 2u);
    // Factory reset sends the factory values.
    m_bus->clearLog();
    click(shared(17));
    // Control 17 resets to factory values, where the fire time is 50, and sends them.
    EXPECT_EQ(profile().fireTime, 50u);
    EXPECT_GT(setFeatures(), 0);
    // The web page opens through the desktop's URL handler with our address.
    std::vector<QUrl> opened;
    // The opener records the URL and reports success. Control 20 opens the web page.
    m_window->setUrlOpener([&](const QUrl& url) { return opened.push_back(url), true; });
    click(shared(20));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].scheme().toStdString(), "https");
    // An opener that fails makes the window show a third message.
    m_window->setUrlOpener([](const QUrl&) { return false; });
    click(shared(20));
    EXPECT_EQ(m_messages.size(), 3u) << "a web page that cannot be opened is reported";
    // Discard returns to the settings last sent and ends in Close.
    m_window->session().store().update([](mouse::MouseProfile& p) { p.fireTime = 77; });
    // Discard (control 2) goes back to the settings last sent, which are the factory 50 rather
    // than 77. It hides the window without calling the end handler, so the status stays -1.
    click(shared(2));
    EXPECT_EQ(profile().fireTime, 50u);
    EXPECT_FALSE(m_window->isVisible());
    EXPECT_EQ(m_endStatus, -1);
}

// 18 switches to Chinese, 19 back to English: VER_SEL, title, texts and labels follow.
TEST_F(CaliperPagesTest, LanguageSwitch) {
    start();
    const fs::path config = m_program.folder() / "config.ini";
    // Page values follow the tab order, so 9 plus the page's number is its tab.
    const std::vector<std::pair<Page, const char*>> pages = {
        {Page::Main, "buttons"}, {Page::Advanced, "advanced"}, {Page::Macro, "macros"}, {Page::Lighting, "lighting"}};
    for (const auto& [page, name] : pages) {
        click(shared(9 + static_cast<int>(page)));
        shoot(name);
    }
    click(shared(9));
    const std::string english = m_window->buttonLabel(0).toStdString();
    click(shared(18));
    EXPECT_FALSE(m_window->english());
    // The language is kept in config.ini under Init/VER_SEL: "0" after switching to Chinese, "1"
    // after switching back to English.
    EXPECT_EQ(ini::readString(config, "Init", "VER_SEL", "", 5), "0");
    EXPECT_EQ(m_window->windowTitle().toStdString(), "Caliper 游戏鼠标");
    EXPECT_NE(m_window->buttonLabel(0).toStdString(), english);
    EXPECT_TRUE(m_messages.empty());
    for (const auto& [page, name] : pages) {
        click(shared(9 + static_cast<int>(page)));
        shoot(name);
    }
    click(shared(9));
    click(m_window->buttonsPage().controlRect(26).center());
    ASSERT_NE(m_window->buttonsPage().menu(), nullptr);
    // Hovering row 10 before the picture shows a highlighted row in the shot of the Chinese menu.
    m_window->buttonsPage().menu()->pointerMoved(m_window->buttonsPage().menu()->rowCentre(10));
    shoot("function-menu", m_window->buttonsPage().menu());
    // The capture dialog is opened on key 0x04 only to take its picture in Chinese, then closed.
    QPointer<caliper::CDialogGetKey> capture = m_window->openKeyCapture(0x04);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(capture.data()));
    shoot("key-capture", capture.data());
    capture->close();
    click(shared(19));
    EXPECT_TRUE(m_window->english());
    EXPECT_EQ(ini::readString(config, "Init", "VER_SEL", "", 5), "1");
    // Back in English, the first button's label reads as it did before the switch.
    EXPECT_EQ(m_window->buttonLabel(0).toStdString(), english);
}

// While a macro is recorded, presses are refused with the recording-busy message, except on
// the record control, minimise and hide.
TEST_F(CaliperPagesTest, PressesWhileRecording) {
    start();
    click(shared(11));
    caliper::MacroPageSlot& macroPage = m_window->macroPage();
    macroPage.setRecording(true);
    const std::string busy = m_window->texts().text(keys::TextList::TipName, 26);
    ASSERT_FALSE(busy.empty());
    // The tab press is refused with the busy text and the page stays on Macro.
    click(shared(9));
    EXPECT_EQ(m_window->page(), Page::Macro) << "the tab is refused";
    ASSERT_EQ(m_messages, std::vector<std::string>{busy});
    m_bus->clearLog();
    click(shared(3));
    EXPECT_EQ(setFeatures(), 0) << "apply is refused";
    EXPECT_EQ(m_messages.size(), 2u);
    // The record control and minimise take the press without a message. The window is then
    // restored, because minimise hid it.
    click(macroPage.controlRect(caliper::MacroPageSlot::kRecordControl).center());
    click(shared(13)); // minimise
    EXPECT_EQ(m_messages.size(), 2u) << "record and minimise take the press";
    m_window->showAndRestore();
    macroPage.setRecording(false);
    click(shared(9));
    EXPECT_EQ(m_window->page(), Page::Main);
    EXPECT_EQ(m_messages.size(), 2u);
}

// The key capture dialog takes every key, Escape, Enter and F10 included, without closing;
// confirm hands the key to the macro page, cancel leaves it.
TEST_F(CaliperPagesTest, KeyCaptureDialog) {
    start();
    click(shared(11));
    caliper::MacroPageSlot& macroPage = m_window->macroPage();
    struct Key {
        const char* name;
        Qt::Key qtKey;
        uint32_t keysym, keycode;
        uint8_t usage;
    };
    // Each key gives its Qt key, the native keysym and scan code of the event, and the key usage
    // the dialog must report. Escape, Enter and F10 are included because they must not close the
    // dialog.
    const Key keys[] = {{"Escape", Qt::Key_Escape, 0xff1b, 9, 0x29},
                        {"Enter", Qt::Key_Return, 0xff0d, 36, 0x28},
                        {"F10", Qt::Key_F10, 0xffc7, 76, 0x43},
                        {"B", Qt::Key_B, 0x62, 56, 0x05}};
    QPointer<caliper::CDialogGetKey> dialog = m_window->openKeyCapture(0x04);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.data())) << "waited for the dialog to show";
    // The dialog is 600 × 360 and opens on key 0x04, which it names "A".
    EXPECT_EQ(dialog->size(), QSize(600, 360));
    EXPECT_EQ(dialog->keyName().toStdString(), "A");
    shoot("key-capture", dialog.data());
    for (const Key& key : keys) {
        QKeyEvent press(QEvent::KeyPress, key.qtKey, Qt::NoModifier, key.keycode, key.keysym, 0);
        QCoreApplication::sendEvent(dialog.data(), &press);
        QKeyEvent up(QEvent::KeyRelease, key.qtKey, Qt::NoModifier, key.keycode, key.keysym, 0);
        QCoreApplication::sendEvent(dialog.data(), &up);
        ASSERT_FALSE(dialog.isNull()) << key.name << " does not end the dialog";
        EXPECT_TRUE(dialog->isVisible()) << key.name;
        // After each press and release, the dialog still shows the key just taken.
        EXPECT_EQ(dialog->key(), key.usage) << key.name;
    }
    // The confirm and cancel buttons in dialog coordinates.
    const QRect confirm = QRect(170, 270, 120, 40);
    const QRect cancel = QRect(310, 270, 120, 40);
    QTest::mouseClick(dialog.data(), Qt::LeftButton, {}, cancel.center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.isNull(); }, 2000)) << "cancel closes the dialog";
    // -1 means the macro page received no key.
    EXPECT_EQ(macroPage.lastCapturedKey(), -1) << "cancel leaves the event's key";

    dialog = m_window->openKeyCapture(0x04);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.data()));
    // Only a press is sent before confirming, and that is enough for F10 to be taken.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F10, Qt::NoModifier, 76, 0xffc7, 0);
    QCoreApplication::sendEvent(dialog.data(), &press);
    QTest::mouseClick(dialog.data(), Qt::LeftButton, {}, confirm.center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.isNull(); }, 2000)) << "confirm closes the dialog";
    EXPECT_EQ(macroPage.lastCapturedKey(), 0x43) << "confirm hands F10 to the macro page";
}


// The macro page: the shared page's lists and repeat field on the page's rectangles, the two
// mode toggles, and the repeat count taken from the field when the page is left. Shot in both
// languages.
TEST_F(CaliperPagesTest, MacroPageShowsGroupsMacrosAndTakesTheFieldOnLeaving) {
    start();
    caliper::MacroPageSlot& page = m_window->macroPage();
    macropage::MacroPageView& view = *page.view();
    EXPECT_FALSE(view.macroList().isVisible());
    // 0 means stay in the current language for the first pass. 18 switches to Chinese for the
    // second.
    for (const int languageButton : {0, 18}) {
        if (languageButton)
            click(shared(languageButton));
        click(shared(11));
        ASSERT_TRUE(view.macroList().isVisible());
        ASSERT_GT(view.macroList().count(), 0) << "the language ships macro groups";
        auto clickLine = [&](int line) {
            const QRect rect = view.macroList().visualItemRect(view.macroList().item(line));
            QTest::mouseClick(view.macroList().viewport(), Qt::LeftButton, {}, rect.center());
            ASSERT_TRUE(QTest::qWaitFor([&] { return page.model()->selectedLine() == line; }, 5000))
                << "the click on line " << line << " reached the page";
            QCoreApplication::processEvents();
        };
        if (page.model()->selectedLine() != 0)
            clickLine(0);
        clickLine(0);
        ASSERT_GT(view.macroList().count(), 1) << "the first group holds macros";
        clickLine(1);
        ASSERT_TRUE(page.model()->hasMacro());
        // The event list shows as many lines as listLineCount gives for the macro's stored record.
        EXPECT_EQ(view.eventList().count(), macros::listLineCount(page.model()->library().record(0)));
        EXPECT_GT(view.eventList().count(), 0) << "a shipped macro is a usable example";
        QTest::mouseMove(m_window.get(), QPoint(5, 300));
        shoot("macro-page");

        const int oldMode = page.model()->mode();
        // Mode 1 (count) enables the repeat field and mode 2 (held) disables it. The count mode is
        // chosen again before typing.
        if (oldMode != 1)
            click(page.controlRect(caliper::MacroPageSlot::kCountModeControl).center());
        EXPECT_EQ(page.model()->mode(), 1);
        EXPECT_TRUE(view.repeatField().isEnabled());
        click(page.controlRect(caliper::MacroPageSlot::kHeldModeControl).center());
        EXPECT_EQ(page.model()->mode(), 2);
        EXPECT_FALSE(view.repeatField().isEnabled());
        click(page.controlRect(caliper::MacroPageSlot::kCountModeControl).center());
        view.repeatField().setFocus();
        view.repeatField().selectAll();
        QTest::keyClicks(&view.repeatField(), "70000");
        // The field holds at most 65535, so typing 70000 leaves 65535.
        EXPECT_EQ(view.repeatField().text(), "65535");

        // Leaving the page saves the macro. A separate reader then loads the file from disk to
        // show that the field and the mode were written.
        click(shared(9));
        EXPECT_FALSE(view.macroList().isVisible());
        const keys::MacVkAndText keyTable(keys::CallerKind::Mouse, 1);
        macros::MouseMacroLibrary reader(m_window->session().macroFolder(), {}, keyTable);
        reader.loadGroupList();
        reader.loadGroup(0);
        EXPECT_EQ(reader.record(0).repeatCount, 65535) << "leaving the page took the field";
        EXPECT_EQ(reader.record(0).mode, 1);
    }
}

// Applying the profile saves the macro the page shows first, with the count typed into its
// field, so that the mouse's buttons get the macro as the user sees it.
TEST_F(CaliperPagesTest, ApplySavesTheMacroOnShowFirst) {
    start();
    caliper::MacroPageSlot& page = m_window->macroPage();
    macropage::MacroPageView& view = *page.view();
    click(shared(11));
    auto& model = *page.model();
    // Opens the first group and shows its first macro by driving the model directly, as the list
    // clicks would.
    if (model.selectedLine() != 0)
        model.click(0);
    if (!model.expanded(0))
        model.click(0);
    model.click(1);
    view.refresh();
    ASSERT_TRUE(model.hasMacro());
    if (model.mode() != 1)
        click(page.controlRect(caliper::MacroPageSlot::kCountModeControl).center());
    ASSERT_TRUE(view.repeatField().isEnabled());
    view.repeatField().setFocus();
    view.repeatField().selectAll();
    QTest::keyClicks(&view.repeatField(), "7");
    ASSERT_EQ(view.repeatField().text(), "7");

    const keys::MacVkAndText keyTable(keys::CallerKind::Mouse, 1);
    // Reads the first macro's count from the saved file with a new reader, so the value is the one
    // on disk, not in the page.
    const auto savedCount = [&] {
        macros::MouseMacroLibrary reader(m_window->session().macroFolder(), {}, keyTable);
        reader.loadGroupList();
        reader.loadGroup(0);
        return static_cast<int>(reader.record(0).repeatCount);
    };
    ASSERT_NE(savedCount(), 7) << "the field alone saves nothing";
    const int before = setFeatures();
    // Apply both sends the profile and writes the macro on show, with the count taken from its
    // field.
    click(shared(3)); // apply
    EXPECT_GT(setFeatures(), before) << "the profile was sent";
    EXPECT_EQ(savedCount(), 7) << "the macro on show was saved before the profile went out";
    EXPECT_EQ(page.model()->currentMacro(), 0) << "the macro stays on show";
}

// The group and macro menus in the interface language (the program's own table: the mouse's
// language files have no texts for them), the mouse buttons of event lines from the file.
TEST_F(CaliperPagesTest, MacroPageTextsFollowTheLanguage) {
    start();
    caliper::MacroPageSlot& page = m_window->macroPage();
    macropage::MacroPageView& view = *page.view();
    for (const int languageButton : {0, 18}) {
        if (languageButton)
            click(shared(languageButton));
        click(shared(11));
        const bool english = m_window->english();
        // The group menu is opened on group 0 at a fixed point of the window. Its seven entries
        // must carry the interface language's texts.
        view.openListMenu(macropage::ListMenu::Group, 0, m_window->mapToGlobal(QPoint(100, 200)));
        ASSERT_NE(view.listMenu(), nullptr);
        ASSERT_EQ(view.listMenu()->actions().size(), 7);
        EXPECT_EQ(view.listMenu()->actions().at(0)->text(), english ? "New group" : "新建组");
        EXPECT_EQ(view.listMenu()->actions().at(6)->text(), english ? "Export group..." : "导出组...");
        view.listMenu()->close();

        auto& model = *page.model();
        if (model.selectedLine() != 0)
            model.click(0);
        if (!model.expanded(0))
            model.click(0);
        model.click(1);
        macros::MouseMacro& record = model.library().record(0);
        // Each button is inserted at event 0 in turn, so the order ends up 0xF0, 0xF1, 0xF2.
        // Events sit on every other line, so rows 0, 2 and 4 show UniqueName texts 37, 38 and 39.
        for (const uint8_t button : {0xF2, 0xF1, 0xF0})
            macros::insertEvent(record, 0, button, 1);
        view.refresh();
        const keys::TextTables& texts = m_window->texts();
        for (int line = 0; line < 3; ++line)
            EXPECT_EQ(view.eventList().item(line * 2)->text().toStdString(),
                      texts.text(keys::TextList::UniqueName, 37 + line))
                << "button line " << line;
        for (int i = 0; i < 3; ++i) // the page saves its macro when left: it goes back as it was
            macros::deleteEvent(record, 0);
        click(shared(9));
    }
}

} // namespace

int main(int argc, char** argv) {
    // Any file dialog the window might open is Qt's own rather than the desktop's.
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
