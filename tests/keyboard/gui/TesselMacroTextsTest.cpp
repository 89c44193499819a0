// The macro page's texts come from the language's text file: the entries of the group and
// macro menus and the mouse-button names of the event lines.
#include "TesselPagesFixture.h"

#include "common/macropage/gui/MacroPageView.h"
#include "common/macros/KbMacroEvents.h"
#include "keyboard/gui/KbMacroPageSlot.h"

#include <QMenu>

namespace {

// Parameterised by the language index handed to TesselPages; the suite runs once with "1" and once
// with "0".
class TesselMacroTexts : public TesselPages, public ::testing::WithParamInterface<const char*> {
protected:
    TesselMacroTexts() : TesselPages(GetParam()) {}
    // at() throws std::out_of_range for an entry past the end, so a text list that is too short
    // fails the test.
    std::string uniqueName(int entry) const {
        return m_window->model().uniqueNames().at(static_cast<size_t>(entry));
    }
    // Opens the list menu at a fixed point of the window and collects its entry texts in order. It
    // saves a picture of the menu, named "cn" for language "0" and "en" otherwise, then closes it.
    // If no menu opened, it returns an empty vector and the comparison fails.
    std::vector<std::string> menuTexts(macropage::ListMenu kind, int line) {
        macropage::MacroPageView& view = *m_window->macroPage().view();
        view.openListMenu(kind, line, m_window->mapToGlobal(QPoint(100, 200)));
        std::vector<std::string> texts;
        if (QMenu* menu = view.listMenu()) {
            for (const QAction* action : menu->actions())
                texts.push_back(action->text().toStdString());
            save(menu->grab().toImage(), std::string(GetParam() == std::string("0") ? "cn" : "en") +
                                             (kind == macropage::ListMenu::Group ? "-group-menu" : "-macro-menu"));
            menu->close();
        }
        return texts;
    }
};

TEST_P(TesselMacroTexts, MenusAndMouseButtonsInTheLanguage) {
    clickMain(6);
    tessel::KbMacroPageSlot& page = m_window->macroPage();
    auto& model = *page.model();
    if (model.selectedLine() != 0)
        model.click(0);
    if (!model.expanded(0))
        model.click(0);
    model.click(1);
    page.view()->refresh();
    ASSERT_TRUE(model.hasMacro());

    EXPECT_EQ(menuTexts(macropage::ListMenu::Group, 0),
              (std::vector<std::string>{uniqueName(91), uniqueName(92), uniqueName(93), uniqueName(94),
                                        uniqueName(95), uniqueName(96), uniqueName(97)}));
    EXPECT_EQ(menuTexts(macropage::ListMenu::Macro, 1),
              (std::vector<std::string>{uniqueName(85), uniqueName(70)}));

    // Left, middle and right button as the keyboard stores them (0xF1, 0xF2, 0xF3).
    macros::KbMacro& record = *model.currentRecord();
    // Each event is inserted at position 0, so inserting F3, F2, F1 in that order leaves F1 first
    // and F3 last; any() must find no flag set in insertEvent's result.
    for (const uint8_t button : {0xF3, 0xF2, 0xF1})
        ASSERT_FALSE(macros::insertEvent(record, 0, button, macros::type::Down).any());
    page.view()->refreshEvents();
    skin::CListBoxXI& events = page.view()->eventList();
    // The event list gives each event a line of its own and a pause line after it, so items 0, 2
    // and 4 are the three buttons.
    EXPECT_EQ(events.item(0)->text().toStdString(), uniqueName(74)) << "left";
    EXPECT_EQ(events.item(2)->text().toStdString(), uniqueName(76)) << "middle";
    EXPECT_EQ(events.item(4)->text().toStdString(), uniqueName(75)) << "right";
    // Without this check, two empty names would pass the comparisons above.
    EXPECT_FALSE(uniqueName(74).empty());
}

INSTANTIATE_TEST_SUITE_P(Languages, TesselMacroTexts, ::testing::Values("1", "0"));

} // namespace
