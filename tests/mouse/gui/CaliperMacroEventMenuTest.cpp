// The mouse window's macro page: the event menu with its cascades, modify value in place, and
// the menu of an event line, whose change-key entry goes through the key capture dialog.
// Pictures of the open menu and of an edit are saved in English and Chinese
// (test-data/caliper-pages-shots/).
#include "CaliperProgramFolder.h"

#include "common/keys/TextTables.h"
#include "common/macropage/gui/MacroEventMenus.h"
#include "common/macropage/gui/MacroPageView.h"
#include "common/macros/MouseMacroEvents.h"
#include "common/skin/CEditHelper.h"
#include "common/skin/CMenuDlg.h"
#include "common/skin/CSubMenuDlg.h"
#include "common/skin/PopupOwner.h"
#include "common/skin/WarningDlg.h"
#include "mouse/gui/CCaliperDlg.h"
#include "mouse/gui/CDialogGetKey.h"
#include "mouse/gui/MacroPageSlot.h"
#include "sim/SimBackend.h"
#include "sim/SimMouse.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using caliper::CCaliperDlg;

// Key codes written into the test macro and expected back from the capture dialog: a capture
// opened on an event holding kA starts on A, and capturing B gives kB.
constexpr uint8_t kA = 0x04;
constexpr uint8_t kB = 0x05;

// Each test gets its own program folder, a simulated bus with one mouse, and a shown caliper
// window. Warnings are answered by the fixture instead of a dialog.
class CaliperEventMenu : public ::testing::Test {
protected:
    // Warnings are routed to m_messages before the window is built, so messages raised while it
    // initialises are recorded too. The answer 1 accepts each question.
    void SetUp() override {
        if (!m_program.laidOut())
            GTEST_SKIP() << "program folder not laid out";
        skin::WarningDlg::setAnswerer([this](const QString& message) {
            m_messages.push_back(message.toStdString());
            return 1;
        });
        // The mouse must be on the bus before the window is built, because the setup hands the bus
        // to the window.
        m_bus->addDevice(std::make_shared<sim::SimMouse>(sim::SimMouse::Options{}));
        mouse::SessionSetup setup;
        setup.programDir = m_program.folder();
        setup.backend = m_bus.get();
        m_window = std::make_unique<CCaliperDlg>(setup);
        m_window->setTrayAvailability([] { return true; });
        // A startup problem stops the test here, since a fatal assertion in SetUp skips the body.
        ASSERT_EQ(m_window->initialise(), caliper::StartupProblem::None);
        m_window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get())) << "waited for the window to show";
    }
    // The answerer captures this fixture, so it is cleared before the fixture goes away. The exit
    // sequence runs only if SetUp got as far as building the window.
    void TearDown() override {
        skin::WarningDlg::setAnswerer({});
        if (m_window)
            m_window->session().exitSequence();
    }

    // Each accessor goes back through the window, so it follows the page's current view, model and
    // record.
    caliper::MacroPageSlot& page() { return m_window->macroPage(); }
    macropage::MacroPageView& view() { return *page().view(); }
    skin::CListBoxXI& events() { return view().eventList(); }
    skin::PopupOwner& menus() { return page().eventMenus()->popups(); }
    // A reference into the model's current macro: writing through it changes the macro the page
    // edits, but the list shows the change only after refreshEvents.
    macros::MouseMacro& record() { return *page().model()->currentRecord(); }
    QString line(int row) { return events().item(row)->text(); }
    // The pointer moves to the point before the press, as a real click would. Processing events
    // afterwards lets queued reactions happen before the caller checks.
    void click(QPoint point) {
        QTest::mouseMove(m_window.get(), point);
        QTest::mousePress(m_window.get(), Qt::LeftButton, {}, point);
        QTest::mouseRelease(m_window.get(), Qt::LeftButton, {}, point);
        QCoreApplication::processEvents();
    }
    // Clicks a line of the macro list (groups and macros) and waits until the page's model has
    // selected that line.
    void clickLine(int row) {
        skin::CListBoxXI& list = view().macroList();
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.item(row)).center());
        ASSERT_TRUE(QTest::qWaitFor([&] { return page().model()->selectedLine() == row; }, 5000))
            << "the click on line " << row << " reached the page";
        QCoreApplication::processEvents();
    }
    // The macro page in the language asked for, the first shipped macro on show with its
    // events replaced by A down, a move X+ of 10, A up.
    void openMacro(bool english) {
        // A language button is clicked only when needed: 19 gives English, 18 Chinese.
        if (m_window->english() != english)
            click(m_window->mainLayout().layout.rects[english ? 19 : 18].toQRect().center());
        ASSERT_EQ(m_window->english(), english);
        click(m_window->mainLayout().layout.rects[11].toQRect().center());
        ASSERT_GT(view().macroList().count(), 0) << "the language ships macro groups";
        if (page().model()->selectedLine() != 0)
            clickLine(0);
        if (!page().model()->expanded(0))
            clickLine(0);
        clickLine(1);
        ASSERT_TRUE(page().model()->hasMacro());
        macros::MouseMacro& macro = record();
        // insertEvent reports problems through a set of flags, and none may be raised. The three
        // events show as five lines, because a pause line stands between two events: row 0 is A
        // down, row 1 is the pause after it, row 2 is the move, row 3 is a pause and row 4 is A
        // up.
        macro = macros::MouseMacro::cleared();
        ASSERT_FALSE(macros::insertEvent(macro, 0, kA, 1).any());
        ASSERT_FALSE(macros::insertEvent(macro, 1, 10, macros::mousetype::MoveRight).any());
        ASSERT_FALSE(macros::insertEvent(macro, 2, kA, 2).any());
        // The record was changed behind the view's back, so the event list is rebuilt from it.
        view().refreshEvents();
        ASSERT_EQ(events().count(), 5);
    }
    // The current row is set first because the event-menu control acts on the selected event. Null
    // is returned, with a failed expectation, when no menu opened.
    skin::CMenuDlg* openMenuOn(int row) {
        events().setCurrentRow(row);
        click(page().controlRect(caliper::MacroPageSlot::kEventMenuControl).center());
        skin::CMenuDlg* menu = menus().popup();
        EXPECT_NE(menu, nullptr) << "the event-menu control opens the menu";
        return menu;
    }
    // Drives a skin popup through its own pointer calls rather than mouse events. A move, press
    // and release on a row chooses that row.
    void choose(skin::PopupSurface* surface, int row) {
        surface->pointerMoved(surface->rowCentre(row));
        surface->pointerPressed();
        surface->pointerReleased();
        QCoreApplication::processEvents();
    }
    // The menu of an event line, opened by a right click on it.
    QMenu* rightClick(int row) {
        const QRect rect = events().visualItemRect(events().item(row));
        // The click makes the hovered row the current one, and the test checks this below.
        QTest::mouseClick(events().viewport(), Qt::RightButton, {}, rect.center());
        // The offscreen platform makes no context menu event of the click: it is sent as the
        // desktop would send it.
        QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, rect.center(),
                                    events().viewport()->mapToGlobal(rect.center()));
        QCoreApplication::sendEvent(events().viewport(), &menuEvent);
        // Waits up to 5 s for the line menu to exist. It returns it, or null after a failed
        // expectation.
        EXPECT_TRUE(QTest::qWaitFor([&] { return page().eventMenus()->eventLineMenu() != nullptr; }, 5000))
            << "a right click on line " << row << " opened its menu";
        EXPECT_EQ(events().currentRow(), row) << "the right click selected the line";
        return page().eventMenus()->eventLineMenu();
    }
    // Saves to <build>/test-data/caliper-pages-shots/<name>-en.png or -zh.png, depending on the
    // window's language.
    void shoot(const QImage& image, const std::string& name) {
        const fs::path folder = fs::path(TC_BINARY_DIR) / "test-data" / "caliper-pages-shots";
        fs::create_directories(folder);
        const std::string language = m_window->english() ? "en" : "zh";
        EXPECT_TRUE(image.save(QString::fromStdString((folder / (name + "-" + language + ".png")).string())));
    }
    // The window with the open event menu and its cascade where they stand on the screen.
    QImage pictureWithMenus() {
        QImage image = m_window->grab().toImage();
        QPainter painter(&image);
        const QPoint origin = m_window->mapToGlobal(QPoint(0, 0));
        auto draw = [&](QWidget* popup, const QRegion& region) {
            const QPoint at = popup->mapToGlobal(QPoint(0, 0)) - origin;
            painter.save();
            painter.setClipRegion(region.translated(at));
            painter.drawImage(at, popup->grab().toImage());
            painter.restore();
        };
        if (skin::CMenuDlg* menu = menus().popup()) {
            draw(menu, menu->popupRegion());
            if (skin::CSubMenuDlg* cascade = menu->cascade())
                draw(cascade, cascade->mask().isEmpty() ? QRegion(cascade->rect()) : cascade->mask());
        }
        return image;
    }
    void typeAndEnter(const QString& text) {
        skin::CEditHelper* editor = events().editor();
        ASSERT_NE(editor, nullptr) << "an in-place edit is open";
        // The existing text is selected so that the typed text replaces it. Return commits the
        // edit.
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
    }

    CaliperProgramFolder m_program{"caliper-event-menu"};
    std::unique_ptr<sim::SimBackend> m_bus = std::make_unique<sim::SimBackend>();
    std::unique_ptr<CCaliperDlg> m_window;
    // Holds the text of each warning in order, for tests that check which messages were shown.
    std::vector<std::string> m_messages;
};

// Both languages: a button from the insert-before cascade, a movement always after the
// selected event, modify value in place with the distance limit.
TEST_F(CaliperEventMenu, InsertCascadesAndModifyValue) {
    // Each pass clears the messages, so the distance message is expected exactly once per
    // language.
    for (const bool english : {true, false}) {
        SCOPED_TRACE(english ? "English" : "Chinese");
        m_messages.clear();
        openMacro(english);
        // Row 2 is the movement line.
        skin::CMenuDlg* menu = openMenuOn(2);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->kind(), macropage::MacroEventMenus::kMouseEventMenuKind);
        // 100 pixels high for five rows, so each row is 20 pixels.
        EXPECT_EQ(menu->popupRegion().boundingRect().height(), 100) << "five rows show";
        // Hovering menu row 1 opens the insert-before cascade, and row 5 of that cascade is
        // chosen.
        menu->pointerMoved(menu->rowCentre(1));
        ASSERT_NE(menu->cascade(), nullptr) << "insert before opens the buttons";
        menu->cascade()->pointerMoved(menu->cascade()->rowCentre(5));
        shoot(pictureWithMenus(), "macro-event-menu");
        choose(menu->cascade(), 5); // right button down
        // The button goes in before the move, at event 1: A down, right down, move, A up. Four
        // events make seven lines, and the move moves from row 2 to row 4.
        ASSERT_TRUE(QTest::qWaitFor([&] { return events().count() == 7; }, 5000)) << "the button was inserted";
        EXPECT_EQ(record().code[1], 0xF1);
        EXPECT_EQ(record().type[1], 1);
        EXPECT_EQ(events().currentRow(), 4) << "the move stays selected";

        // On A down, hovering menu row 3 opens the X movements and cascade row 2 is X-.
        menu = openMenuOn(0);
        ASSERT_NE(menu, nullptr);
        menu->pointerMoved(menu->rowCentre(3));
        ASSERT_NE(menu->cascade(), nullptr) << "the X movements";
        choose(menu->cascade(), 2); // X-
        // The new move goes in after the selected A down, at event 1, and pushes the others back.
        // Five events make nine lines, and the new move is row 2.
        ASSERT_TRUE(QTest::qWaitFor([&] { return events().count() == 9; }, 5000)) << "the move was inserted";
        EXPECT_EQ(record().code[1], 10);
        EXPECT_EQ(record().type[1], macros::mousetype::MoveLeft) << "after the selected event";
        EXPECT_EQ(line(2).toStdString(), "[X-]10");

        // Modify value on the new movement: 300 is more than a move can hold.
        menu = openMenuOn(2);
        ASSERT_NE(menu, nullptr);
        // Menu row 5 is modify value.
        choose(menu, 5);
        ASSERT_NE(events().editor(), nullptr) << "modify value edits the movement line";
        events().editor()->selectAll();
        QTest::keyClicks(events().editor(), "[X-]300");
        shoot(m_window->grab().toImage(), "macro-event-edit");
        QTest::keyClick(events().editor(), Qt::Key_Return);
        // 300 is stored as 255, and the distance message is the only warning of this pass.
        ASSERT_TRUE(QTest::qWaitFor([&] { return line(2) == "[X-]255"; }, 5000))
            << "the distance was limited; the line reads " << line(2).toStdString();
        EXPECT_EQ(m_messages, std::vector<std::string>{macros::kMouseDistanceMessage});

        // Modify value on a key line opens nothing.
        menu = openMenuOn(0);
        ASSERT_NE(menu, nullptr);
        choose(menu, 5);
        // A key line gets no in-place edit from modify value.
        EXPECT_EQ(events().editor(), nullptr);
    }
}

// While a macro is recorded the event-menu control answers with the recording-busy message.
TEST_F(CaliperEventMenu, NoEventMenuWhileRecording) {
    openMacro(true);
    // The recording state is set directly, without any key grab. It is cleared again at the end so
    // the page is back to normal before TearDown.
    page().setRecording(true);
    events().setCurrentRow(0);
    click(page().controlRect(caliper::MacroPageSlot::kEventMenuControl).center());
    EXPECT_EQ(menus().popup(), nullptr);
    // TipName entry 26 is the recording-busy text that the page shows.
    EXPECT_EQ(m_messages, std::vector<std::string>{m_window->texts().text(keys::TextList::TipName, 26)});
    page().setRecording(false);
}

// The event line menu: change key through the capture dialog (its down and up both take the
// new key), change a pause in place, delete.
TEST_F(CaliperEventMenu, EventLineMenuChangesKeysAndPausesAndDeletes) {
    openMacro(true);
    // Row 4 is the A up line. Its menu has two entries: the first changes the key, the second
    // deletes.
    QMenu* lineMenu = rightClick(4);
    ASSERT_NE(lineMenu, nullptr);
    ASSERT_EQ(lineMenu->actions().size(), 2);
    // Triggering the entry and then closing the menu stands in for a user's choice.
    lineMenu->actions()[0]->trigger();
    lineMenu->close();
    QPointer<caliper::CDialogGetKey> first;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (first = m_window->findChild<caliper::CDialogGetKey*>()) != nullptr; }, 5000))
        << "change key on a key line opened the key capture";
    EXPECT_EQ(first->key(), kA) << "the capture starts on the event's key";

    // Change key on the down line while the first dialog is open: the new dialog replaces it.
    lineMenu = rightClick(0);
    ASSERT_NE(lineMenu, nullptr);
    lineMenu->actions()[0]->trigger();
    lineMenu->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return first.isNull(); }, 5000)) << "the first dialog gave way";
    QPointer<caliper::CDialogGetKey> dialog = m_window->findChild<caliper::CDialogGetKey*>();
    ASSERT_NE(dialog, nullptr) << "the second dialog is open";
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.data()));
    // The scan code and keysym are those the key table in the pages test pairs with B. The release
    // follows the press, as a real keystroke would.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, 56, 0x62, 0);
    QCoreApplication::sendEvent(dialog.data(), &press);
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_B, Qt::NoModifier, 56, 0x62, 0);
    QCoreApplication::sendEvent(dialog.data(), &up);
    // The confirm button's rectangle, in dialog coordinates, is the same one the pages test uses.
    QTest::mouseClick(dialog.data(), Qt::LeftButton, {}, QRect(170, 270, 120, 40).center());
    // Changing the down event (code[0]) also rewrites the up at event 2 that releases the same
    // key.
    ASSERT_TRUE(QTest::qWaitFor([&] { return record().code[0] == kB; }, 5000)) << "the key reached the event";
    EXPECT_EQ(record().code[2], kB) << "the up that releases the key follows";
    EXPECT_EQ(line(4).toStdString(), "B") << "the macro was shown again";

    // A pause line is edited in place.
    lineMenu = rightClick(1);
    ASSERT_NE(lineMenu, nullptr);
    lineMenu->actions()[0]->trigger();
    lineMenu->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return events().editor() != nullptr; }, 5000)) << "the pause's edit opened";
    typeAndEnter("250ms");
    // A pause line is shown with a leading space. The value lands in pause[0], the pause after
    // event 0.
    ASSERT_TRUE(QTest::qWaitFor([&] { return line(1) == " 250ms"; }, 5000)) << "the line reads " << line(1).toStdString();
    EXPECT_EQ(record().pause[0], 250);

    // Row 2 is the movement, and entry 1 deletes it. Two events are left on three lines, and A up
    // (type 2) becomes event 1.
    lineMenu = rightClick(2);
    ASSERT_NE(lineMenu, nullptr);
    lineMenu->actions()[1]->trigger();
    lineMenu->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return events().count() == 3; }, 5000)) << "the movement was deleted";
    EXPECT_EQ(record().type[1], 2);
    EXPECT_TRUE(m_messages.empty()) << m_messages.front();
}

} // namespace
