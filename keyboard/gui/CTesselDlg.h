#pragma once

#include "common/keys/MacVkAndText.h"
#include "common/macros/MacroLibrary.h"
#include "common/skin/KeyboardMenuData.h"
#include "common/skin/SkinLayout.h"
#include "keyboard/app/KbAppModel.h"
#include "keyboard/app/KbMacroEncoderWriter.h"
#include "keyboard/app/KbSyncWorker.h"
#include "keyboard/gui/KbPage.h"
#include "platform/ui/InterfaceFonts.h"
#include "platform/ui/SkinnedWindow.h"
#include "platform/ui/TrayIcon.h"

#include <QTimer>

#include <array>
#include <functional>
#include <memory>
#include <string>

class QLineEdit;

namespace kb {
class KbHidLink;
}
namespace skin {
class PopupOwner;
}

namespace tessel {

class KbKeysPage;
class KbLightingPage;
class KbMacroPageSlot;
class KbProfileControls;

// Why the start-up cannot go on, in the order the checks are made.
enum class StartupProblem { None, NoKeyboard, IdentityFailed, BadCurrentProfile, BadProfileCount };

// The keyboard program's main window: a skinned, frameless window holding the three pages
// (keys, macros, lighting), the main buttons, the profile controls and the notification-area
// icon. initialise() runs the start-up in its fixed order; every problem is shown in the
// skinned warning box. The pages draw and handle themselves; the window routes the pointer,
// the messages and the main buttons.
class CTesselDlg : public ui::SkinnedWindow, public skin::SkinReportSink, public KbPageHost {
    Q_OBJECT
public:
    enum class Page { Keys = 2, Macros = 3, Lighting = 4 };
    enum class WarningPlacement { Centred, BesideWindow };
    using EndHandler = std::function<void(int status)>;

    CTesselDlg(kb::KbHidLink& link, std::filesystem::path programFolder);
    ~CTesselDlg() override;

    // Runs the start-up; None when the window is ready to be shown. On any other result the
    // user has been told, the release frame has gone out where a keyboard is open, and the
    // program ends.
    StartupProblem initialise();

    // Called when the program must end (exit command, keyboard removed).
    void setEndHandler(EndHandler handler) { m_endHandler = std::move(handler); }

    int showWarning(const std::string& message) override;
    std::string tipText(int entry) const;

    // Commands of the main buttons and the notification icon.
    void hideToTray();
    void exitProgram();
    void showPage(Page page);
    // Language buttons 10 (VER_SEL 5) and 11 (VER_SEL 1).
    void switchLanguage(int verSel);
    // While a macro is recorded, clicks elsewhere are refused with a message.
    void setRecording(bool recording) { m_recording = recording; }
    bool recording() const { return m_recording; }
    // The macro folder was changed by another program (tesselctl through the bus): the macro
    // page, the macro names on the keys and the next Apply read it again.
    void macroFolderChanged();

    bool onMessage(const ui::WindowMessage& message) override;
    void report(skin::SkinProblem problem, const std::filesystem::path& file, int key) override;

    // KbPageHost.
    QWidget& window() override { return *this; }
    kb::KbAppModel& model() override { return m_model; }
    const ui::InterfaceFonts& fonts() const override { return m_fonts; }
    const skin::KeyboardMainLayout& mainLayout() const override { return m_main; }
    skin::PopupOwner& popups() override { return *m_popups; }
    skin::KeyboardMenuData& menuData() override { return m_menu; }
    void openKeySettings(int keyIndex) override;
    void redraw() override { update(); }

    // What tests and the benchmark look at.
    const kb::ProgramPaths& paths() const { return m_model.paths(); }
    Page page() const { return m_page; }
    const KbHits& hits() const { return m_hits; }
    int mainIndex() const { return m_hits.main; }
    QString profileBoxText() const;
    QLineEdit* profileBox() const;
    ui::TrayIcon* trayIcon() const { return m_tray.get(); }
    bool synchronising() const { return m_sync && m_sync->isBusy(); }
    // Apply, as the main button does; false when a run is going on already or the keyboard
    // is lent.
    bool startApply();
    // Lets go of the keyboard for another program (tesselctl --standalone --take-over): the
    // link is closed and the window says so; false while Apply runs.
    bool lendKeyboard(const QString& borrower);
    // Opens the keyboard again and reads the current profile (its number too) again from the
    // settings, which the borrower may have changed. False when the keyboard is not found.
    bool takeKeyboardBack();
    bool keyboardLent() const { return m_lent; }
    kb::KbSyncResult::End lastSyncEnd() const {
        return m_sync ? m_sync->lastResult().end : kb::KbSyncResult::End::None;
    }
    const std::array<std::string, 5>& profileNames() const { return m_model.store().names(); }
    long currentProfile() const { return m_model.store().currentProfile(); }
    KbKeysPage& keysPage() const { return *m_keysPage; }
    KbLightingPage& lightingPage() const { return *m_lightingPage; }
    KbMacroPageSlot& macroPage() const { return *m_macroPage; }
    KbProfileControls& profileControls() const { return *m_profiles; }
    // The macro folder the synchronisation reads its macros from (empty before the first Apply).
    std::filesystem::path syncMacroFolder() const;
    // What the status area shows about the synchronisation ("" when nothing).
    const QString& syncStatus() const { return m_syncStatus; }
    QString aboutText() const;
    void showAbout();

signals:
    void firstPaintDone();
    void pagePainted();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    StartupProblem reportStartupFailure(StartupProblem problem);
    void applyLanguageFonts();
    void loadTexts();
    void loadSkin();
    void buildOutline();
    void createTrayIcon();
    void createPopups();
    void handleDeviceChange(const ui::WindowMessage& message);
    void clickMainButton(int index);
    bool refusedWhileRecording() const;
    KbHits hitsAt(QPoint point) const;
    void updateHits(QPoint point);
    KbPage& currentPage() const;
    void createSyncWorker();
    void watchSync();
    void drawSyncStatus(QPainter& painter);
    void stopSync();
    void runPendingAfterSync();
    void end(int status);

    kb::KbHidLink& m_link;
    kb::KbAppModel m_model;
    ui::InterfaceFonts m_fonts;
    skin::KeyboardMainLayout m_main;
    skin::KeyboardMenuData m_menu;
    std::unique_ptr<skin::PopupOwner> m_popups;
    std::unique_ptr<KbKeysPage> m_keysPage;
    std::unique_ptr<KbMacroPageSlot> m_macroPage;
    std::unique_ptr<KbLightingPage> m_lightingPage;
    std::unique_ptr<KbProfileControls> m_profiles;
    KbHits m_hits;
    Page m_page = Page::Keys;
    bool m_leftDown = false;
    bool m_ready = false;
    bool m_firstPaint = true;
    bool m_recording = false;
    bool m_lent = false;
    WarningPlacement m_placement = WarningPlacement::Centred;
    std::unique_ptr<ui::TrayIcon> m_tray;
    // The synchronisation: its key table, macro library and encoder follow the language.
    int m_syncLanguage = -1;
    std::unique_ptr<keys::MacVkAndText> m_keyTable;
    std::unique_ptr<macros::KbMacroLibrary> m_macroLibrary;
    std::unique_ptr<kb::KbMacroEncoderWriter> m_macroWriter;
    std::unique_ptr<kb::KbSyncWorker> m_sync;
    QTimer m_syncWatch;
    // What waits for a running synchronisation to end: Close's reload, a language switch.
    struct {
        bool reload = false;
        int language = -1;
    } m_pendingAfterSync;
    QString m_syncStatus;
    int m_syncDone = 0;
    int m_syncTotal = 0;
    EndHandler m_endHandler;
};

} // namespace tessel
