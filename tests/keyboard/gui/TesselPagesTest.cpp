// The main window's pages: switching, hit-testing per page, drawing of hover and state, the
// keys page controls and their popups, the profile and file menus, Close and the language
// switch.
#include "TesselPagesFixture.h"

#include "common/keys/FontFamily.h"
#include "common/keys/TextTables.h"
#include "common/skin/PopupOutcome.h"
#include "keyboard/gui/KbKeysPage.h"
#include "keyboard/gui/KbLightingPage.h"
#include "keyboard/gui/KbMacroPageSlot.h"
#include "keyboard/gui/KbProfileControls.h"
#include "keyboard/gui/ProductInfo.h"
#include "platform/ini/IniFile.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>

#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using Page = tessel::CTesselDlg::Page;
// The hit index returned where the pointer is on no button.
constexpr int kNone = skin::kNoButton;

// Reads the whole file as bytes; a file that cannot be opened gives an empty string.
std::string fileText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Loads the English tables from the source folder on each call, whatever the window's language is,
// so the window's texts can be compared with them.
std::string englishText(keys::TextList list, int entry) {
    return keys::TextTables::loadKeyboard(ProgramFolderFixture::sourceFolder() / "1/skins/1_INI_EN")
        .text(list, entry);
}

// The first centre of a lighting record where the keys page has no record: a place that is a
// button only of the lighting page.
QPoint lightingOnlyPoint(const tessel::CTesselDlg& window) {
    // Walks the lighting records in order and returns the first non-empty one whose centre hits no
    // main record up to the keys page's last hit record. It returns a null point when there is
    // none, which the drag test asserts against.
    const auto& lighting = window.lightingPage().layout().layout;
    for (int record = 0; record < skin::KeyboardLightingLayout::kHitRecords; ++record) {
        const QPoint centre = lighting.rects[static_cast<size_t>(record)].toQRect().center();
        if (!lighting.rects[static_cast<size_t>(record)].isEmpty() &&
            skin::SkinHitTest(centre, window.mainLayout().layout.rects, tessel::KbKeysPage::kLastHitRecord) == kNone)
            return centre;
    }
    return {};
}

// Each step presses and then releases a page button, and the page is checked after both. The steps
// move between every pair of pages, and only a page's first visit is saved as a picture.
TEST_F(TesselPages, PageButtonsSwitchOnPressAndEachPageHasItsPictures) {
    struct Step {
        int button;
        Page page;
        const char* shot;
    };
    const Step steps[] = {{7, Page::Lighting, "lighting"}, {6, Page::Macros, "macros"},
                          {7, Page::Lighting, nullptr},    {5, Page::Keys, "keys"},
                          {6, Page::Macros, nullptr},      {5, Page::Keys, nullptr}};
    for (const Step& step : steps) {
        move(mainCentre(step.button));
        QTest::mousePress(m_window.get(), Qt::LeftButton, {}, mainCentre(step.button));
        EXPECT_EQ(m_window->page(), step.page) << "button " << step.button << " acts on the press";
        QTest::mouseRelease(m_window.get(), Qt::LeftButton, {}, mainCentre(step.button));
        EXPECT_EQ(m_window->page(), step.page) << "button " << step.button;
        if (step.shot) {
            move(QPoint(2, 300)); // nothing under the pointer
            save(picture(), std::string("en-") + step.shot);
        }
    }
    // Every page needs all three pictures: normal, over and down.
    for (const tessel::KbPage* page : {static_cast<tessel::KbPage*>(&m_window->keysPage()),
                                       static_cast<tessel::KbPage*>(&m_window->lightingPage()),
                                       static_cast<tessel::KbPage*>(&m_window->macroPage())}) {
        EXPECT_FALSE(page->pictures().normal.isNull());
        EXPECT_FALSE(page->pictures().over.isNull());
        EXPECT_FALSE(page->pictures().down.isNull());
    }
    EXPECT_FALSE(m_window->lightingPage().disabledPicture().isNull());
    // The pages look different where the keys page has its keys.
    const QPoint esc = keyCentre(0);
    // The pixel at the Esc key's centre must differ between the keys and lighting pages' normal
    // pictures.
    EXPECT_NE(m_window->keysPage().pictures().normal.pixel(esc), m_window->lightingPage().pictures().normal.pixel(esc));
}

// The main column is the main-layout record hit on that page. A lighting value of -1 means that
// case does not check the lighting index. Key records count only on the keys page: keyCentre(0) is
// 30 there and kNone elsewhere. Record 21 also counts only there, while records 2 and 9 count on
// every page.
TEST_F(TesselPages, HitIndicesFollowThePage) {
    const QPoint swatch = m_window->lightingPage().layout().layout.rects[0].toQRect().center();
    const QPoint macroButton = m_window->macroPage().layout().layout.rects[1].toQRect().center();
    struct Case {
        Page page;
        QPoint point;
        int main;
        int lighting;
        const char* what;
    };
    const Case cases[] = {
        {Page::Keys, keyCentre(0), 30, -1, "a key on the keys page"},
        {Page::Lighting, keyCentre(0), kNone, -1, "the same place on the lighting page"},
        {Page::Macros, keyCentre(0), kNone, -1, "and on the macro page"},
        {Page::Lighting, swatch, kNone, 0, "a colour swatch"},
        {Page::Keys, mainCentre(21), 21, -1, "the Fn-key button"},
        {Page::Lighting, mainCentre(21), kNone, -1, "the Fn-key button's place elsewhere"},
        {Page::Lighting, mainCentre(2), 2, -1, "Apply on every page"},
        {Page::Macros, mainCentre(9), 9, -1, "FILE on every page"},
    };
    for (const Case& c : cases) {
        m_window->showPage(c.page);
        move(c.point);
        EXPECT_EQ(m_window->hits().main, c.main) << c.what;
        if (c.lighting >= 0) {
            EXPECT_EQ(m_window->hits().lighting, c.lighting) << c.what;
        }
    }
    m_window->showPage(Page::Keys);
    move(macroButton);
    EXPECT_EQ(m_window->hits().macro, 1) << "the macro layout is tested on every page";
}

// The window may move only where hits().none() holds. Each case presses, sends a move 40,30 away
// with the left button held, releases, closes any popup the press opened, compares the window
// position, and moves the window back for the next case.
TEST_F(TesselPages, DragStartsOnlyWhereNoPageHasAButton) {
    const QPoint lightingOnly = lightingOnlyPoint(*m_window);
    ASSERT_FALSE(lightingOnly.isNull()) << "the lighting page has a button where the keys page has none";
    struct Case {
        QPoint point;
        bool drags;
        const char* what;
    };
    const Case cases[] = {{QPoint(20, 300), true, "the frame beside the keys"},
                          {lightingOnly, false, "a lighting button's place on the keys page"},
                          {mainCentre(23), false, "a lock switch"}};
    for (const Case& c : cases) {
        move(c.point);
        EXPECT_EQ(m_window->hits().none(), c.drags) << c.what;
        const QPoint before = m_window->pos();
        QTest::mousePress(m_window.get(), Qt::LeftButton, {}, c.point);
        // The move is built by hand so that the window gets Qt::LeftButton in buttons() along with
        // local and global positions.
        QMouseEvent drag(QEvent::MouseMove, QPointF(c.point + QPoint(40, 30)),
                         QPointF(m_window->mapToGlobal(c.point + QPoint(40, 30))), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(m_window.get(), &drag);
        QTest::mouseRelease(m_window.get(), Qt::LeftButton, {}, c.point + QPoint(40, 30));
        m_window->popups().closePopup();
        EXPECT_EQ(m_window->pos() != before, c.drags) << c.what;
        m_window->move(before);
    }
}

// Samples one pixel 30 px right of Apply's centre three times: with the pointer on the frame, with
// it hovering, and while pressed. The release happens off the button; all three colours must
// differ pairwise.
TEST_F(TesselPages, ButtonUnderThePointerIsDrawnOverAndDown) {
    const QPoint apply = mainCentre(2);
    const QPoint inside = apply + QPoint(30, 0); // beside the caption
    move(QPoint(20, 300));
    const QRgb normal = picture().pixel(inside);
    move(apply);
    const QRgb over = picture().pixel(inside);
    QTest::mousePress(m_window.get(), Qt::LeftButton, {}, apply);
    const QRgb down = picture().pixel(inside);
    QTest::mouseRelease(m_window.get(), Qt::LeftButton, {}, QPoint(20, 300));
    EXPECT_NE(normal, over);
    EXPECT_NE(over, down);
    EXPECT_NE(normal, down);
}

// Runs in key-map mode 1 and then mode 0. Hovering a key opens a 110x110 popup of kind 16, with
// its left edge 50 px left of the key's centre and its top 111 px above the key's top. For
// example, a key at x=200, width 40, y=100 gives a popup at (170, -11) from the window's origin.
TEST_F(TesselPages, KeyPopupNamesTheFunctionInBothKeyMapModes) {
    auto& model = m_window->model();
    const QPoint origin = m_window->mapToGlobal(QPoint(0, 0));
    for (int mode : {1, 0}) {
        model.settings().keysMode = mode;
        // Starting on the frame makes the move onto the key a fresh entry.
        move(QPoint(20, 300));
        const int key = 17; // "1"
        move(keyCentre(key));
        ASSERT_NE(popup(), nullptr) << "mode " << mode << " popup key " << m_window->keysPage().popupKey() << " main " << m_window->hits().main;
        EXPECT_EQ(popup()->kind(), 16);
        const skin::SkinRect rect = m_window->mainLayout().layout.rects[30 + key];
        EXPECT_EQ(popup()->geometry(),
                  QRect(origin.x() + rect.x + rect.width / 2 - 50, origin.y() + rect.y - 111, 110, 110));
        // The popup text is the function name of the code the displayed key map holds for the key.
        EXPECT_EQ(m_window->menuData().keyInfo, model.functionName(model.keys().displayedMap()[key]));
        EXPECT_EQ(m_window->keysPage().popupKey(), key);
        // Leaving the keys forgets the key, so that coming back opens the popup again.
        move(QPoint(20, 300));
        EXPECT_EQ(m_window->keysPage().popupKey(), kNone);
        m_window->popups().closePopup();
        move(keyCentre(key));
        EXPECT_NE(popup(), nullptr) << "back on the same key, mode " << mode;
        // The next click closes it.
        QTest::mousePress(m_window.get(), Qt::LeftButton, {}, QPoint(20, 300));
        QTest::mouseRelease(m_window.get(), Qt::LeftButton, {}, QPoint(20, 300));
        EXPECT_EQ(popup(), nullptr) << "mode " << mode;
    }
    // The scroll controls name their value.
    move(keyCentre(124));
    // keyInfo must name the current first scroll value.
    EXPECT_EQ(m_window->menuData().keyInfo, model.names().scrollName(model.settings().scroll[0]));
    save(picture(), "en-key-popup");
}

// A click on key 124 opens a popup of kind 17, 85x360. It sits directly below the control and is
// aligned with its left edge.
TEST_F(TesselPages, ScrollMenuOpensBelowTheControlAndSetsTheValue) {
    auto& model = m_window->model();
    const QPoint origin = m_window->mapToGlobal(QPoint(0, 0));
    const skin::SkinRect rect = m_window->mainLayout().layout.rects[30 + 124];
    clickMain(30 + 124);
    ASSERT_NE(popup(), nullptr);
    EXPECT_EQ(popup()->kind(), 17);
    EXPECT_EQ(popup()->geometry(), QRect(origin.x() + rect.x, origin.y() + rect.y + rect.height, 85, 360));
    save(picture(), "en-scroll-menu");
    chooseRow(5); // entry 4: value 7
    EXPECT_EQ(model.settings().scroll[0], 7);
    // The chosen value marks key 124 as changed.
    EXPECT_TRUE(model.keys().changedFlags()[124]);
    // Key-map mode 0: the keys take no clicks.
    model.settings().keysMode = 0;
    clickMain(30 + 124);
    // Passes whether no popup is open or one of another kind is.
    EXPECT_TRUE(popup() == nullptr || popup()->kind() != 17);
}

// Button 21 opens a popup of kind 1 as wide as the button, and row 3 selects Fn key 3. Button 22
// opens a popup of kind 2, and row 14 stores the code for fnSelList entry 14 in the third
// Fn-function setting.
TEST_F(TesselPages, FnMenusLocksAndIndicatorChangeTheModelAndItsDrawing) {
    auto& model = m_window->model();
    clickMain(21);
    ASSERT_NE(popup(), nullptr);
    EXPECT_EQ(popup()->kind(), 1);
    EXPECT_EQ(popup()->width(), m_window->mainLayout().layout.rects[21].width);
    chooseRow(3);
    EXPECT_EQ(model.keys().selectedFnKey(), 3);
    clickMain(22);
    ASSERT_NE(popup(), nullptr);
    EXPECT_EQ(popup()->kind(), 2);
    chooseRow(14); // FnSel entry 14
    const auto list = model.fnSelList();
    EXPECT_EQ(model.settings().fnFunctions[2], model.names().fnCodeFromName(list[14]));
    // The Fn-function menu needs the program's own key map.
    model.settings().keysMode = 0;
    clickMain(22);
    EXPECT_EQ(popup(), nullptr);
    model.settings().keysMode = 1;

    // Each lock pairs a button with a getter for its setting. A click must turn a zero setting
    // into 1 and any other value into 0, and it must change the pixel 12 px below the button's
    // centre.
    struct Lock {
        int button;
        std::function<int()> value;
    };
    const Lock locks[] = {{23, [&] { return model.settings().altF4Lock; }},
                          {24, [&] { return model.settings().winKeyLock; }},
                          {25, [&] { return model.settings().allKeysLock; }}};
    for (const Lock& lock : locks) {
        const QPoint inside = mainCentre(lock.button) + QPoint(0, 12);
        move(QPoint(20, 300));
        const int before = lock.value();
        const QRgb drawnBefore = picture().pixel(inside);
        clickMain(lock.button);
        move(QPoint(20, 300));
        EXPECT_EQ(lock.value(), before ? 0 : 1) << "button " << lock.button;
        EXPECT_NE(picture().pixel(inside), drawnBefore) << "button " << lock.button << " shows its state";
    }
    // Button 27 sets the mode indicator to 1, and button 26 sets it back to 0.
    clickMain(27);
    EXPECT_EQ(model.settings().modeIndicator, 1);
    clickMain(26);
    EXPECT_EQ(model.settings().modeIndicator, 0);
    move(QPoint(20, 300));
    save(picture(), "en-locks");
}

// Button 8 opens a popup of kind 0 whose top is at least 149 px above the profile box's top. Row 2
// makes profile 2 current, shows its name and writes CurConfig.
TEST_F(TesselPages, ProfileMenuSwitchesAndTheBoxRenamesOnEveryChange) {
    auto& store = m_window->model().store();
    clickMain(8);
    ASSERT_NE(popup(), nullptr);
    EXPECT_EQ(popup()->kind(), 0);
    const QRect box = m_window->profileBox()->geometry();
    EXPECT_LE(popup()->geometry().top(), m_window->mapToGlobal(box.topLeft()).y() - 5 * 30 + 1)
        << "the menu opens above the profile box";
    save(picture(), "en-profile-menu");
    chooseRow(2);
    EXPECT_EQ(store.currentProfile(), 2);
    EXPECT_EQ(m_window->profileBoxText(), QStringLiteral("Gaming"));
    EXPECT_EQ(ini::readString(m_program.folder() / "config/config.ini", "Init", "CurConfig", "", 8), "2");

    // Each keystroke in the box renames the profile and writes ConfigName2, so "Race" is stored at
    // once and Backspace gives "Rac".
    QLineEdit* edit = m_window->profileBox();
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("Race"));
    EXPECT_EQ(store.currentName(), "Race");
    EXPECT_EQ(ini::readString(m_program.folder() / "config/config.ini", "Init", "ConfigName2", "", 40), "Race");
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(store.currentName(), "Rac") << "every change renames";
    // A name another profile has changes nothing.
    edit->selectAll();
    // The last keystroke would make the name "Office", which another profile has, so the name
    // stays "Offic".
    QTest::keyClicks(edit, QStringLiteral("Office"));
    EXPECT_EQ(store.currentName(), "Offic");
}

// The file chooser is replaced: it records each dialog kind and returns `answer`, and an empty
// answer behaves as a cancelled dialog. command() opens the FILE popup, which has kind 9, and
// picks a row: 2 exports, 1 imports, 4 adds a profile, 5 deletes one.
TEST_F(TesselPages, FileMenuRunsEachCommandAndRefusesInTheWarningBox) {
    auto& store = m_window->model().store();
    auto& controls = m_window->profileControls();
    const fs::path folder = m_program.folder() / "exchange";
    fs::create_directories(folder);
    QString answer;
    std::vector<tessel::KbProfileControls::FileDialog> asked;
    controls.setFileChooser([&](tessel::KbProfileControls::FileDialog kind, const QString&, const QString&) {
        asked.push_back(kind);
        return answer;
    });
    const auto command = [&](int row) {
        clickMain(9);
        ASSERT_NE(popup(), nullptr);
        EXPECT_EQ(popup()->kind(), 9);
        chooseRow(row);
    };
    const fs::path config = m_program.folder() / "config/config.ini";

    // Export, then import the same file under another name.
    answer = QString::fromStdString((folder / "Game.ini").string());
    command(2);
    ASSERT_TRUE(fs::exists(folder / "Game.ini"));
    EXPECT_EQ(controls.lastFolder(), QString::fromStdString(folder.string())) << "the folder is remembered";
    // Importing Game.ini makes its profile current, with the file's name as the profile name.
    command(1);
    EXPECT_EQ(store.currentName(), "Game");
    EXPECT_EQ(m_window->profileBoxText(), QStringLiteral("Game"));

    // A file that is no profile is refused and nothing is written.
    {
        std::ofstream junk(folder / "junk.ini");
        junk << "[Other]\nx=1\n";
    }
    answer = QString::fromStdString((folder / "junk.ini").string());
    // The config file's text is kept to prove that the refused import and the cancelled dialog
    // write nothing.
    const std::string before = fileText(config);
    m_warnings.clear();
    command(1);
    ASSERT_EQ(m_warnings.size(), 1u);
    EXPECT_EQ(fileText(config), before);

    // A cancelled dialog changes nothing.
    answer.clear();
    m_warnings.clear();
    command(1);
    EXPECT_TRUE(m_warnings.empty());
    EXPECT_EQ(fileText(config), before);

    // Five profiles: a new one is refused; delete works, then new works again.
    command(4);
    // m_warnings is still empty after the cancel, so the refused new profile must add exactly one
    // warning.
    ASSERT_EQ(m_warnings.size(), 1u);
    EXPECT_EQ(m_warnings[0], englishText(keys::TextList::TipText, 28));
    command(5);
    EXPECT_EQ(store.profileCount(), 4);
    command(4);
    EXPECT_EQ(store.profileCount(), 5);
    // Only export and the three imports ask for a file; new and delete open no dialog.
    EXPECT_EQ(asked.size(), 4u);
    EXPECT_EQ(asked[0], tessel::KbProfileControls::FileDialog::Save);
}

// Import and export use Qt's own dialog (never the desktop's), for INI files, opening in the
// folder the window passes (the program folder, then the folder used last).
TEST(ProfileFileDialogs, QtsOwnDialogForIniFilesInTheGivenFolder) {
    using Kind = tessel::KbProfileControls::FileDialog;
    // Checks the dialog set-up for both Open and Save against an existing folder, the system temp
    // directory.
    const QString folder = QString::fromStdString(fs::temp_directory_path().string());
    for (const Kind kind : {Kind::Open, Kind::Save}) {
        QFileDialog dialog;
        tessel::KbProfileControls::configureFileDialog(dialog, kind, QStringLiteral("Profile"), folder);
        EXPECT_TRUE(dialog.testOption(QFileDialog::DontUseNativeDialog));
        EXPECT_TRUE(dialog.nameFilters().join(QLatin1Char(';')).contains(QStringLiteral("*.ini")));
        EXPECT_EQ(dialog.directory().absolutePath(), QDir(folder).absolutePath());
        EXPECT_EQ(dialog.defaultSuffix(), QStringLiteral("ini"));
        EXPECT_EQ(dialog.acceptMode(), kind == Kind::Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        EXPECT_EQ(dialog.fileMode(), kind == Kind::Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    }
}

// The macro names are read at start-up: a key holding a macro slot shows the macro's name in
// its popup before any dialog or Apply has loaded the macro groups.
TEST_F(TesselPages, MacroSlotKeysAreNamedFromStartUp) {
    // Puts macro slot 0 on key 17 and redraws the key map without loading any macro group.
    auto& model = m_window->model();
    const int key = 17;
    model.settings().macroSlots[0] = kb::MacroSlot{0, 0};
    model.settings().keyMap[key] = kb::macroSlotCode(0);
    model.keys().showKeyMap();
    const std::string name = model.functionName(kb::macroSlotCode(0));
    EXPECT_FALSE(name.empty()) << "the first macro of the first group has a name";
    move(keyCentre(key));
    EXPECT_EQ(m_window->menuData().keyInfo, name);
}

// Button 4 and button 1 each act on a fresh edit that gives key 17 code 5. After button 4 the edit
// stays. After button 1 the saved code returns, and the changed flag is set only if that code
// differs from the factory map.
TEST_F(TesselPages, CloseDropsUnsavedEditsAndHideKeepsThem) {
    auto& model = m_window->model();
    const int key = 17;
    const int saved = model.settings().keyMap[key];
    for (int button : {4, 1}) {
        m_window->showAndRestore();
        model.keys().assignCode(key, 5);
        ASSERT_TRUE(model.keys().changedFlags()[key]);
        clickMain(button);
        if (button == 4) {
            EXPECT_EQ(model.settings().keyMap[key], 5) << "hiding keeps the edit";
        } else {
            EXPECT_EQ(model.settings().keyMap[key], saved) << "Close reads the profile again";
            EXPECT_EQ(model.keys().changedFlags()[key], saved != model.keys().factoryMap()[key]);
            EXPECT_EQ(model.keys().displayedMap()[key], saved);
        }
    }
}

// While recording, a click on page button 7 is refused with one warning and the page stays Keys. A
// click on the empty frame is refused silently.
TEST_F(TesselPages, ClicksWhileRecordingAreRefused) {
    m_window->setRecording(true);
    clickMain(7);
    EXPECT_EQ(m_window->page(), Page::Keys);
    ASSERT_EQ(m_warnings.size(), 1u);
    EXPECT_EQ(m_warnings[0], englishText(keys::TextList::TipText, tessel::kTipWhileRecording));
    m_warnings.clear();
    click(QPoint(20, 300)); // nothing there: no refusal
    EXPECT_TRUE(m_warnings.empty());
    m_window->setRecording(false);
    clickMain(7);
    EXPECT_EQ(m_window->page(), Page::Lighting);
}

TEST_F(TesselPages, LanguageButtonsSwitchEverythingAndTheSynchronisationFollows) {
    auto& model = m_window->model();
    // Waits up to 20 s because the synchronisation runs while the test keeps handling events.
    clickMain(2); // Apply in English builds the worker for language 1
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_window->synchronising(); }, 20000))
        << "waited 20 s for the first synchronisation to end";
    EXPECT_EQ(m_window->syncMacroFolder(), model.macroFolder());
    const std::string englishFirstKey = model.keys().labels()[0];

    // Button 10 switches to language index 5. It writes VER_SEL, reloads the texts and the main
    // layout, and the next Apply moves the worker's macro folder to the language's folder.
    clickMain(10);
    EXPECT_EQ(model.languageIndex(), 5);
    EXPECT_EQ(ini::readString(m_program.folder() / "config/config.ini", "Init", "VER_SEL", "", 8), "5");
    EXPECT_NE(model.texts().text(keys::TextList::UniqueName, 83), englishText(keys::TextList::UniqueName, 83));
    EXPECT_EQ(m_window->mainLayout().layout.captions[5], "TECLAS") << "the main layout is read again";
    EXPECT_FALSE(m_window->lightingPage().pictures().normal.isNull());
    move(QPoint(20, 300));
    save(picture(), "es-keys");
    clickMain(2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_window->synchronising(); }, 20000))
        << "waited 20 s for the synchronisation after the switch to end";
    EXPECT_EQ(m_window->syncMacroFolder(), model.macroFolder()) << "the worker follows the language";
    EXPECT_NE(m_window->syncMacroFolder().string().find("5_INI_SP"), std::string::npos);

    // Button 11 switches back to language 1, and the first key label and the unique name 83 must
    // match English again.
    clickMain(11);
    EXPECT_EQ(model.languageIndex(), 1);
    EXPECT_EQ(model.keys().labels()[0], englishFirstKey);
    EXPECT_EQ(model.texts().text(keys::TextList::UniqueName, 83), englishText(keys::TextList::UniqueName, 83));
}

TEST_F(TesselPages, ApplyShowsItsProgressAndHowItEnded) {
    clickMain(2);
    // The status is set by the click itself, before any synchronisation step ends.
    EXPECT_FALSE(m_window->syncStatus().isEmpty()) << "the status shows at once";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_window->synchronising() &&
                                             m_window->syncStatus().contains(QStringLiteral("has the profile")); },
                                20000))
        << "waited 20 s for the synchronisation to end and say so";
    move(QPoint(20, 300));
    save(picture(), "en-applied");
}

// The about text must hold the program name, the build's TC_VERSION and the device path. The
// tray's About command shows it through the warning box, so it arrives as the only warning.
TEST_F(TesselPages, AboutNamesTheProgramVersionAndKeyboard) {
    const QString about = m_window->aboutText();
    EXPECT_TRUE(about.contains(QStringLiteral("tessel")));
    EXPECT_TRUE(about.contains(QStringLiteral(TC_VERSION)));
    EXPECT_TRUE(about.contains(QString::fromStdString(m_link.devicePath())));
    m_window->trayIcon()->choose(tessel::kCommandAbout);
    QCoreApplication::processEvents();
    ASSERT_EQ(m_warnings.size(), 1u);
    EXPECT_EQ(QString::fromStdString(m_warnings[0]), about);
}

// The same window in Chinese: every page and popup drawn with the language's font, and a
// switch to English and back that redraws everything, fonts included.
class TesselPagesChinese : public TesselPages {
protected:
    TesselPagesChinese() : TesselPages("0") {}
    // The ASSERT leaves only this helper on failure; the calling test goes on.
    void savePopup(const std::string& name) {
        ASSERT_NE(popup(), nullptr) << name;
        save(popup()->grab().toImage(), name);
    }
};

// Saves the keys page, the key popup on key 29 and the popups of buttons 21, 22, 8 and 9, then the
// lighting page with LED mode 3 and its record-35 menu, then the macro page. Switching to English
// and back must restore the caption, the font family and VER_SEL "0".
TEST_F(TesselPagesChinese, EveryPageDrawsInChineseAndTheLanguageSwitchesBackAndForth) {
    const std::string chineseKeysTab = m_window->mainLayout().layout.captions[5];
    const QString chineseFamily = QString::fromStdString(keys::fontFamiliesFor(0).front());
    EXPECT_EQ(m_window->fonts().main().families().value(0), chineseFamily);
    move(QPoint(20, 300));
    save(picture(), "cn-keys");
    move(keyCentre(29));
    savePopup("cn-key-popup");
    clickMain(21);
    savePopup("cn-fn-key-menu");
    clickMain(22);
    savePopup("cn-fn-function-menu");
    clickMain(8);
    savePopup("cn-profile-menu");
    clickMain(9);
    savePopup("cn-file-menu");
    m_window->popups().closePopup();
    clickMain(7);
    m_window->model().settings().ledMode = 3;
    move(QPoint(20, 300));
    save(picture(), "cn-lighting");
    click(m_window->lightingPage().layout().layout.rects[35].toQRect().center());
    savePopup("cn-mode-menu");
    m_window->popups().closePopup();
    clickMain(6);
    move(QPoint(20, 300));
    save(picture(), "cn-macros");

    m_window->switchLanguage(1);
    EXPECT_EQ(m_window->mainLayout().layout.captions[5], "KEYS");
    EXPECT_EQ(m_window->fonts().main().families().value(0),
              QString::fromStdString(keys::fontFamiliesFor(1).front()));
    clickMain(5);
    move(QPoint(20, 300));
    save(picture(), "cn-to-en-keys");
    m_window->switchLanguage(0);
    EXPECT_EQ(m_window->mainLayout().layout.captions[5], chineseKeysTab);
    EXPECT_EQ(m_window->fonts().main().families().value(0), chineseFamily);
    EXPECT_EQ(ini::readString(m_program.folder() / "config/config.ini", "Init", "VER_SEL", "", 8), "0");
    move(QPoint(20, 300));
    save(picture(), "en-to-cn-keys");
}

} // namespace

int main(int argc, char** argv) {
    // Set before the application object exists, so every dialog in the run is Qt's own.
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
