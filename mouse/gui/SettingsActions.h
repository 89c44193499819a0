#pragma once

#include <QString>
#include <QUrl>

#include <functional>

class QWidget;
namespace mouse {
class MouseSession;
}

namespace caliper {

// The window's controls that deal with whole settings files and the outside world: import
// (then apply), export, factory reset (then apply) and the product's web page. Files are
// chosen in Qt's own file dialogs; every refusal is shown to the user.
class SettingsActions {
public:
    // Asks for a settings file to import (save false) or to export to (save true); an empty
    // path when the user cancelled.
    using FileChooser = std::function<QString(bool save)>;
    using UrlOpener = std::function<bool(const QUrl& url)>;

    // changed: the window shows the profile again (labels, values).
    SettingsActions(QWidget& window, mouse::MouseSession& session, std::function<void()> changed);

    void setFileChooser(FileChooser chooser) { m_chooser = std::move(chooser); }
    void setUrlOpener(UrlOpener opener) { m_opener = std::move(opener); }
    const QUrl& website() const { return m_website; }

    void importSettings();
    void exportSettings();
    void factoryReset();
    void openWebsite();

private:
    QString chooseFile(bool save) const;
    void tell(const QString& text) const;

    QWidget& m_window;
    mouse::MouseSession& m_session;
    std::function<void()> m_changed;
    FileChooser m_chooser;
    UrlOpener m_opener;
    QUrl m_website;
};

} // namespace caliper
