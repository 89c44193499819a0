// The macro page of the main window: the shared macro page placed on the page, its lists
// filled from the language's macro folder, the mode buttons and the repeat field.
#include "TesselPagesFixture.h"
#include "common/macropage/gui/MacroPageView.h"
#include "common/skin/CEditHelper.h"
#include "common/macros/KbMacroEvents.h"
#include "keyboard/gui/KbMacroPageSlot.h"

#include <QLineEdit>

namespace {

class TesselMacroPage : public TesselPages {
protected:
    explicit TesselMacroPage(const std::string& language = "1") : TesselPages(language) {}

    tessel::KbMacroPageSlot& page() { return m_window->macroPage(); }
    macropage::MacroPageView& view() { return *page().view(); }
    QPoint macroCentre(int record) const {
        return m_window->macroPage()
            .layout()
            .layout.rects[static_cast<size_t>(record)]
            .toQRect()
            .center();
    }
    // Clicks a line of the group-and-macro list and waits for the page to take it.
    void clickLine(int line) {
        skin::CListBoxXI& list = view().macroList();
        ASSERT_LT(line, list.count());
        const QRect rect = list.visualItemRect(list.item(line));
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, rect.center());
        ASSERT_TRUE(QTest::qWaitFor([&] { return page().model()->selectedLine() == line; }, 5000))
            << "the click on line " << line << " reached the page";
        QCoreApplication::processEvents();
    }
    // Opens the first shipped group and its first macro, as a user would.
    void openFirstMacro() {
        clickMain(6);
        ASSERT_TRUE(view().macroList().isVisible());
        ASSERT_GT(view().macroList().count(), 0) << "the language ships macro groups";
        if (page().model()->selectedLine() != 0)
            clickLine(0);
        clickLine(0); // the selected group: expands
        ASSERT_TRUE(page().model()->expanded(0));
        ASSERT_GT(view().macroList().count(), 1) << "the first group holds macros";
        clickLine(1);
        ASSERT_TRUE(page().model()->hasMacro());
    }
};

class TesselMacroPageChinese : public TesselMacroPage {
protected:
    TesselMacroPageChinese() : TesselMacroPage("0") {}
};

TEST_F(TesselMacroPage, ListsAreShownOnlyOnTheMacroPage) {
    EXPECT_FALSE(view().macroList().isVisible());
    clickMain(6);
    EXPECT_TRUE(view().macroList().isVisible());
    EXPECT_TRUE(view().eventList().isVisible());
    EXPECT_TRUE(view().repeatField().isVisible());
    EXPECT_EQ(view().macroList().GetItemValue(0), 0) << "groups start collapsed";
    clickMain(7);
    EXPECT_FALSE(view().macroList().isVisible());
    EXPECT_FALSE(view().repeatField().isVisible());
}

TEST_F(TesselMacroPage, ExpandedGroupShowsItsMacrosAndAMacroItsEvents) {
    openFirstMacro();
    EXPECT_EQ(view().macroList().GetItemValue(0), 1) << "the open group's icon";
    EXPECT_EQ(view().macroList().GetItemValue(1), 2) << "a macro's icon";
    const macros::KbMacro& record = m_window->macroPage().model()->library().record(0);
    EXPECT_EQ(view().eventList().count(), macros::listLineCount(record));
    EXPECT_GT(view().eventList().count(), 0) << "a shipped macro is a usable example";

    move(QPoint(20, 300));
    save(picture(), "en-macro-page");

    // Mode 1 disables the field reading 1; mode 0 enables it again with the count.
    click(macroCentre(skin::kbmacro::ModeOne));
    EXPECT_EQ(page().model()->mode(), 1);
    EXPECT_FALSE(view().repeatField().isEnabled());
    EXPECT_EQ(view().repeatField().text(), "1");
    click(macroCentre(skin::kbmacro::ModeZero));
    EXPECT_TRUE(view().repeatField().isEnabled());

    // Typed counts are corrected at once and saved.
    view().repeatField().setFocus();
    view().repeatField().selectAll();
    QTest::keyClicks(&view().repeatField(), "70000");
    EXPECT_EQ(view().repeatField().text(), "65535");
    const keys::MacVkAndText keyTable(keys::CallerKind::Keyboard, 1);
    macros::KbMacroLibrary reader(page().model()->library().macroFolder(), {}, keyTable);
    reader.loadGroupList();
    reader.loadGroup(0);
    EXPECT_EQ(reader.record(0).repeatCount, 65535) << "the count was saved at once";
}

// Without a keyboard grab (here: the offscreen platform has none) the recording does not
// start, the user is told why, and the macro keeps its events.
TEST_F(TesselMacroPage, RecordingNeedsTheKeyboardGrab) {
    if (QGuiApplication::platformName() != QStringLiteral("offscreen"))
        GTEST_SKIP() << "the grab is refused only where the platform has none";
    openFirstMacro();
    const int lines = view().eventList().count();
    click(macroCentre(skin::kbmacro::RecordButton));
    EXPECT_FALSE(page().model()->recording());
    ASSERT_FALSE(m_warnings.empty());
    EXPECT_EQ(m_warnings.back(), macropage::MacroPageView::kGrabRefused);
    EXPECT_EQ(view().eventList().count(), lines) << "the macro was not reset";
}

TEST_F(TesselMacroPage, NewAndDeleteMacroButtonsWorkOnTheSelectedGroup) {
    openFirstMacro();
    const int before = view().macroList().count();
    const std::string name = m_window->model().uniqueNames().at(63);
    click(macroCentre(skin::kbmacro::NewMacro));
    ASSERT_EQ(view().macroList().count(), before + 1);
    const int added = page().model()->selectedLine();
    EXPECT_EQ(view().macroList().item(added)->text().toStdString(), name);
    EXPECT_EQ(page().model()->lines()[static_cast<size_t>(added)].group, 0);
    click(macroCentre(skin::kbmacro::DeleteMacro));
    EXPECT_EQ(view().macroList().count(), before);
    for (int line = 0; line < view().macroList().count(); ++line)
        EXPECT_NE(view().macroList().item(line)->text().toStdString(), name);
}

// The group menu of the list: a new group is named by the language and renamed in place; a
// group is exported to and imported from files the user chose.
TEST_F(TesselMacroPage, GroupMenuNewGroupRenameExportAndImport) {
    openFirstMacro();
    auto choose = [&](int entry, int line) {
        view().openListMenu(macropage::ListMenu::Group, line, m_window->mapToGlobal(QPoint(100, 200)));
        ASSERT_NE(view().listMenu(), nullptr);
        ASSERT_EQ(view().listMenu()->actions().size(), 7);
        view().listMenu()->actions()[entry - 1]->trigger();
        view().listMenu()->close();
        QCoreApplication::processEvents();
    };
    // The program folder is kept between runs: groups an earlier run left are removed first.
    auto& library = page().model()->library();
    for (const std::string& name : {m_window->model().uniqueNames().at(62), std::string("Tools"), std::string("exported")})
        if (library.findGroup(name) >= 0)
            library.deleteGroup(library.findGroup(name));
    std::filesystem::remove(std::filesystem::path(m_program.folder()) / "exported.dat");
    page().model()->resetList();
    view().refresh();
    const int groups = static_cast<int>(page().model()->library().groupCount());
    choose(macropage::groupmenu::NewGroup, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page().model()->library().groupCount() == groups + 1; }, 5000))
        << "the new group was made";
    // The list box's rename ends with its message 0x2B11 for the line's new text.
    const int line = page().model()->selectedLine();
    ASSERT_EQ(view().macroList().item(line)->text().toStdString(), m_window->model().uniqueNames().at(62));
    view().macroList().item(line)->setText("Tools");
    ui::MessageBus::send(&view(), ui::WindowMessage{skin::CListBoxXI::kRenamed, static_cast<uintptr_t>(line),
                                                    reinterpret_cast<intptr_t>(&view().macroList()), {}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return page().model()->library().findGroup("Tools") >= 0; }, 5000))
        << "the rename reached the library; warnings: " << (m_warnings.empty() ? std::string() : m_warnings.back());

    const std::filesystem::path file = std::filesystem::path(m_program.folder()) / "exported.dat";
    view().setFileChooser([&](bool) { return file; });
    choose(macropage::groupmenu::Export, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return std::filesystem::exists(file); }, 5000)) << "the export was written";
    choose(macropage::groupmenu::Import, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page().model()->library().findGroup("exported") >= 0; }, 5000))
        << "the import was listed";
    EXPECT_TRUE(m_warnings.empty()) << (m_warnings.empty() ? "" : m_warnings.front());
}

TEST_F(TesselMacroPageChinese, MacroPageDrawsInChinese) {
    openFirstMacro();
    move(QPoint(20, 300));
    save(picture(), "cn-macro-page");
    EXPECT_GT(view().eventList().count(), 0);
}

} // namespace
