#pragma once

#include "common/skin/CListBoxXIDelegate.h"
#include "common/skin/PopupContext.h"
#include "platform/ui/MessageBus.h"

#include <QListWidget>
#include <QPointer>

namespace skin {

class CEditHelper;

// The skinned list box of the macro lists: owner-drawn rows (CListBoxXIDelegate), a value per
// item (icon number and type code for the owner), and in-place renaming. A rename starts with
// Ctrl+A (character 1) followed by the start step, or with Insert after it; the owner starts
// one by typeCharacter(1). It ends on Enter, Escape, loss of focus, scrolling or a right
// button release; a changed text is put back as a new item and the notify target (the parent
// by default) gets message 11025 with wParam = the item's new index and lParam = the list box.
class CListBoxXI : public QListWidget, public ui::MessageReceiver {
    Q_OBJECT
public:
    static constexpr uint32_t kRenamed = 11025; // 0x2B11
    static constexpr int kError = -1;

    CListBoxXI(PopupProgram program, QWidget* parent);
    ~CListBoxXI() override;

    int AddItem(const QString& text, int value);
    int InsertItem(int index, const QString& text, int value);
    void DeleteItem(int index);
    void ResetItems();
    int GetItemValue(int index) const;
    void SetImageList(const QList<QIcon>& icons, QSize iconSize);

    void setIndent(ListIndent indent);
    void setSorted(bool sorted);
    bool isSorted() const { return isSortingEnabled(); }
    void setNotifyTarget(QObject* target) { m_notifyTarget = target; }

    // A character typed into the list (the owners send 1 to start a rename).
    void typeCharacter(int code);
    int editedItem() const { return m_editedItem; }
    int editTrigger() const { return m_editTrigger; }
    CEditHelper* editor() const;
    // Ends a rename: accept keeps a changed text, otherwise the edit is thrown away.
    void endEdit(bool accept);

    bool onMessage(const ui::WindowMessage& message) override;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void startStep();
    void destroyEditor();
    QObject* notifyTarget() const;

    PopupProgram m_program;
    CListBoxXIDelegate* m_delegate;
    QPointer<CEditHelper> m_editor;
    int m_editedItem = -1;
    int m_editTrigger = 0;
    QObject* m_notifyTarget = nullptr;
};

} // namespace skin
