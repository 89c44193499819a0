/*
 * Implements the skinned list box. Each item carries an integer value in a user role, and the
 * delegate reads it to pick an icon and an indent. Renaming runs through a CEditHelper child. An
 * edit opens when trigger character 1 is pending and startStep finds a current item. It closes
 * through endEdit, reached from the editor's kEditEnded message, a right button release or
 * scrolling. An accepted, changed text replaces the item by delete and re-add, then the notify
 * target gets kRenamed.
 */
#include "common/skin/CListBoxXI.h"

#include "common/skin/CEditHelper.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace skin {

namespace {

constexpr int kValueRole = Qt::UserRole;
constexpr int kSpareRole = Qt::UserRole + 1;
constexpr int kRenameCharacter = 1; // Ctrl+A

void attachRecord(QListWidgetItem* item, int value) {
    item->setData(kValueRole, value);
    item->setData(kSpareRole, 0);
}

} // namespace

CListBoxXI::CListBoxXI(PopupProgram program, QWidget* parent)
    : QListWidget(parent), m_program(program), m_delegate(new CListBoxXIDelegate(this)) {
    setItemDelegate(m_delegate);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    QPalette colours = palette();
    colours.setColor(QPalette::Base, CListBoxXIDelegate::kBackground);
    colours.setColor(QPalette::Text, Qt::white);
    setPalette(colours);
}

CListBoxXI::~CListBoxXI() { destroyEditor(); }

int CListBoxXI::AddItem(const QString& text, int value) {
    auto* item = new QListWidgetItem(text);
    attachRecord(item, value);
    // When sorting is on, row() reports where the item landed, not the end of the list.
    addItem(item); // a sorted list puts it in its place
    return row(item);
}

int CListBoxXI::InsertItem(int index, const QString& text, int value) {
    // -1 appends and 0 to count() inserts at that row. Any other index returns kError before an
    // item is created.
    if (index < -1 || index > count())
        return kError;
    auto* item = new QListWidgetItem(text);
    attachRecord(item, value);
    insertItem(index == -1 ? count() : index, item);
    return row(item);
}

void CListBoxXI::DeleteItem(int index) { delete takeItem(index); }

void CListBoxXI::ResetItems() { clear(); }

int CListBoxXI::GetItemValue(int index) const {
    const QListWidgetItem* entry = item(index);
    if (entry == nullptr)
        return -1;
    const QVariant value = entry->data(kValueRole);
    // Rows that do not exist and items without a value both read as -1.
    return value.isValid() ? value.toInt() : -1;
}

void CListBoxXI::SetImageList(const QList<QIcon>& icons, QSize iconSize) {
    m_delegate->setIcons(icons, iconSize);
    // The icon size changes row heights through sizeHint, so the layout is redone.
    doItemsLayout();
}

void CListBoxXI::setIndent(ListIndent indent) {
    m_delegate->setIndent(indent);
    viewport()->update();
}

void CListBoxXI::setSorted(bool sorted) {
    setSortingEnabled(sorted);
    if (sorted)
        sortItems();
}

CEditHelper* CListBoxXI::editor() const { return m_editor.data(); }

QObject* CListBoxXI::notifyTarget() const {
    return m_notifyTarget != nullptr ? m_notifyTarget : parent();
}

void CListBoxXI::typeCharacter(int code) {
    // The mouse program keeps its edit flag once it is set until the edit ends.
    if (m_program == PopupProgram::Keyboard || m_editTrigger != kRenameCharacter)
        m_editTrigger = code;
    startStep();
}

void CListBoxXI::startStep() {
    // Only a pending 1 opens an edit. The keyboard program clears it here at once. The mouse
    // program keeps it, so a later Insert can still open the editor if no item was current.
    if (m_editTrigger != kRenameCharacter)
        return;
    if (m_program == PopupProgram::Keyboard)
        m_editTrigger = 0;
    QListWidgetItem* selected = currentItem();
    if (selected == nullptr || m_editor)
        return;
    QRect area = visualItemRect(selected);
    // The mouse editor is one pixel larger than the row on every side.
    if (m_program == PopupProgram::Mouse)
        area.adjust(-1, -1, 1, 1);
    m_editor = new CEditHelper(m_program, this, viewport());
    m_editor->setGeometry(area);
    m_editor->setFont(font());
    m_editor->setText(selected->text());
    m_editor->selectAll();
    m_editor->show();
    m_editor->setFocus(Qt::OtherFocusReason);
    m_editedItem = row(selected);
}

void CListBoxXI::destroyEditor() {
    if (!m_editor)
        return;
    // m_editor is cleared and the helper detached before it is hidden, so a focus-out caused by
    // hiding sends nothing back to this list.
    CEditHelper* editor = m_editor;
    m_editor = nullptr;
    editor->detach();
    editor->hide();
    editor->deleteLater();
}

void CListBoxXI::endEdit(bool accept) {
    if (!m_editor)
        return;
    const int edited = m_editedItem;
    // A rejected edit, or an edited row that no longer exists, only closes the editor.
    if (!accept || edited < 0 || edited >= count()) {
        destroyEditor();
        m_editedItem = -1;
        return;
    }
    const QString newText = m_editor->text();
    // Unchanged text closes the editor without touching the item or notifying anyone.
    if (item(edited)->text() == newText) {
        destroyEditor();
        m_editedItem = -1;
        return;
    }
    // The editor goes first: replacing the item may scroll the list, and scrolling ends an
    // edit too.
    destroyEditor();
    m_editedItem = -1;
    // The value is read before deletion. A sorted list re-adds the text with value -1 at its
    // sorted place. An unsorted list puts it back at the same row with its value.
    const int value = GetItemValue(edited);
    DeleteItem(edited);
    const int index = isSorted() ? AddItem(newText, -1) : InsertItem(edited, newText, value);
    setCurrentRow(index);
    // wParam is the item's new row, which in a sorted list can differ from the edited one.
    ui::MessageBus::send(notifyTarget(), ui::WindowMessage{kRenamed, static_cast<uintptr_t>(index),
                                                           reinterpret_cast<intptr_t>(this), {}});
}

bool CListBoxXI::onMessage(const ui::WindowMessage& message) {
    if (message.message != CEditHelper::kEditEnded)
        return false;
    // Clearing the mouse program's held trigger here lets the next typed character replace it.
    if (m_program == PopupProgram::Mouse)
        m_editTrigger = 0;
    endEdit(message.wParam == 1);
    return true;
}

bool CListBoxXI::event(QEvent* event) {
    if (ui::dispatchWindowMessage(event, *this))
        return true;
    return QListWidget::event(event);
}

void CListBoxXI::keyPressEvent(QKeyEvent* event) {
    const bool ctrlA = event->key() == Qt::Key_A && (event->modifiers() & Qt::ControlModifier);
    const QString text = event->text();
    if (ctrlA || !text.isEmpty()) {
        // Only the first character of the key's text is passed on. If that opened the editor, the
        // key goes no further.
        typeCharacter(ctrlA ? kRenameCharacter : text.at(0).unicode());
        if (m_editor)
            return;
    }
    // Ctrl+A never reaches QListWidget.
    if (ctrlA)
        return; // no select-all in a single-selection list
    QListWidget::keyPressEvent(event);
}

void CListBoxXI::keyReleaseEvent(QKeyEvent* event) {
    // Insert repeats the start step on release, which opens an editor only while 1 is pending.
    if (event->key() == Qt::Key_Insert && !event->isAutoRepeat())
        startStep();
    QListWidget::keyReleaseEvent(event);
}

void CListBoxXI::mouseReleaseEvent(QMouseEvent* event) {
    // A right button release commits any open edit.
    if (event->button() == Qt::RightButton)
        endEdit(true);
    QListWidget::mouseReleaseEvent(event);
}

void CListBoxXI::scrollContentsBy(int dx, int dy) {
    // The editor sits at a fixed place in the viewport, so an edit is committed before the rows
    // move under it.
    endEdit(true);
    QListWidget::scrollContentsBy(dx, dy);
}

} // namespace skin
