#include "common/skin/COrnMenuStyle.h"

#include "common/skin/COrnMenu.h"

#include <QMenu>
#include <QFontMetrics>
#include <QStyleOptionMenuItem>

#include <algorithm>

namespace skin {

namespace {

COrnMenu::ItemKind kindOf(const QStyleOptionMenuItem& item, const QWidget* widget) {
    if (item.menuItemType == QStyleOptionMenuItem::Separator)
        return COrnMenu::ItemKind::Separator;
    if (const auto* menu = qobject_cast<const QMenu*>(widget)) {
        if (QAction* action = menu->actionAt(item.rect.center())) {
            const QVariant kind = action->property("ornKind");
            if (kind.isValid())
                return static_cast<COrnMenu::ItemKind>(kind.toInt());
        }
    }
    return COrnMenu::ItemKind::Ordinary;
}

// The items are drawn by us, so a checkable entry ("Start at login") carries its state in its
// caption; room for the mark is kept whether it is checked or not, so the menu never resizes.
QString captionOf(const QStyleOptionMenuItem& item, bool measuring) {
    if (item.checkType == QStyleOptionMenuItem::NotCheckable)
        return item.text;
    return (item.checked || measuring ? QStringLiteral("\u2713 ") : QStringLiteral("    ")) + item.text;
}

constexpr int kTextRightRoom = 6;

} // namespace

COrnMenuStyle::COrnMenuStyle() : QProxyStyle() {}

void COrnMenuStyle::drawControl(ControlElement element, const QStyleOption* option,
                                QPainter* painter, const QWidget* widget) const {
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (element == CE_MenuItem && item != nullptr) {
        COrnMenu::drawItem(*painter, item->rect, kindOf(*item, widget),
                           item->state & State_Selected, captionOf(*item, false));
        return;
    }
    if (element == CE_MenuEmptyArea)
        return;
    QProxyStyle::drawControl(element, option, painter, widget);
}

QSize COrnMenuStyle::sizeFromContents(ContentsType type, const QStyleOption* option,
                                      const QSize& size, const QWidget* widget) const {
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (type == CT_MenuItem && item != nullptr) {
        const QString caption = captionOf(*item, true);
        const COrnMenu::ItemKind kind = kindOf(*item, widget);
        QSize measured = COrnMenu::measureItem(caption, kind);
        // Eight pixels a character leave room for Latin letters; wider characters (Chinese,
        // Japanese, Korean) would be cut off, so the item grows to hold its whole text.
        if (kind != COrnMenu::ItemKind::Separator)
            measured.setWidth(std::max(measured.width(),
                                       COrnMenu::kTextLeft + kTextRightRoom +
                                           item->fontMetrics.horizontalAdvance(COrnMenu::plainText(caption))));
        return measured;
    }
    return QProxyStyle::sizeFromContents(type, option, size, widget);
}

int COrnMenuStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                               const QWidget* widget) const {
    switch (metric) {
    case PM_MenuHMargin:
    case PM_MenuVMargin:
    case PM_MenuPanelWidth:
    case PM_MenuDesktopFrameWidth:
        return 0;
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

void COrnMenuStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                  QPainter* painter, const QWidget* widget) const {
    if (element == PE_FrameMenu || element == PE_PanelMenu)
        return;
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

} // namespace skin
