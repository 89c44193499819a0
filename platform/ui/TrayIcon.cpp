/*
 * Puts an icon with a context menu in the notification area and turns each user action into a
 * window message posted to the owner. A menu choice becomes a Command message carrying the command
 * number. A double-click becomes TrayNotify with the icon id, and the closing menu posts Null.
 * setTexts rebuilds the whole menu, so setToggleEntry and setAbout call it to add their entries,
 * always in the order show, toggle, about, exit.
 */
#include "platform/ui/TrayIcon.h"

#include "platform/ui/MessageBus.h"

#include <QMenu>
#include <QSystemTrayIcon>

namespace ui {

TrayIcon::TrayIcon(QObject* owner, const QIcon& icon, Entries entries)
    : m_owner(owner), m_entries(std::move(entries)), m_menu(std::make_unique<QMenu>()),
      m_icon(std::make_unique<QSystemTrayIcon>(icon)) {
    setTexts(m_entries.showText, m_entries.exitText);
    m_icon->setToolTip(m_entries.tip);
    // setContextMenu does not take ownership, so m_menu keeps the menu alive for the icon's
    // lifetime.
    m_icon->setContextMenu(m_menu.get());
    connect(m_icon.get(), &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                // Single clicks and other activation reasons are ignored.
                if (reason == QSystemTrayIcon::DoubleClick)
                    doubleClick();
            });
    // After the menu closes the owner gets a null message, so that it wakes and finishes
    // whatever the menu's choice started.
    connect(m_menu.get(), &QMenu::aboutToHide, this,
            [this] { MessageBus::post(m_owner, msg::Null); });
}

TrayIcon::~TrayIcon() { remove(); }

bool TrayIcon::available() { return QSystemTrayIcon::isSystemTrayAvailable(); }

void TrayIcon::add() {
    if (!m_icon->isVisible())
        m_icon->show();
}

void TrayIcon::remove() {
    // The null check lets remove run even when the icon is absent.
    if (m_icon && m_icon->isVisible())
        m_icon->hide();
}

bool TrayIcon::isShown() const { return m_icon->isVisible(); }

void TrayIcon::setTexts(const QString& showText, const QString& exitText) {
    m_entries.showText = showText;
    m_entries.exitText = exitText;
    // clear deletes the actions the menu owns, and with the old toggle action go its aboutToShow
    // connections. Rebuilding therefore never piles up handlers.
    m_menu->clear();
    m_menu->addAction(showText, this, [this] { choose(m_entries.showCommand); });
    if (m_toggleIsOn) {
        QAction* toggle = m_menu->addAction(m_toggleText);
        toggle->setCheckable(true);
        toggle->setChecked(m_toggleIsOn());
        // triggered passes the new checked state, which goes straight to the setter.
        connect(toggle, &QAction::triggered, this, [this](bool checked) { m_toggleSetOn(checked); });
        // The state can change outside the program (the desktop's session settings).
        connect(m_menu.get(), &QMenu::aboutToShow, toggle,
                [this, toggle] { toggle->setChecked(m_toggleIsOn()); });
    }
    // A command of 0 means no about entry has been set.
    if (m_aboutCommand != 0)
        m_menu->addAction(m_aboutText, this, [this] { choose(m_aboutCommand); });
    m_menu->addAction(exitText, this, [this] { choose(m_entries.exitCommand); });
}

void TrayIcon::setToggleEntry(const QString& text, std::function<bool()> isOn,
                              std::function<void(bool)> setOn) {
    m_toggleText = text;
    m_toggleIsOn = std::move(isOn);
    m_toggleSetOn = std::move(setOn);
    setTexts(m_entries.showText, m_entries.exitText);
}

void TrayIcon::setAbout(const QString& text, int command) {
    m_aboutText = text;
    m_aboutCommand = command;
    setTexts(m_entries.showText, m_entries.exitText);
}

void TrayIcon::choose(int command) {
    // The command number travels in wParam, and lParam stays 0.
    MessageBus::post(m_owner, msg::Command, static_cast<uintptr_t>(command));
}

void TrayIcon::doubleClick() {
    // wParam names which icon was clicked, and lParam names the kind of click.
    MessageBus::post(m_owner, msg::TrayNotify, static_cast<uintptr_t>(m_entries.iconId),
                     msg::MouseLeftDoubleClick);
}

} // namespace ui
