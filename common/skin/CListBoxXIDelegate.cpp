/*
 * Paints and sizes list rows from each item's user-role value. The value picks the icon from the
 * list given to setIcons, and together with the indent rule it sets where the icon and the text
 * start. Each row is filled with the background or selected colour, then the icon is drawn, then
 * white single-line text vertically centred.
 */
#include "common/skin/CListBoxXIDelegate.h"

#include <QFontMetrics>
#include <QPainter>

namespace skin {

const QColor CListBoxXIDelegate::kBackground(22, 22, 22);
const QColor CListBoxXIDelegate::kSelected(93, 93, 93);

CListBoxXIDelegate::CListBoxXIDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

void CListBoxXIDelegate::setIcons(const QList<QIcon>& icons, QSize size) {
    m_icons = icons;
    // With no icons the size is reset, so rows fall back to the text height.
    m_iconSize = icons.isEmpty() ? QSize() : size;
}

int CListBoxXIDelegate::indent(int value) const {
    // List A indents value 2 by 10 px, and list B indents value 0 by 30 px. Every other case
    // starts at 0.
    if (m_indent == ListIndent::ListA && value == 2)
        return 10;
    if (m_indent == ListIndent::ListB && value == 0)
        return 30;
    return 0;
}

int CListBoxXIDelegate::iconLeft(int value) const { return indent(value) + 2; }

int CListBoxXIDelegate::textLeft(int value) const {
    if (m_icons.isEmpty())
        return indent(value);
    int left = indent(value) + m_iconSize.width() + 4;
    if (m_indent == ListIndent::ListA)
        left += value == 2 ? 10 : value < 2 ? 5 : 0;
    else if (m_indent == ListIndent::ListB && value != 0)
        left += 5;
    return left;
}

QSize CListBoxXIDelegate::sizeHint(const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const {
    const QFontMetrics metrics(option.font);
    const QString text = index.data(Qt::DisplayRole).toString();
    const int textHeight = metrics.height();
    const int height = std::max(m_iconSize.height() + 4, textHeight);
    // Width uses textLeft(0), not the item's own value, so every row is measured as if its value
    // were 0.
    return QSize(metrics.horizontalAdvance(text) + textLeft(0) + 4, height);
}

void CListBoxXIDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    const bool selected = option.state & QStyle::State_Selected;
    const QRect rect = option.rect;
    painter->save();
    painter->fillRect(rect, selected ? kSelected : kBackground);
    const QVariant data = index.data(Qt::UserRole);
    const int value = data.isValid() ? data.toInt() : -1;
    // A value outside the icon list draws no icon, but the text still starts at that value's
    // offset.
    if (!m_icons.isEmpty() && value >= 0 && value < m_icons.size()) {
        const QPoint at(rect.left() + iconLeft(value), rect.top() + 2);
        m_icons[value].paint(painter, QRect(at, m_iconSize));
    }
    painter->setPen(Qt::white);
    painter->setFont(option.font);
    const QRect textRect = rect.adjusted(textLeft(value), 0, 0, 0);
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      index.data(Qt::DisplayRole).toString());
    painter->restore();
}

} // namespace skin
