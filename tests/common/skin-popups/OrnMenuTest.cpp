/*
 * Tests COrnMenu, which attaches to a QMenu and draws its items itself: the flat records it builds
 * from items, separators and submenus, the per-program cap on records, item sizes and colours,
 * widths that hold the whole text, and a checkable entry. Records follow menu order, with a
 * submenu's items right after its entry; the static measureItem and drawItem are tested directly
 * on images.
 */
#include "PopupFixture.h"
#include "common/skin/COrnMenu.h"

#include <QMenu>
#include <QPainter>

#include <gtest/gtest.h>

using namespace skin;

// The ampersand is dropped from the text, a separator gets identifier 0 and a submenu entry -2;
// Exit gets number 4 from Show, the submenu entry, Left button and itself, with the separator
// skipped.
TEST(OrnMenu, RecordsOfItemsSeparatorsAndSubmenus) {
    popuptest::application();
    QMenu menu;
    menu.addAction("&Show")->setData(1011);
    menu.addSeparator();
    QMenu* insert = menu.addMenu("Insert before");
    insert->addAction("Left button");
    menu.addAction("E&xit")->setData(1013);
    COrnMenu orn(PopupProgram::Keyboard);
    orn.attach(&menu);
    const auto& records = orn.records();
    ASSERT_EQ(records.size(), 5u);
    EXPECT_EQ(records[0].text, "Show");
    EXPECT_EQ(records[0].identifier, 1011);
    EXPECT_EQ(records[1].identifier, 0) << "separator";
    EXPECT_EQ(records[2].identifier, -2) << "submenu entry of the menu itself";
    EXPECT_EQ(records[3].text, "Left button");
    EXPECT_EQ(records[4].identifier, 1013);
    EXPECT_EQ(records[4].number, 4) << "separators are not counted";
}

// The mouse program keeps only the first 30 records; the keyboard program keeps all 40.
TEST(OrnMenu, RecordsStopAtTheProgramsLimit) {
    popuptest::application();
    QMenu menu;
    for (int i = 0; i < 40; ++i)
        menu.addAction(QString::number(i));
    COrnMenu mouse(PopupProgram::Mouse);
    mouse.attach(&menu);
    EXPECT_EQ(mouse.records().size(), 30u);
    COrnMenu keyboard(PopupProgram::Keyboard);
    keyboard.attach(&menu);
    EXPECT_EQ(keyboard.records().size(), 40u);
}

TEST(OrnMenu, MeasuresAndColours) {
    popuptest::application();
    // "E&xit" shows four characters at eight pixels each, giving width 32; a separator is one
    // pixel high.
    EXPECT_EQ(COrnMenu::measureItem("E&xit", COrnMenu::ItemKind::Ordinary), QSize(32, 20));
    EXPECT_EQ(COrnMenu::measureItem("", COrnMenu::ItemKind::Separator).height(), 1);

    QImage image(100, 20, QImage::Format_RGB32);
    // Filling black before each draw keeps pixels from the previous kind out of the check.
    const auto draw = [&](COrnMenu::ItemKind kind, bool selected) {
        image.fill(Qt::black);
        QPainter painter(&image);
        COrnMenu::drawItem(painter, image.rect(), kind, selected, QString());
    };
    draw(COrnMenu::ItemKind::Ordinary, false);
    EXPECT_EQ(QColor(image.pixel(50, 10)), QColor(0, 120, 153));
    draw(COrnMenu::ItemKind::Ordinary, true);
    // A selected ordinary item is a gradient from blue at the top row to cyan at the bottom.
    EXPECT_GT(qBlue(image.pixel(50, 1)), 200);
    EXPECT_LT(qGreen(image.pixel(50, 1)), 60) << "blue at the top";
    EXPECT_GT(qGreen(image.pixel(50, 18)), 200) << "cyan at the bottom";
    draw(COrnMenu::ItemKind::TopLevel, false);
    EXPECT_EQ(QColor(image.pixel(50, 10)), QColor(200, 187, 255));
    draw(COrnMenu::ItemKind::TopLevel, true);
    EXPECT_EQ(QColor(image.pixel(50, 10)), QColor(150, 185, 255));
    EXPECT_EQ(QColor(image.pixel(0, 10)), QColor(Qt::black)) << "black frame";

    QImage line(100, 2, QImage::Format_RGB32);
    line.fill(Qt::black);
    QPainter painter(&line);
    // A two-pixel separator: red top row, blue bottom row.
    COrnMenu::drawItem(painter, line.rect(), COrnMenu::ItemKind::Separator, false, QString());
    painter.end();
    EXPECT_EQ(QColor(line.pixel(10, 0)), QColor(Qt::black)) << "the line starts 25 pixels in";
    EXPECT_EQ(QColor(line.pixel(30, 0)), QColor(255, 0, 0));
    EXPECT_EQ(QColor(line.pixel(30, 1)), QColor(0, 0, 255));
}

// Eight pixels a character is the width of Latin texts; Chinese ones are wider, and their
// items grow so that the whole text shows.
TEST(OrnMenu, ItemsHoldTheirWholeText) {
    popuptest::application();
    for (const QString& text : {QStringLiteral("重置所有组"), QStringLiteral("Reset all groups")}) {
        QMenu menu;
        QAction* action = menu.addAction(text);
        COrnMenu orn(PopupProgram::Keyboard);
        orn.attach(&menu);
        // Polishing and adjustSize lay the menu out, so actionGeometry reports the final item
        // width.
        menu.ensurePolished();
        menu.adjustSize();
        // The item must fit the text's start position plus its full advance in the menu's font.
        const int needed = COrnMenu::kTextLeft + menu.fontMetrics().horizontalAdvance(text);
        EXPECT_GE(menu.actionGeometry(action).width(), needed) << text.toStdString();
        EXPECT_GE(menu.actionGeometry(action).width(), 8 * static_cast<int>(text.size()))
            << text.toStdString() << ": never narrower than eight pixels a character";
    }
}

// The tray's "Start at login" is a checkable entry; the items are drawn by us, so the state
// must show in the drawing, and the menu must not change size when it changes.
TEST(OrnMenu, ACheckableEntryShowsItsState) {
    popuptest::application();
    QMenu menu;
    menu.addAction("Show window");
    QAction* login = menu.addAction("Start at login");
    login->setCheckable(true);
    menu.addAction("Exit");
    COrnMenu(PopupProgram::Keyboard).attach(&menu);

    // Grabs the menu before and after checking the entry and saves both pictures to the build
    // folder for viewing.
    menu.adjustSize();
    const QImage off = menu.grab().toImage();
    login->setChecked(true);
    menu.adjustSize();
    const QImage on = menu.grab().toImage();
    on.save(QStringLiteral(TC_BINARY_DIR "/tray-menu-start-at-login-on.png"));
    off.save(QStringLiteral(TC_BINARY_DIR "/tray-menu-start-at-login-off.png"));

    EXPECT_EQ(on.size(), off.size()) << "the menu keeps its size";
    const QRect row = menu.actionGeometry(login);
    EXPECT_NE(on.copy(row), off.copy(row)) << "the check mark is drawn";
    const QRect exitRow = menu.actionGeometry(menu.actions()[2]);
    EXPECT_EQ(on.copy(exitRow), off.copy(exitRow)) << "other entries stay as they are";
}
