#pragma once

#include <QIcon>
#include <QList>
#include <QSize>
#include <QStyledItemDelegate>

namespace skin {

// Which indent rule a list box follows: list A is the group-and-macro list with its three
// icons, list B the macro event list.
enum class ListIndent { None, ListA, ListB };

// Measures and draws the items of CListBoxXI: dark rows, white text, an optional icon chosen
// by the item's value, and the indents of lists A and B.
class CListBoxXIDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static const QColor kBackground;
    static const QColor kSelected;

    explicit CListBoxXIDelegate(QObject* parent);

    void setIcons(const QList<QIcon>& icons, QSize size);
    void setIndent(ListIndent indent) { m_indent = indent; }
    QSize iconSize() const { return m_iconSize; }

    // The x at which an item's icon and its text start, measured from the item's left edge.
    int iconLeft(int value) const;
    int textLeft(int value) const;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    int indent(int value) const;

    QList<QIcon> m_icons;
    QSize m_iconSize;
    ListIndent m_indent = ListIndent::None;
};

} // namespace skin
