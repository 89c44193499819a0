/*
 * Gives standard Qt menus an owner-drawn look and records their items. attach walks a menu and its
 * submenus depth first, gives each menu a COrnMenuStyle, tags each action with its ItemKind in the
 * "ornKind" property for that style to read, and keeps a Record for each item up to the program's
 * limit. The static measureItem, drawItem and plainText are the rules the style calls to size and
 * paint each item.
 */
#include "common/skin/COrnMenu.h"

#include "common/skin/COrnMenuStyle.h"

#include <QLinearGradient>
#include <QMenu>
#include <QPainter>

namespace skin {

namespace {

// Colours given as the programs' colour values, which store blue in the high byte: 0x0000FF is
// red, 0xFF0000 blue and 0xFFFF00 cyan.
const QColor kSeparatorLight(255, 0, 0);
const QColor kSeparatorDark(0, 0, 255);
const QColor kTopSelected(150, 185, 255);
const QColor kTopNormal(200, 187, 255);
const QColor kItemNormal(0, 120, 153);
const QColor kGradientTop(0, 0, 255);
const QColor kGradientBottom(0, 255, 255);

} // namespace

// The keyboard keeps up to 50 records, the mouse 30.
COrnMenu::COrnMenu(PopupProgram program)
    : m_limit(program == PopupProgram::Keyboard ? kKeyboardLimit : kMouseLimit) {}

void COrnMenu::attach(QMenu* menu) {
    if (menu == nullptr)
        return;
    // Numbering and records continue across calls, since m_running and m_records are not reset
    // here.
    collect(menu, true);
}

void COrnMenu::collect(QMenu* menu, bool topLevel) {
    auto* style = new COrnMenuStyle;
    // Parenting to the menu deletes the style with the menu.
    style->setParent(menu); // lives as long as the menu
    menu->setStyle(style);
    for (QAction* action : menu->actions()) {
        Record record{plainText(action->text()), 0, 0};
        if (!action->isSeparator()) {
            // Separators keep number 0 and do not advance the count. Items are numbered depth
            // first: for a menu [A, separator, Sub, B] with Sub holding [C], A is 1, Sub 2, C 3
            // and B 4, because the submenu is walked before B.
            record.number = ++m_running;
            // A plain item's identifier is its action's data when set, otherwise its running
            // number.
            record.identifier = action->menu() ? (topLevel ? -2 : -1)
                                               : (action->data().isValid() ? action->data().toInt()
                                                                           : record.number);
        }
        action->setProperty("ornKind", static_cast<int>(record.identifier == -2 ? ItemKind::TopLevel
                                                        : action->isSeparator() ? ItemKind::Separator
                                                                                : ItemKind::Ordinary));
        // Past the limit the item is still styled and tagged, only its record is dropped.
        if (static_cast<int>(m_records.size()) < m_limit)
            m_records.push_back(record);
        if (action->menu())
            collect(action->menu(), false);
    }
}

QString COrnMenu::plainText(const QString& text) {
    // Keeps the part before a tab, dropping the shortcut. "&&" is parked as \x01 so that removing
    // single ampersands leaves a literal one: "Save &As\tCtrl+S" becomes "Save As", "Fish &&
    // Chips" becomes "Fish & Chips".
    QString plain = text.section(QLatin1Char('\t'), 0, 0);
    plain.replace(QLatin1String("&&"), QLatin1String("\x01"));
    plain.remove(QLatin1Char('&'));
    plain.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return plain;
}

QSize COrnMenu::measureItem(const QString& text, ItemKind kind) {
    if (kind == ItemKind::Separator)
        return QSize(0, 1);
    // Eight pixels a character by 20 high, so "Open" measures 32 by 20.
    return QSize(8 * static_cast<int>(plainText(text).size()), 20);
}

void COrnMenu::drawItem(QPainter& painter, const QRect& rect, ItemKind kind, bool selected,
                        const QString& text) {
    painter.save();
    if (kind == ItemKind::Separator) {
        // The separator is indented 25 pixels and drawn as two lines, at the rect's top and bottom
        // edges.
        const QRect line = rect.adjusted(25, 0, 0, 0);
        painter.setPen(kSeparatorLight);
        painter.drawLine(line.topLeft(), line.topRight());
        painter.setPen(kSeparatorDark);
        painter.drawLine(line.bottomLeft(), line.bottomRight());
        // Restores before the early return so the painter's pen is not left changed.
        painter.restore();
        return;
    }
    if (kind == ItemKind::TopLevel) {
        painter.fillRect(rect, selected ? kTopSelected : kTopNormal);
        if (selected) {
            painter.setPen(Qt::black);
            // Shrinking by one pixel keeps the outline inside the item's rect.
            painter.drawRect(rect.adjusted(0, 0, -1, -1));
        }
    } else if (selected) {
        QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
        gradient.setColorAt(0, kGradientTop);
        gradient.setColorAt(1, kGradientBottom);
        painter.fillRect(rect, gradient);
        painter.setPen(Qt::black);
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
    } else {
        painter.fillRect(rect, kItemNormal);
    }
    painter.setPen(Qt::white);
    // Text starts kTextLeft pixels in, is vertically centred, and never wraps.
    painter.drawText(rect.adjusted(kTextLeft, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     plainText(text));
    painter.restore();
}

} // namespace skin
