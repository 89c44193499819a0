/*
 * Runs the profile controls of the keyboard window: a line edit that renames the current profile
 * as it is typed, a profile menu that switches profiles, and a file menu that imports, exports,
 * resets, adds or deletes them. Both menus open as skinned popups through the host. Their choices
 * come back as window messages, which onMessage turns into calls on the model's profile store.
 * After each store change, the box is refilled from the store, the window is redrawn and any
 * warning the store returned is shown. File dialogs go through a replaceable chooser and start in
 * the folder of the last chosen file.
 */
#include "keyboard/gui/KbProfileControls.h"

#include "common/skin/CMenuDlg.h"
#include "common/skin/KeyboardMenuData.h"
#include "common/skin/PopupOutcome.h"
#include "common/skin/PopupOwner.h"
#include "common/skin/SkinLayout.h"
#include "keyboard/app/KbAppModel.h"
#include "keyboard/gui/ProductInfo.h"
#include "platform/ui/InterfaceFonts.h"

#include <algorithm>

#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>

namespace tessel {

namespace {

// Entry of the model's unique names that titles both the import and the export dialog.
constexpr int kFileDialogTitle = 61;
constexpr int kMenuRowHeight = 30; // the profile menu's 12 rows in its 360 pixels
constexpr int kMenuHeight = 360;
// One row for each of the five file commands, so the file menu is 5 × 30 = 150 pixels high.
constexpr int kFileMenuRows = 5;
constexpr int kFileMenuWidth = 160;

// These values arrive as the lParam of the file menu's message; any other value makes
// runFileCommand return without touching the store.
enum FileCommand { Import = 1, Export = 2, FactoryReset = 3, NewProfile = 4, DeleteProfile = 5 };

QString fromUtf8(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<int>(text.size())); }

// Returns an empty string both when the dialog is cancelled and when it is accepted with no file
// selected, so callers treat both as a cancel.
QString askFile(QWidget* parent, KbProfileControls::FileDialog kind, const QString& title, const QString& folder) {
    QFileDialog dialog(parent);
    KbProfileControls::configureFileDialog(dialog, kind, title, folder);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

} // namespace

// Qt's own dialog (never the desktop's portal), for INI files, starting in the given folder.
void KbProfileControls::configureFileDialog(QFileDialog& dialog, FileDialog kind, const QString& title,
                                            const QString& folder) {
    dialog.setWindowTitle(title);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilter(QStringLiteral("All Files (*.ini)"));
    dialog.setDirectory(folder);
    dialog.setDefaultSuffix(QStringLiteral("ini"));
    if (kind == FileDialog::Save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
}

// The default chooser opens a real dialog over the host window; setFileChooser can replace it. The
// first dialog starts in the program folder.
KbProfileControls::KbProfileControls(KbPageHost& host, StartSync startSync)
    : m_host(host), m_startSync(std::move(startSync)) {
    m_chooser = [this](FileDialog kind, const QString& title, const QString& folder) {
        return askFile(&m_host.window(), kind, title, folder);
    };
    m_lastFolder = QString::fromStdString(m_host.model().programFolder().string());
}

// The box is a child of the host window, so Qt deletes it with the window. Using the window as the
// connection's context also ends the connection when the window goes. Geometry and text are set
// only after the signal is connected.
void KbProfileControls::createBox() {
    m_box = new QLineEdit(&m_host.window());
    m_box->setObjectName(QStringLiteral("profileBox%1").arg(kProfileBoxId));
    m_box->setAlignment(Qt::AlignCenter);
    m_box->setFrame(false);
    m_box->setStyleSheet(QStringLiteral(
        "QLineEdit { background: #08090b; color: #d8dce2; selection-background-color: #0c5e58; }"));
    QObject::connect(m_box, &QLineEdit::textEdited, &m_host.window(), [this](const QString& text) { onBoxEdited(text); });
    placeBox();
    showCurrentName();
}

// Does nothing until createBox has run. Called again when the fonts or the main layout change, so
// it reads both each time.
void KbProfileControls::placeBox() {
    if (m_box == nullptr)
        return;
    m_box->setFont(m_host.fonts().main());
    m_box->setGeometry(m_host.mainLayout().editRect.toQRect());
}

void KbProfileControls::showCurrentName() {
    if (m_box == nullptr)
        return;
    // While the flag is set, onBoxEdited ignores any edit signal, so writing the store's name into
    // the box never renames the profile.
    m_settingText = true;
    m_box->setText(fromUtf8(m_host.model().store().currentName()));
    m_settingText = false;
}

// Every change the user makes renames the profile at once (command 1001 of the box).
void KbProfileControls::onBoxEdited(const QString& text) {
    if (m_settingText)
        return;
    // The store returns the name it actually kept. If that differs from the typed text, the box is
    // rewritten to match it. setText also moves the cursor to the end of the box.
    const std::string shown = m_host.model().store().rename(text.toStdString());
    if (fromUtf8(shown) != text)
        showCurrentName();
}

void KbProfileControls::openProfileMenu() {
    const kb::KbProfileStore& store = m_host.model().store();
    skin::KeyboardMenuData& menu = m_host.menuData();
    // Only the first profileCount names become rows, so names() must hold at least that many
    // entries.
    menu.rows.assign(store.names().begin(), store.names().begin() + store.profileCount());
    menu.profileCount = store.profileCount();
    menu.currentProfile = store.currentProfile();
    // Above the profile box: the rows end where the box begins.
    const skin::SkinRect& box = m_host.mainLayout().editRect;
    // The menu's top edge is moved up one row height per profile. For example, with 3 profiles and
    // a box at y = 500, the corner is at y = 410 in window coordinates, before mapping to the
    // screen. The height passed is always 360.
    const QPoint corner = m_host.window().mapToGlobal(
        QPoint(box.x, box.y - store.profileCount() * kMenuRowHeight));
    m_host.popups().OpenPopup(kProfileMenuKind, corner.x(), corner.y(), box.width, kMenuHeight);
}

void KbProfileControls::openFileMenu() {
    // Below the FILE button, right-aligned with it and wide enough for the longest command.
    const skin::SkinRect& button = m_host.mainLayout().layout.rects[kFileButton];
    // For example, a 60-pixel button gives a 160-pixel menu starting 100 pixels left of the
    // button, so the right edges of the button and the menu line up.
    const int width = std::max(button.width, kFileMenuWidth);
    const QPoint corner = m_host.window().mapToGlobal(QPoint(button.x + button.width - width, button.y + button.height));
    m_host.popups().OpenPopup(kFileMenuKind, corner.x(), corner.y(), width, kFileMenuRows * kMenuRowHeight);
}

// Returns true for both popup messages, so the caller stops looking for another handler even when
// a file command is ignored.
bool KbProfileControls::onMessage(const ui::WindowMessage& message) {
    kb::KbAppModel& model = m_host.model();
    switch (message.message) {
    case skin::popupmsg::ProfileChosen: {
        // The popup has already written the chosen row into the menu data. The store may refuse
        // the switch, so the current profile is read back from the store rather than taken from
        // the choice.
        const kb::KbWarning warning = model.store().switchProfile(m_host.menuData().currentProfile);
        m_host.menuData().currentProfile = model.store().currentProfile();
        showCurrentName();
        m_host.redraw();
        tell(warning);
        return true;
    }
    case skin::popupmsg::FileCommand:
        // Only a file command sent for the FILE button runs; the message is still claimed when it
        // came from another button.
        if (message.wParam == static_cast<uintptr_t>(kFileButton))
            runFileCommand(static_cast<int>(message.lParam));
        return true;
    default:
        return false;
    }
}

// A chosen file moves the remembered folder to that file's directory, so the next dialog opens
// there. A cancel leaves the folder as it was.
QString KbProfileControls::chooseFile(FileDialog kind) {
    const QString title = fromUtf8(m_host.model().names().uniqueName(kFileDialogTitle));
    const QString file = m_chooser(kind, title, m_lastFolder);
    if (!file.isEmpty())
        m_lastFolder = QFileInfo(file).absolutePath();
    return file;
}

// Cancelled dialogs and unknown commands return before the refresh. Every other command refreshes
// the box and redraws the window before any warning is shown.
void KbProfileControls::runFileCommand(int command) {
    kb::KbProfileStore& store = m_host.model().store();
    kb::KbWarning warning;
    switch (command) {
    case Import: {
        const QString file = chooseFile(FileDialog::Open);
        if (file.isEmpty())
            return; // a cancelled dialog changes nothing
        warning = store.importProfile(file.toStdString());
        break;
    }
    case Export: {
        const QString file = chooseFile(FileDialog::Save);
        if (file.isEmpty())
            return;
        warning = store.exportProfile(file.toStdString());
        break;
    }
    case FactoryReset:
        // The store gets the sync callback because a factory reset writes to the keyboard straight
        // away.
        warning = store.factoryReset(m_startSync);
        break;
    case NewProfile:
        warning = store.newProfile();
        break;
    case DeleteProfile:
        warning = store.deleteProfile();
        break;
    default:
        return;
    }
    showCurrentName();
    m_host.redraw();
    tell(warning);
}

// An empty warning shows nothing, and the value returned by showWarning is not used.
void KbProfileControls::tell(const kb::KbWarning& warning) {
    if (warning)
        m_host.showWarning(m_host.model().warningText(warning));
}

} // namespace tessel
