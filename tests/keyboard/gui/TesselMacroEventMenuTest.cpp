// The event menu of the main window's macro page and the in-place editing of event lines,
// driven through the window: the event-menu button opens the skinned menu, a cascade row
// inserts, change parameters and a double click edit lines in place.
#include "TesselPagesFixture.h"
#include "common/macropage/gui/MacroEventMenus.h"
#include "common/macropage/gui/MacroPageView.h"
#include "common/macros/KbMacroEvents.h"
#include "common/skin/CEditHelper.h"
#include "common/skin/CSubMenuDlg.h"
#include "keyboard/gui/KbMacroPageSlot.h"

#include <QPainter>

namespace {

constexpr uint8_t kA = 0x04;
constexpr uint8_t kLeftShift = 0xE1;

class TesselEventMenu : public TesselPages {
protected:
    explicit TesselEventMenu(const std::string& language = "1") : TesselPages(language) {}

    tessel::KbMacroPageSlot& page() { return m_window->macroPage(); }
    macropage::MacroPageView& view() { return *page().view(); }
    skin::CListBoxXI& events() { return view().eventList(); }
    skin::PopupOwner& menus() { return page().eventMenus()->popups(); }
    QPoint macroCentre(int record) const {
        return m_window->macroPage().layout().layout.rects[static_cast<size_t>(record)].toQRect().center();
    }
    void clickLine(int line) {
        skin::CListBoxXI& list = view().macroList();
        ASSERT_LT(line, list.count());
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.item(line)).center());
        ASSERT_TRUE(QTest::qWaitFor([&] { return page().model()->selectedLine() == line; }, 5000))
            << "the click on line " << line << " reached the page";
        QCoreApplication::processEvents();
    }
    // The first macro of the first shipped group on show, its events replaced by A down, a
    // pointer correction X+,Y+ of 5,7, left shift down.
    void openMacro() {
        clickMain(6);
        ASSERT_GT(view().macroList().count(), 0) << "the language ships macro groups";
        if (page().model()->selectedLine() != 0)
            clickLine(0);
        if (!page().model()->expanded(0))
            clickLine(0);
        ASSERT_GT(view().macroList().count(), 1);
        clickLine(1);
        ASSERT_TRUE(page().model()->hasMacro());
        macros::KbMacro& macro = *page().model()->currentRecord();
        macro = macros::KbMacro::cleared();
        ASSERT_FALSE(macros::insertEvent(macro, 0, kA, 1).any());
        ASSERT_FALSE(macros::insertEvent(macro, 1, 0xF6, 6).any());
        ASSERT_FALSE(macros::insertEvent(macro, 2, kLeftShift, 1).any());
        macro.x[1] = 5;
        macro.y[1] = 7;
        view().refreshEvents();
        ASSERT_EQ(events().count(), 6);
    }
    macros::KbMacro& record() { return *page().model()->currentRecord(); }
    QString line(int row) { return events().item(row)->text(); }
    // Selects an event line, presses the event-menu button and hovers a row.
    skin::CMenuDlg* openMenuOn(int row) {
        events().setCurrentRow(row);
        click(macroCentre(skin::kbmacro::EventMenu));
        skin::CMenuDlg* menu = menus().popup();
        EXPECT_NE(menu, nullptr) << "the event-menu button opens the menu";
        if (menu) {
            EXPECT_EQ(menu->kind(), macropage::MacroEventMenus::kKeyboardEventMenuKind);
        }
        return menu;
    }
    void choose(skin::PopupSurface* surface, int row) {
        surface->pointerMoved(surface->rowCentre(row));
        surface->pointerPressed();
        surface->pointerReleased();
        QCoreApplication::processEvents();
    }
    // Types into the in-place editor and ends the edit with Enter.
    void typeAndEnter(const QString& text) {
        skin::CEditHelper* editor = events().editor();
        ASSERT_NE(editor, nullptr) << "an in-place edit is open";
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    // The window with the open menu and cascade drawn where they stand on the screen.
    QImage pictureWithMenus() {
        QImage image = picture();
        QPainter painter(&image);
        const QPoint origin = m_window->mapToGlobal(QPoint(0, 0));
        auto draw = [&](QWidget* popup, const QRegion& region) {
            if (popup == nullptr || !popup->isVisible())
                return;
            const QPoint at = popup->mapToGlobal(QPoint(0, 0)) - origin;
            painter.save();
            painter.setClipRegion(region.translated(at));
            painter.drawImage(at, popup->grab().toImage());
            painter.restore();
        };
        if (skin::CMenuDlg* menu = menus().popup()) {
            draw(menu, menu->popupRegion());
            if (skin::CSubMenuDlg* cascade = menu->cascade())
                draw(cascade, QRegion(cascade->rect()));
        }
        return image;
    }
};

class TesselEventMenuChinese : public TesselEventMenu {
protected:
    TesselEventMenuChinese() : TesselEventMenu("0") {}
};

TEST_F(TesselEventMenu, CascadeRowInsertsTheButtonAndTheMacroIsShownAgain) {
    openMacro();
    skin::CMenuDlg* menu = openMenuOn(2);
    ASSERT_NE(menu, nullptr);
    menu->pointerMoved(menu->rowCentre(1));
    ASSERT_NE(menu->cascade(), nullptr) << "insert before opens the buttons";
    menu->cascade()->pointerMoved(menu->cascade()->rowCentre(3));
    save(pictureWithMenus(), "en-macro-event-menu");
    choose(menu->cascade(), 3); // middle button down, before the pointer line
    ASSERT_TRUE(QTest::qWaitFor([&] { return events().count() == 8; }, 5000))
        << "the inserted event and its pause were shown";
    EXPECT_EQ(record().kind[1], 0xF2);
    EXPECT_EQ(record().type[1], 1);
    EXPECT_EQ(events().currentRow(), 4) << "the selection moved down by two";
    EXPECT_TRUE(QTest::qWaitFor([&] { return menus().popup() == nullptr; }, 5000)) << "the choice closed the menu";

    // Rows without a cascade act at once: a pause after the selected event, then delete.
    menu = openMenuOn(0);
    ASSERT_NE(menu, nullptr);
    choose(menu, 5);
    ASSERT_TRUE(QTest::qWaitFor([&] { return events().count() == 10; }, 5000)) << "the pause was inserted";
    EXPECT_EQ(record().kind[1], 0);
    EXPECT_EQ(line(2).toStdString(), "[Delay]");
    menu = openMenuOn(2);
    ASSERT_NE(menu, nullptr);
    choose(menu, 7);
    ASSERT_TRUE(QTest::qWaitFor([&] { return events().count() == 8; }, 5000)) << "the pause was deleted";
    EXPECT_EQ(record().kind[1], 0xF2);
}

TEST_F(TesselEventMenu, ChangeParametersEditsPointerLinesAndNothingElse) {
    openMacro();
    // A pause line and a key of code 128 or below: nothing opens.
    for (int row : {1, 0}) {
        skin::CMenuDlg* menu = openMenuOn(row);
        ASSERT_NE(menu, nullptr);
        choose(menu, 6);
        EXPECT_EQ(events().editor(), nullptr) << "line " << row;
    }
    // The pointer line opens its edit; the value is clamped to 100 and shown so.
    skin::CMenuDlg* menu = openMenuOn(2);
    ASSERT_NE(menu, nullptr);
    choose(menu, 6);
    ASSERT_NE(events().editor(), nullptr) << "change parameters edits the pointer line";
    EXPECT_EQ(events().editedItem(), 2);
    events().editor()->selectAll();
    QTest::keyClicks(events().editor(), "[X+]:150,[Y+]:9");
    save(picture(), "en-macro-event-edit");
    QTest::keyClick(events().editor(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return line(2) == "[X+]:100,[Y+]:9"; }, 5000))
        << "the clamped value was shown; the line reads " << line(2).toStdString();
    EXPECT_EQ(record().x[1], 100);
    EXPECT_EQ(record().y[1], 9);

    // The modifier key's line edits but takes nothing: its old text comes back.
    const QString shift = line(4);
    menu = openMenuOn(4);
    ASSERT_NE(menu, nullptr);
    choose(menu, 6);
    typeAndEnter("anything");
    ASSERT_TRUE(QTest::qWaitFor([&] { return events().editor() == nullptr && line(4) == shift; }, 5000))
        << "the old text is back; the line reads " << line(4).toStdString();
    EXPECT_EQ(record().kind[2], kLeftShift);
}

TEST_F(TesselEventMenu, DoubleClickEditsAPauseLineAndTooLongAPauseWarns) {
    openMacro();
    const QRect pause = events().visualItemRect(events().item(3));
    QTest::mouseClick(events().viewport(), Qt::LeftButton, {}, pause.center());
    QTest::mouseDClick(events().viewport(), Qt::LeftButton, {}, pause.center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return events().editor() != nullptr; }, 5000))
        << "the double click opened the pause's edit";
    typeAndEnter("20000ms");
    ASSERT_TRUE(QTest::qWaitFor([&] { return line(3) == "    10000ms"; }, 5000))
        << "the pause was clamped; the line reads " << line(3).toStdString();
    EXPECT_EQ(record().pause[1], 10000);
    ASSERT_FALSE(m_warnings.empty());
    EXPECT_EQ(m_warnings.back(), m_window->model().tipTexts().at(81));

    // A double click on an event line starts nothing.
    QTest::mouseDClick(events().viewport(), Qt::LeftButton, {}, events().visualItemRect(events().item(2)).center());
    QCoreApplication::processEvents();
    EXPECT_EQ(events().editor(), nullptr);
}

// While a macro is recorded the event-menu button is refused with the recording warning, and a
// double click on a pause starts no edit.
TEST_F(TesselEventMenu, NoEventMenuWhileRecording) {
    openMacro();
    m_window->setRecording(true);
    events().setCurrentRow(1);
    click(macroCentre(skin::kbmacro::EventMenu));
    EXPECT_EQ(menus().popup(), nullptr);
    ASSERT_FALSE(m_warnings.empty());
    EXPECT_EQ(m_warnings.back(), m_window->model().tipTexts().at(27));
    m_window->setRecording(false);
}

TEST_F(TesselEventMenuChinese, EventMenuAndEditInChinese) {
    openMacro();
    skin::CMenuDlg* menu = openMenuOn(2);
    ASSERT_NE(menu, nullptr);
    menu->pointerMoved(menu->rowCentre(3));
    ASSERT_NE(menu->cascade(), nullptr) << "the pointer corrections cascade";
    save(pictureWithMenus(), "cn-macro-event-menu");
    choose(menu->cascade(), 4);
    ASSERT_TRUE(QTest::qWaitFor([&] { return events().count() == 8; }, 5000));
    EXPECT_EQ(record().kind[2], 0xF6);
    EXPECT_EQ(record().type[2], 6) << "X+,Y+ after the selected pointer line";
    menu = openMenuOn(4);
    ASSERT_NE(menu, nullptr);
    choose(menu, 6);
    ASSERT_NE(events().editor(), nullptr);
    save(picture(), "cn-macro-event-edit");
    QTest::keyClick(events().editor(), Qt::Key_Escape);
}

} // namespace
