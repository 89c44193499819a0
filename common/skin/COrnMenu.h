#pragma once

#include "common/skin/PopupContext.h"

#include <QRect>
#include <QSize>
#include <QString>

#include <vector>

class QMenu;
class QPainter;

namespace skin {

// The owner-drawn look of the program's remaining standard menus (the tray menu and the macro
// editor's right-click menus): teal items with white text, a blue-to-cyan gradient under the
// selected item, a red and blue line for separators, lavender submenu entries at the top.
class COrnMenu {
public:
    static constexpr int kKeyboardLimit = 50;
    static constexpr int kMouseLimit = 30;
    static constexpr int kTextLeft = 10; // where an item's text starts

    enum class ItemKind { Separator, TopLevel, Ordinary };

    // One record per item: its text, the running number of the non-separator items and its
    // identifier (0 separators, -2 submenu entries of the menu itself, -1 deeper ones).
    struct Record {
        QString text;
        int number = 0;
        int identifier = 0;
    };

    explicit COrnMenu(PopupProgram program);

    // Makes every item of menu and of its submenus owner-drawn. Items past the program's
    // limit are still drawn alike but get no record.
    void attach(QMenu* menu);
    const std::vector<Record>& records() const { return m_records; }
    int limit() const { return m_limit; }

    static QSize measureItem(const QString& text, ItemKind kind);
    static void drawItem(QPainter& painter, const QRect& rect, ItemKind kind, bool selected,
                         const QString& text);
    // The text as shown: without the mnemonic marker and the shortcut part.
    static QString plainText(const QString& text);

private:
    void collect(QMenu* menu, bool topLevel);

    int m_limit;
    int m_running = 0;
    std::vector<Record> m_records;
};

} // namespace skin
