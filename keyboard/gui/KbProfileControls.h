#pragma once

#include "keyboard/app/KbWarning.h"
#include "keyboard/gui/KbPage.h"

#include <QString>

#include <functional>

class QFileDialog;
class QLineEdit;

namespace tessel {

// The profile controls every page shares: the profile name box (renaming on every change),
// the profile menu above it (switching) and the file menu (import, export, factory reset,
// new, delete) with its file dialogs. Refusals are shown in the skinned warning box.
class KbProfileControls {
public:
    enum class FileDialog { Open, Save };
    // Asks for a file; an empty text when the user cancels.
    using FileChooser = std::function<QString(FileDialog kind, const QString& title, const QString& folder)>;
    // Starts a synchronisation (factory reset writes the keyboard at once).
    using StartSync = std::function<bool()>;

    KbProfileControls(KbPageHost& host, StartSync startSync);

    void createBox();
    void placeBox();
    QLineEdit* box() const { return m_box; }
    // Shows the current profile's name again (after a switch, an import, a reload).
    void showCurrentName();

    void openProfileMenu();
    void openFileMenu();
    bool onMessage(const ui::WindowMessage& message);

    void setFileChooser(FileChooser chooser) { m_chooser = std::move(chooser); }
    // How the import and export dialogs are set up.
    static void configureFileDialog(QFileDialog& dialog, FileDialog kind, const QString& title,
                                    const QString& folder);
    const QString& lastFolder() const { return m_lastFolder; }

    static constexpr int kProfileMenuKind = 0;
    static constexpr int kFileMenuKind = 9;
    static constexpr int kProfileButton = 8;
    static constexpr int kFileButton = 9;

private:
    void onBoxEdited(const QString& text);
    void runFileCommand(int command);
    QString chooseFile(FileDialog kind);
    void tell(const kb::KbWarning& warning);

    KbPageHost& m_host;
    StartSync m_startSync;
    QLineEdit* m_box = nullptr;
    FileChooser m_chooser;
    QString m_lastFolder;
    bool m_settingText = false;
};

} // namespace tessel
