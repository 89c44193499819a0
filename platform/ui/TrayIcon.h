#pragma once

#include <QIcon>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QMenu;
class QSystemTrayIcon;

namespace ui {

// The notification-area icon with its two-entry menu (show, exit). Notices go to the owner
// window as messages: a double click posts TrayNotify (wParam = icon id, lParam =
// MouseLeftDoubleClick); the menu entries post Command with their command identifiers.
// Where the desktop offers no notification area, available() is false and the owner must
// not hide its window there.
class TrayIcon : public QObject {
    Q_OBJECT
public:
    struct Entries {
        int iconId = 0;
        QString tip;
        QString showText;
        int showCommand = 0;
        QString exitText;
        int exitCommand = 0;
    };

    TrayIcon(QObject* owner, const QIcon& icon, Entries entries);
    ~TrayIcon() override;

    static bool available();

    void add();    // shows the icon (once; a second call changes nothing)
    void remove(); // hides it
    bool isShown() const;
    void setTexts(const QString& showText, const QString& exitText);
    // Adds a checkable entry between the two others; its check mark is read from isOn each
    // time the menu opens, and a click calls setOn with the opposite state.
    void setToggleEntry(const QString& text, std::function<bool()> isOn,
                        std::function<void(bool)> setOn);
    // Adds an About entry between the other two (kept when the texts change).
    void setAbout(const QString& text, int command);
    QMenu* menu() const { return m_menu.get(); }

    // What a click on a menu entry does; public so that tests can drive the menu.
    void choose(int command);
    void doubleClick();

private:
    QObject* m_owner;
    Entries m_entries;
    QString m_toggleText;
    std::function<bool()> m_toggleIsOn;
    std::function<void(bool)> m_toggleSetOn;
    QString m_aboutText;
    int m_aboutCommand = 0;
    std::unique_ptr<QMenu> m_menu;
    std::unique_ptr<QSystemTrayIcon> m_icon;
};

} // namespace ui
