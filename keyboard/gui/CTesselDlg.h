#pragma once

#include "common/keys/TextTables.h"
#include "common/skin/SkinHitTest.h"
#include "common/skin/SkinLayout.h"
#include "common/skin/SkinPaint.h"
#include "common/keys/MacVkAndText.h"
#include "common/macros/MacroLibrary.h"
#include "keyboard/app/KbAppModel.h"
#include "keyboard/app/KbMacroEncoderWriter.h"
#include "keyboard/app/KbSyncWorker.h"
#include "platform/ui/InterfaceFonts.h"
#include "platform/ui/SkinnedWindow.h"
#include "platform/ui/TrayIcon.h"

#include <array>
#include <functional>
#include <memory>
#include <string>

class QLineEdit;

namespace kb {
class KbHidLink;
}

namespace tessel {

// The keyboard program's main window: a skinned, frameless window with the keys page, the
// profile box and the notification-area icon. initialise() runs the start-up in its fixed
// order; every problem is shown in the skinned warning box.
// Why the start-up cannot go on, in the order the checks are made.
enum class StartupProblem { None, NoKeyboard, IdentityFailed, BadCurrentProfile, BadProfileCount };

class CTesselDlg : public ui::SkinnedWindow, public skin::SkinReportSink {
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

    int showWarning(const std::string& message);
    std::string tipText(int entry) const;

    // Commands of the main buttons and the notification icon.
    void hideToTray();
    void exitProgram();

    bool onMessage(const ui::WindowMessage& message) override;
    void report(skin::SkinProblem problem, const std::filesystem::path& file, int key) override;

    // What tests and the benchmark look at.
    const kb::ProgramPaths& paths() const { return m_model.paths(); }
    kb::KbAppModel& model() { return m_model; }
    const skin::KeyboardMainLayout& mainLayout() const { return m_main; }
    const ui::InterfaceFonts& fonts() const { return m_fonts; }
    int mainIndex() const { return m_hover.index(); }
    QString profileBoxText() const;
    ui::TrayIcon* trayIcon() const { return m_tray.get(); }
    bool synchronising() const { return m_sync && m_sync->isBusy(); }
    const std::array<std::string, 5>& profileNames() const { return m_model.store().names(); }
    long currentProfile() const { return m_model.store().currentProfile(); }

signals:
    void firstPaintDone();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    StartupProblem reportStartupFailure(StartupProblem problem);
    void loadTexts();
    void buildOutline();
    void createProfileBox();
    void createTrayIcon();
    void handleDeviceChange(const ui::WindowMessage& message);
    void clickMainButton(int index);
    void openKeySettings(int keyIndex);
    void startApply();
    void createSyncWorker();
    void stopSync();
    void end(int status);
    int lastHitRecord() const;
    QString captionFor(int record) const;

    kb::KbHidLink& m_link;
    kb::KbAppModel m_model;
    ui::InterfaceFonts m_fonts;
    skin::KeyboardMainLayout m_main;
    skin::SkinPictureSet m_pictures;
    skin::HoverTracker m_hover;
    Page m_page = Page::Keys;
    bool m_leftDown = false;
    bool m_ready = false;
    bool m_firstPaint = true;
    WarningPlacement m_placement = WarningPlacement::Centred;
    QLineEdit* m_profileBox = nullptr;
    std::unique_ptr<ui::TrayIcon> m_tray;
    // The synchronisation: its macro library and encoder live as long as the window.
    std::unique_ptr<keys::MacVkAndText> m_keyTable;
    std::unique_ptr<macros::KbMacroLibrary> m_macroLibrary;
    std::unique_ptr<kb::KbMacroEncoderWriter> m_macroWriter;
    std::unique_ptr<kb::KbSyncWorker> m_sync;
    EndHandler m_endHandler;
};

} // namespace tessel
