// The LED detail list of the macro page: shown for a selected LED event, its effect and colour
// menus, its duration edited in place, and nothing changed while the keyboard's lighting mode
// plays no LED programs of macros.
#include "TesselPagesFixture.h"

#include "common/macropage/gui/MacroPageView.h"
#include "common/macros/KbMacroEvents.h"
#include "common/skin/CEditHelper.h"
#include "keyboard/gui/KbMacroPageSlot.h"
#include "keyboard/gui/LedDetailView.h"

#include <QContextMenuEvent>
#include <QPainter>

namespace {

class TesselLedDetail : public TesselPages {
protected:
    explicit TesselLedDetail(const std::string& language = "1") : TesselPages(language) {}

    tessel::KbMacroPageSlot& page() { return m_window->macroPage(); }
    macropage::MacroPageView& view() { return *page().view(); }
    tessel::LedDetailView& led() { return *page().ledDetail(); }
    skin::CListBoxXI& ledList() { return led().list(); }
    std::string uniqueName(int entry) const { return m_window->model().uniqueNames().at(static_cast<size_t>(entry)); }
    std::string ledLine(int row) { return ledList().item(row)->text().toStdString(); }

    // The first shipped macro on show, with an LED event put in front of its events:
    // event-list line 0 is the LED event, 1 its pause, 2 the macro's first own event.
    // The shipped profile's lighting mode (1) plays no LED programs of macros; mode 0 does.
    void openMacroWithLedEvent() {
        m_window->model().settings().ledMode = 0;
        clickMain(6);
        auto& model = *page().model();
        if (model.selectedLine() != 0)
            model.click(0);
        if (!model.expanded(0))
            model.click(0);
        model.click(1);
        view().refresh();
        ASSERT_TRUE(model.hasMacro());
        ASSERT_GT(model.currentRecord()->eventCount, 0) << "the shipped macro has events";
        ASSERT_FALSE(macros::insertEvent(*model.currentRecord(), 0, macros::kind::LedA, 13).any());
        view().refreshEvents();
    }
    void selectEventLine(int line) {
        skin::CListBoxXI& list = view().eventList();
        ASSERT_LT(line, list.count());
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                          list.visualItemRect(list.item(line)).center());
        QCoreApplication::processEvents();
    }
    // A right click on a line of the detail list, as the window system reports it.
    void rightClickLed(int row) {
        ASSERT_LT(row, ledList().count());
        const QPoint at = ledList().visualItemRect(ledList().item(row)).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, ledList().viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(ledList().viewport(), &event);
        QCoreApplication::processEvents();
    }
    // The window with the open popup drawn where it stands on the screen (a popup is a window
    // of its own and not part of the window's picture).
    QImage pictureWithPopup() {
        QImage image = picture();
        if (skin::CMenuDlg* menu = popup()) {
            QPainter painter(&image);
            painter.drawImage(menu->geometry().topLeft() - m_window->geometry().topLeft(),
                              menu->grab().toImage());
        }
        return image;
    }
    const macros::LedBlock& block() { return page().model()->currentRecord()->bankA[0]; }
    // Types a text into the open in-place editor of the detail list and ends it with Return.
    void typeIntoEditor(const QString& text) {
        skin::CEditHelper* editor = ledList().editor();
        ASSERT_NE(editor, nullptr) << "the in-place edit started";
        editor->setText(text);
        QTest::keyClick(editor, Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return ledList().editor() == nullptr; }, 5000))
            << "the edit ended";
        QCoreApplication::processEvents();
    }
};

class TesselLedDetailChinese : public TesselLedDetail {
protected:
    TesselLedDetailChinese() : TesselLedDetail("0") {}
};

TEST_F(TesselLedDetail, ShownForTheSelectedLedEventOnly) {
    openMacroWithLedEvent();
    const struct {
        int line;
        bool shown;
    } steps[] = {{0, true}, {2, false}, {1, true}, {3, false}, {0, true}};
    for (const auto& step : steps) {
        selectEventLine(step.line);
        EXPECT_EQ(ledList().isVisible(), step.shown) << "event-list line " << step.line;
    }
    ASSERT_EQ(ledList().count(), 4);
    EXPECT_EQ(ledLine(0), "[LEN     ]:1");
    EXPECT_EQ(ledLine(1), uniqueName(45) + ":" + uniqueName(30)) << "a new block's effect 0";
    EXPECT_EQ(ledLine(2), uniqueName(46) + ":" + uniqueName(43)) << "no colour";
    EXPECT_EQ(ledLine(3), uniqueName(47) + ":1s");
    EXPECT_EQ(ledList().geometry(),
              page().layout().layout.rects[skin::kbmacro::LedList].toQRect())
        << "placed on the layout's LED list record";

    clickMain(7); // the lighting page
    EXPECT_FALSE(ledList().isVisible()) << "only on the macro page";
    clickMain(6);
    EXPECT_TRUE(ledList().isVisible()) << "back with the LED event still selected";
}

TEST_F(TesselLedDetail, EffectAndColourMenusSetTheBlock) {
    openMacroWithLedEvent();
    selectEventLine(0);
    // The effect menu has no entry for effect 3: its third entry is effect 4.
    const struct {
        int row;
        int effect;
    } effects[] = {{1, 1}, {3, 4}, {7, 8}, {2, 2}};
    for (const auto& c : effects) {
        rightClickLed(1);
        ASSERT_NE(popup(), nullptr) << "the effect menu opened";
        EXPECT_EQ(popup()->kind(), tessel::LedDetailView::kEffectMenuKind);
        chooseRow(c.row);
        EXPECT_EQ(block().bytes[4], c.effect) << "entry " << c.row;
        EXPECT_EQ(ledLine(1), uniqueName(45) + ":" + uniqueName(30 + c.effect)) << "entry " << c.row;
    }
    // The colour menu's entries 1-8 are the colours 0-7.
    for (const int row : {8, 1, 4}) {
        rightClickLed(2);
        ASSERT_NE(popup(), nullptr) << "the colour menu opened";
        EXPECT_EQ(popup()->kind(), tessel::LedDetailView::kColourMenuKind);
        chooseRow(row);
        EXPECT_EQ(block().bytes[5], row - 1) << "entry " << row;
        EXPECT_EQ(ledLine(2), uniqueName(46) + ":" +
                                  (row == 1 ? uniqueName(43) : uniqueName(44) + std::to_string(row - 1)));
    }
    EXPECT_EQ(block().bytes[6], 10) << "the duration stays";
    EXPECT_EQ(block().bytes[0], 1) << "the entry count stays";

    rightClickLed(0);
    EXPECT_EQ(popup(), nullptr) << "the count line has no menu";

    move(QPoint(20, 300));
    rightClickLed(1);
    save(pictureWithPopup(), "en-led-effect-menu");
    m_window->popups().closePopup();
    rightClickLed(2);
    save(pictureWithPopup(), "en-led-colour-menu");
}

// While the keyboard's lighting mode is 1 or 2 it plays no LED programs of macros: the list
// says so and the menus change nothing, also when the mode changed while a menu was open.
TEST_F(TesselLedDetail, LightingModesOneAndTwoChangeNothing) {
    openMacroWithLedEvent();
    selectEventLine(0);
    const macros::LedBlock before = block();

    rightClickLed(1);
    ASSERT_NE(popup(), nullptr);
    m_window->model().settings().ledMode = 1;
    chooseRow(3);
    EXPECT_EQ(block(), before) << "the mode changed while the menu was open";

    m_window->model().settings().ledMode = 2;
    clickMain(7);
    clickMain(6);
    ASSERT_TRUE(ledList().isVisible());
    ASSERT_EQ(ledList().count(), 1);
    EXPECT_EQ(ledLine(0), macros::kLedUnsupportedText);
    move(QPoint(20, 300));
    save(picture(), "en-led-lighting-mode-2");
    rightClickLed(0);
    EXPECT_EQ(popup(), nullptr) << "no menu in this lighting mode";
    ui::MessageBus::send(m_window.get(), ui::WindowMessage{skin::popupmsg::LedColourChosen, 5, 0, {}});
    EXPECT_EQ(block(), before) << "a colour choice arriving in this mode";

    m_window->model().settings().ledMode = 0;
    clickMain(7);
    clickMain(6);
    EXPECT_EQ(ledList().count(), 4) << "the block is shown again";
}

TEST_F(TesselLedDetail, DurationIsEditedInPlaceAndClamped) {
    openMacroWithLedEvent();
    selectEventLine(0);
    const std::string label = uniqueName(47);

    rightClickLed(3);
    typeIntoEditor(QString::fromStdString(label + ":4s"));
    EXPECT_EQ(block().bytes[6], 40);
    EXPECT_EQ(ledLine(3), label + ":4s");
    EXPECT_TRUE(m_warnings.empty());

    // More than ten seconds: ten, with the warning.
    const QPoint at = ledList().visualItemRect(ledList().item(3)).center();
    QTest::mouseClick(ledList().viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(ledList().viewport(), Qt::LeftButton, {}, at);
    typeIntoEditor(QString::fromStdString(label + ":25"));
    EXPECT_EQ(block().bytes[6], 100);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ledLine(3) == label + ":10s"; }, 5000))
        << "the list shows the ten seconds, shows " << ledLine(3);
    ASSERT_FALSE(m_warnings.empty());
    EXPECT_EQ(m_warnings.back(), m_window->model().tipTexts().at(81));

    // The other lines take no typed text: the old one comes back.
    const std::string effect = ledLine(1);
    ledList().setCurrentRow(1);
    ledList().setFocus();
    ledList().typeCharacter(1);
    typeIntoEditor(QStringLiteral("anything"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ledLine(1) == effect; }, 5000))
        << "the effect line shows its old text, shows " << ledLine(1);
    EXPECT_EQ(block().bytes[4], 0);
    EXPECT_EQ(block().bytes[6], 100);
}

TEST_F(TesselLedDetailChinese, ListAndMenusInTheLanguage) {
    openMacroWithLedEvent();
    selectEventLine(0);
    ASSERT_EQ(ledList().count(), 4);
    EXPECT_EQ(ledLine(1), uniqueName(45) + ":" + uniqueName(30));
    move(QPoint(20, 300));
    rightClickLed(1);
    ASSERT_NE(popup(), nullptr);
    save(pictureWithPopup(), "cn-led-effect-menu");
    chooseRow(2);
    EXPECT_EQ(block().bytes[4], 2);
    rightClickLed(2);
    ASSERT_NE(popup(), nullptr);
    save(pictureWithPopup(), "cn-led-colour-menu");
}

} // namespace
