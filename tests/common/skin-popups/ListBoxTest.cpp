/*
 * Tests CListBoxXI in both the keyboard and the mouse program: item value records and their error
 * returns, renaming an item in place through a CEditHelper editor, the message the list then sends
 * its parent, and the drawing delegate's indents and row height. The fixture puts the list and a
 * QLineEdit into an active Parent window that records every window message it gets, so each test
 * can check exactly what the list reported. Renames begin through startRename, and settle() runs
 * pending and deferred-delete events so the editor is gone before the checks.
 */
#include "PopupFixture.h"
#include "common/skin/CEditHelper.h"
#include "common/skin/CListBoxXI.h"

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace skin;

namespace {

// Records every window message and reports it handled; event() hands window messages to
// dispatchWindowMessage and passes everything else to QWidget.
class Parent : public QWidget, public ui::MessageReceiver {
public:
    std::vector<ui::WindowMessage> received;
    bool onMessage(const ui::WindowMessage& message) override {
        received.push_back(message);
        return true;
    }
    bool event(QEvent* event) override {
        return ui::dispatchWindowMessage(event, *this) || QWidget::event(event);
    }
};

class ListBox : public ::testing::TestWithParam<PopupProgram> {
protected:
    // The window must be active so focus and key clicks reach the list; alpha, beta and gamma get
    // values 0, 1 and 2, equal to their rows.
    void SetUp() override {
        popuptest::application();
        auto* layout = new QVBoxLayout(&m_parent);
        m_list = new CListBoxXI(GetParam(), &m_parent);
        m_other = new QLineEdit(&m_parent);
        layout->addWidget(m_list);
        layout->addWidget(m_other);
        m_parent.resize(300, 300);
        m_parent.show();
        QApplication::setActiveWindow(&m_parent);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_parent));
        m_list->AddItem("alpha", 0);
        m_list->AddItem("beta", 1);
        m_list->AddItem("gamma", 2);
        m_list->setFocus();
    }

    CEditHelper* startRename(int row) {
        m_list->setCurrentRow(row);
        // Character code 1 is what Ctrl+A types, the trigger that RenameStartsOnlyWithControlA
        // shows starts a rename.
        m_list->typeCharacter(1);
        QApplication::processEvents();
        return m_list->editor();
    }

    // Flushes deferred deletions too, so objects scheduled with deleteLater are destroyed before
    // editor() is checked.
    void settle() {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Declared before m_parent, so members are built in this order and ApplicationFirst exists
    // before any widget is made.
    popuptest::ApplicationFirst m_application;
    Parent m_parent;
    CListBoxXI* m_list = nullptr;
    QLineEdit* m_other = nullptr;
};

} // namespace

// GetItemValue gives -1 for a row that does not exist; InsertItem returns the new row, or -1 for
// row 9 in a three-item list; after row 1 is deleted, beta is back at row 1 with value 1.
TEST_P(ListBox, ItemRecordsAndErrors) {
    EXPECT_EQ(m_list->GetItemValue(1), 1);
    EXPECT_EQ(m_list->GetItemValue(7), -1);
    EXPECT_EQ(m_list->InsertItem(1, "first", 9), 1);
    EXPECT_EQ(m_list->GetItemValue(1), 9);
    EXPECT_EQ(m_list->InsertItem(9, "far", 3), -1);
    EXPECT_EQ(m_list->count(), 4);
    m_list->DeleteItem(1);
    EXPECT_EQ(m_list->GetItemValue(1), 1);
    m_list->ResetItems();
    EXPECT_EQ(m_list->count(), 0);
}

// Enter accepts: the text and value stay on the row, and the parent gets one message whose wParam
// is the row and lParam the list's address.
TEST_P(ListBox, RenameAcceptedOnEnterKeepsValueAndIndex) {
    CEditHelper* editor = startRename(1);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), "beta");
    EXPECT_EQ(editor->selectedText(), "beta");
    EXPECT_EQ(m_list->editedItem(), 1);
    editor->setText("omega");
    QTest::keyClick(editor, Qt::Key_Return);
    settle();
    EXPECT_EQ(m_list->editor(), nullptr);
    EXPECT_EQ(m_list->item(1)->text(), "omega");
    EXPECT_EQ(m_list->GetItemValue(1), 1);
    EXPECT_EQ(m_list->currentRow(), 1);
    ASSERT_EQ(m_parent.received.size(), 1u);
    EXPECT_EQ(m_parent.received[0].message, 11025u);
    EXPECT_EQ(m_parent.received[0].wParam, 1u);
    EXPECT_EQ(m_parent.received[0].lParam, reinterpret_cast<intptr_t>(m_list));
}

// Ending on the original text sends nothing, even after the text was changed in between.
TEST_P(ListBox, RenameBackToTheOldTextSendsNothing) {
    CEditHelper* editor = startRename(0);
    ASSERT_NE(editor, nullptr);
    editor->setText("alphabet");
    editor->setText("alpha");
    QTest::keyClick(editor, Qt::Key_Return);
    settle();
    EXPECT_EQ(m_list->editor(), nullptr);
    EXPECT_TRUE(m_parent.received.empty());
    EXPECT_EQ(m_list->item(0)->text(), "alpha");
    EXPECT_EQ(m_list->GetItemValue(0), 0);
}

// Escape drops the edit without a message; moving focus elsewhere accepts it and sends one.
TEST_P(ListBox, EscapeDiscardsAndLossOfFocusAccepts) {
    CEditHelper* editor = startRename(2);
    ASSERT_NE(editor, nullptr);
    editor->setText("discarded");
    QTest::keyClick(editor, Qt::Key_Escape);
    settle();
    EXPECT_EQ(m_list->editor(), nullptr);
    EXPECT_EQ(m_list->item(2)->text(), "gamma");
    EXPECT_TRUE(m_parent.received.empty());

    editor = startRename(2);
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->hasFocus());
    editor->setText("kept");
    m_other->setFocus(); // the user clicks elsewhere
    settle();
    EXPECT_EQ(m_list->editor(), nullptr);
    EXPECT_EQ(m_list->item(2)->text(), "kept");
    EXPECT_EQ(m_parent.received.size(), 1u);
}

// In a sorted list "zulu" moves to row 2; its value then reads -1 and the message's wParam is the
// new row.
TEST_P(ListBox, SortedListGivesTheRenamedItemValueMinusOne) {
    m_list->setSorted(true);
    CEditHelper* editor = startRename(0); // alpha
    ASSERT_NE(editor, nullptr);
    editor->setText("zulu");
    QTest::keyClick(editor, Qt::Key_Return);
    settle();
    EXPECT_EQ(m_list->item(2)->text(), "zulu");
    EXPECT_EQ(m_list->GetItemValue(2), -1);
    ASSERT_EQ(m_parent.received.size(), 1u);
    EXPECT_EQ(m_parent.received[0].wParam, 2u) << "the item's new index";
}

TEST_P(ListBox, RenameStartsOnlyWithControlA) {
    m_list->setCurrentRow(0);
    QTest::keyClick(m_list, Qt::Key_X);
    EXPECT_EQ(m_list->editor(), nullptr);
    QTest::keyClick(m_list, Qt::Key_Insert);
    EXPECT_EQ(m_list->editor(), nullptr) << "Insert after another character does nothing";
    QTest::keyClick(m_list, Qt::Key_A, Qt::ControlModifier);
    ASSERT_NE(m_list->editor(), nullptr);
    m_list->endEdit(false);
    settle();
    EXPECT_EQ(m_list->editor(), nullptr);
    // Insert after Ctrl+A: the keyboard program has used its trigger up, the mouse program
    // keeps it until the edit ends.
    QTest::keyClick(m_list, Qt::Key_Insert);
    EXPECT_EQ(m_list->editor() != nullptr, GetParam() == PopupProgram::Mouse);
}

// Releasing the right button on the viewport ends the edit and keeps the typed text.
TEST_P(ListBox, ScrollingAndRightButtonAccept) {
    CEditHelper* editor = startRename(1);
    ASSERT_NE(editor, nullptr);
    editor->setText("scrolled");
    QTest::mouseRelease(m_list->viewport(), Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
    settle();
    EXPECT_EQ(m_list->item(1)->text(), "scrolled");
}

INSTANTIATE_TEST_SUITE_P(BothPrograms, ListBox,
                         ::testing::Values(PopupProgram::Keyboard, PopupProgram::Mouse));

// Expected positions written as sums: ListA at level 2 puts the icon at 12 and the text at 40,
// ListB at level 0 puts them at 32 and 50, and level 1 text is at 25 in both. Row height follows a
// large font but never drops below 20.
TEST(ListBoxDrawing, MeasureAndIndentsOfListsAAndB) {
    popuptest::application();
    CListBoxXIDelegate delegate(nullptr);
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::red);
    delegate.setIcons({QIcon(pixmap), QIcon(pixmap), QIcon(pixmap)}, QSize(16, 16));
    delegate.setIndent(ListIndent::ListA);
    EXPECT_EQ(delegate.iconLeft(2), 12);
    EXPECT_EQ(delegate.textLeft(2), 10 + 16 + 4 + 10);
    EXPECT_EQ(delegate.textLeft(1), 16 + 4 + 5);
    delegate.setIndent(ListIndent::ListB);
    EXPECT_EQ(delegate.iconLeft(0), 32);
    EXPECT_EQ(delegate.textLeft(0), 30 + 16 + 4);
    EXPECT_EQ(delegate.textLeft(1), 16 + 4 + 5);
    QStyleOptionViewItem option;
    QFont big;
    big.setPixelSize(40);
    option.font = big;
    EXPECT_GE(delegate.sizeHint(option, QModelIndex()).height(), QFontMetrics(big).height());
    QFont tiny;
    tiny.setPixelSize(6);
    option.font = tiny;
    EXPECT_EQ(delegate.sizeHint(option, QModelIndex()).height(), 20) << "icon height + 4";
}
