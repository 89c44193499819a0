// The main window's synchronisation (Apply) and its status line, and the About text.
#include "keyboard/gui/CTesselDlg.h"

#include "keyboard/device/KbHidLink.h"
#include "keyboard/gui/KbProfileControls.h"
#include "keyboard/gui/KbMacroPageSlot.h"
#include "keyboard/gui/ProductInfo.h"

#include <QCloseEvent>
#include <QPainter>

namespace tessel {

namespace {

constexpr int kHintRecord = 16; // the hint line of the keys page; Apply reports there
const QColor kStatusColour(0xC8, 0xC8, 0xC8);
const QColor kProgressColour(0x2D, 0xC8, 0xB4);

QString fromUtf8(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<int>(text.size())); }

} // namespace

// The worker, its key table and macro library belong to one language: the library reads the
// language's macro folder and the table translates its key names. They are built again when
// the language has changed since, before the next run.
void CTesselDlg::createSyncWorker() {
    m_sync.reset();
    m_macroWriter.reset();
    m_macroLibrary.reset();
    m_keyTable = std::make_unique<keys::MacVkAndText>(keys::CallerKind::Keyboard, m_model.languageIndex());
    m_macroLibrary = std::make_unique<macros::KbMacroLibrary>(m_model.macroFolder(), paths().factoryMacroFolder,
                                                              *m_keyTable);
    m_macroLibrary->loadGroupList();
    m_macroWriter = std::make_unique<kb::KbMacroEncoderWriter>(*m_macroLibrary);
    m_sync = std::make_unique<kb::KbSyncWorker>(kb::KbSyncParts{
        m_link, m_model.settings(), m_model.keys(), m_model.store(), m_macroWriter.get(), {}});
    m_syncLanguage = m_model.languageIndex();
    m_model.store().setBusyCheck([this] { return m_sync && m_sync->isBusy(); });
    // Warnings arise on the worker thread; the box is shown on the window's thread and the
    // worker waits for the answer.
    m_sync->setWarningHandler([this](const kb::KbWarning& warning) {
        QMetaObject::invokeMethod(
            this, [this, warning] { showWarning(m_model.warningText(warning)); },
            Qt::BlockingQueuedConnection);
    });
    m_sync->setProgressHandler([this](int done, int total, const char* what) {
        const QString step = QString::fromUtf8(what);
        QMetaObject::invokeMethod(this, [this, done, total, step] {
            // A step that arrives after the run has ended would cover its outcome, which
            // watchSync shows, with "Writing to the keyboard" for good.
            if (!m_sync || !m_sync->isBusy())
                return;
            m_syncDone = done;
            m_syncTotal = total;
            m_syncStatus = QStringLiteral("Writing to the keyboard: %1").arg(step);
            update();
        }, Qt::QueuedConnection);
    });
}

void CTesselDlg::macroFolderChanged() {
    m_macroPage->reloadFolder();
    m_model.loadMacroNames();
    // The synchronisation's library holds the group list it read when it was built; a run
    // going on keeps it, the next one builds it again.
    if (!synchronising())
        m_syncLanguage = -1;
    update();
}

std::filesystem::path CTesselDlg::syncMacroFolder() const {
    return m_macroLibrary ? m_macroLibrary->macroFolder() : std::filesystem::path();
}

// Apply: writes the whole profile into the keyboard on the worker; a second Apply while a
// run goes on starts nothing. The window stays responsive and shows the steps as they go.
bool CTesselDlg::startApply() {
    if (m_sync && m_sync->isBusy())
        return false;
    if (m_lent) {
        update();
        return false;
    }
    if (!m_sync || m_syncLanguage != m_model.languageIndex())
        createSyncWorker();
    m_syncDone = 0;
    m_syncTotal = 0;
    m_syncStatus = QStringLiteral("Writing to the keyboard...");
    // The run's first step: the macro on the macro page goes to its group file. It is done
    // here, on the window's thread that owns the page, before the worker reads the groups;
    // from the worker it would have to wait for this thread, which may be waiting for it.
    m_macroPage->saveSelectedMacro();
    if (!m_sync->startSync()) {
        m_syncStatus.clear();
        return false;
    }
    m_syncWatch.start();
    update();
    return true;
}

bool CTesselDlg::lendKeyboard(const QString& borrower) {
    if (synchronising())
        return false;
    m_link.close();
    m_lent = true;
    m_syncDone = 0;
    m_syncTotal = 0;
    // Language 0 is the Chinese text set; the others read English here.
    m_syncStatus = m_model.languageIndex() == 0
                       ? QString::fromUtf8("键盘已交给另一个程序使用，直到它结束。")
                       : QStringLiteral("The keyboard is lent to %1 until it ends.").arg(borrower);
    update();
    return true;
}

bool CTesselDlg::takeKeyboardBack() {
    if (!m_lent)
        return m_link.isOpen();
    m_lent = false;
    const bool opened = m_link.open();
    // What the borrower wrote to the keyboard came from the settings file, maybe from another
    // profile (apply --profile N): the window shows that profile, not the copy it held before.
    if (!m_model.store().loadInit())
        m_menu.currentProfile = m_model.store().currentProfile();
    m_model.reloadCurrentProfile();
    m_profiles->showCurrentName();
    m_syncStatus = opened ? QStringLiteral("tessel has the keyboard again.")
                          : QStringLiteral("The keyboard did not come back; plug it in again.");
    update();
    return opened;
}

void CTesselDlg::watchSync() {
    if (!m_sync || m_sync->isBusy())
        return;
    m_syncWatch.stop();
    using End = kb::KbSyncResult::End;
    switch (m_sync->lastResult().end) {
    case End::Applied:
        m_syncStatus = QStringLiteral("The keyboard has the profile.");
        m_syncDone = m_syncTotal;
        break;
    case End::NoKeyboard:
    case End::KeyboardLost:
        m_syncStatus = QStringLiteral("Not applied: the keyboard is gone.");
        break;
    case End::MacroAreaStopped:
        m_syncStatus = QStringLiteral("Not applied: the macros did not fit into the keyboard.");
        break;
    case End::None:
        m_syncStatus.clear();
        break;
    }
    update();
    runPendingAfterSync();
}

// The status of Apply replaces the hint line: the step text and a thin bar under it.
void CTesselDlg::drawSyncStatus(QPainter& painter) {
    if (m_syncStatus.isEmpty() || m_main.layout.size() <= kHintRecord)
        return;
    const skin::SkinRect& hint = m_main.layout.rects[kHintRecord];
    skin::drawButton(painter, currentPage().pictures().normal, hint);
    skin::drawCaption(painter, hint, m_syncStatus, m_fonts.main(), kStatusColour);
    if (m_syncTotal > 0) {
        const int width = hint.width * std::min(m_syncDone, m_syncTotal) / m_syncTotal;
        painter.fillRect(QRect(hint.x, hint.y + hint.height, width, 3), kProgressColour);
    }
}

QString CTesselDlg::aboutText() const {
    const std::string keyboard = m_link.isOpen() ? m_link.devicePath() : std::string("none");
    return QStringLiteral("tessel %1\n%2\nLicence: %4\nKeyboard: %3")
        .arg(QStringLiteral(TC_VERSION), QString::fromUtf8(kProductTitle), fromUtf8(keyboard), QString::fromUtf8(kLicence));
}

void CTesselDlg::showAbout() {
    showAndRestore();
    showWarning(aboutText().toStdString());
}

void CTesselDlg::closeEvent(QCloseEvent* event) {
    // Closing only hides the window; the program goes on in the notification area.
    event->ignore();
    hideToTray();
}

} // namespace tessel
