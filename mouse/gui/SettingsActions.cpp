/*
 * Carries out the window's whole-file settings actions against the session's store. Each file
 * action picks a file, through a test chooser when one is set and Qt's dialogs otherwise, then
 * calls the store. A failure's error text is shown in a message box. Import and factory reset then
 * send the profile with applyProfile and call the changed callback so the window shows the new
 * values. Export changes nothing, so it does neither.
 */
#include "mouse/gui/SettingsActions.h"

#include "mouse/app/MouseSession.h"
#include "mouse/gui/CaliperIdentity.h"
#include "mouse/gui/MousePage.h"
#include "mouse/gui/MouseMessageBox.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QWidget>

namespace caliper {

SettingsActions::SettingsActions(QWidget& window, mouse::MouseSession& session, std::function<void()> changed)
    : m_window(window), m_session(session), m_changed(std::move(changed)),
      m_website(QString::fromUtf8(kWebsiteAddress)) {}

QString SettingsActions::chooseFile(bool save) const {
    // An installed chooser replaces the dialogs completely, so tests never open a window.
    if (m_chooser)
        return m_chooser(save);
    const QString filter = QStringLiteral("Settings (*.ini);;All files (*)");
    const QString title = m_window.windowTitle();
    // The save dialog suggests caliper.ini; both dialogs list .ini files first.
    return save ? QFileDialog::getSaveFileName(&m_window, title, QStringLiteral("caliper.ini"), filter)
                : QFileDialog::getOpenFileName(&m_window, title, QString(), filter);
}

void SettingsActions::tell(const QString& text) const { MouseMessageBox::show(&m_window, m_window.windowTitle(), text); }

// A settings file of this program takes the place of config.ini and is sent at once; any
// other file is refused and nothing changes.
void SettingsActions::importSettings() {
    const QString file = chooseFile(false);
    // An empty path means the user cancelled, and nothing is changed.
    if (file.isEmpty())
        return;
    const mouse::StoreResult result = m_session.store().importFrom(file.toStdString());
    if (!result.ok) {
        tell(fromUtf8(result.error));
        return;
    }
    // The profile is sent and the window redrawn only after a successful import.
    m_session.applyProfile();
    m_changed();
}

void SettingsActions::exportSettings() {
    const QString file = chooseFile(true);
    if (file.isEmpty())
        return;
    if (const mouse::StoreResult result = m_session.store().exportTo(file.toStdString()); !result.ok)
        tell(fromUtf8(result.error));
}

void SettingsActions::factoryReset() {
    // A reset needs no file; the store is reset, then the profile is sent and shown like an
    // import.
    m_session.store().reset();
    m_session.applyProfile();
    m_changed();
}

// The desktop's URL handler opens the page; the address is ours and never passes a shell.
void SettingsActions::openWebsite() {
    // An installed opener replaces the desktop handler. A false result is reported with the
    // address and a text in the session's language.
    const bool opened = m_opener ? m_opener(m_website) : QDesktopServices::openUrl(m_website);
    if (!opened)
        tell(QStringLiteral("%1: %2").arg(m_website.toString(), m_session.english()
                                                                    ? QStringLiteral("no program opens web pages here")
                                                                    : QStringLiteral("没有可打开网页的程序")));
}

} // namespace caliper
