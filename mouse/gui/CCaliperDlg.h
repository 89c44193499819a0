#pragma once

#include "common/keys/TextTables.h"
#include "common/skin/SkinHitTest.h"
#include "common/skin/SkinPaint.h"
#include "mouse/app/MouseSession.h"
#include "mouse/gui/MouseMainLayout.h"
#include "mouse/gui/MousePage.h"
#include "mouse/gui/SettingsActions.h"
#include "platform/ui/InterfaceFonts.h"
#include "platform/ui/SkinnedWindow.h"
#include "platform/ui/TrayIcon.h"

#include <array>
#include <functional>
#include <memory>
#include <string>

namespace caliper {

class AdvancedPage;
class ButtonsPage;
class LightingPage;
class MacroPageSlot;
class SleepWatcher;

// Why the start-up cannot go on.
enum class StartupProblem { None, NoMouse, LayoutMissing };

// The mouse program's main window: a skinned, frameless shell over the mouse session. It
// owns the controls every page shares (save, discard, apply, profiles, tabs, minimise, hide,
// import, export, factory reset, languages, web page), routes the pointer and the window
// messages to the page shown, and draws the shared controls over the page's pictures. The
// pages (buttons, advanced, macros, lighting) own their tables, hit-testing and drawing.
class CCaliperDlg : public ui::SkinnedWindow, public skin::SkinReportSink, public PageHost {
    Q_OBJECT
public:
    enum class Page { Main = 0, Advanced = 1, Macro = 2, Lighting = 3 };
    using EndHandler = std::function<void(int status)>;
    using FileChooser = SettingsActions::FileChooser;
    using UrlOpener = SettingsActions::UrlOpener;

    // Window messages of our own: the reader thread found the mouse gone; the system woke up.
    static constexpr uint32_t kMouseGoneMessage = ui::msg::App + 1;
    static constexpr uint32_t kResumedMessage = ui::msg::App + 2;
    // The key capture dialog's confirm: wParam is the captured device key code.
    static constexpr uint32_t kKeyCapturedMessage = 0x7EB;

    explicit CCaliperDlg(mouse::SessionSetup setup);
    ~CCaliperDlg() override;

    // Runs the start-up; None when the window is ready to be shown. Otherwise the user has
    // been told, the exit sequence has run and the program ends.
    StartupProblem initialise();
    void setEndHandler(EndHandler handler) { m_endHandler = std::move(handler); }
    // Whether the desktop has a notification area; the desktop's own answer unless a test
    // stands in for it.
    void setTrayAvailability(std::function<bool()> available) { m_trayAvailable = std::move(available); }
    void setFileChooser(FileChooser chooser) { m_actions.setFileChooser(std::move(chooser)); }
    void setUrlOpener(UrlOpener opener) { m_actions.setUrlOpener(std::move(opener)); }

    // Close box and hide control: the profile is written, the window goes to the tray.
    void closeToTray();
    // Tray menu exit: the button functions and the current profile number are written, the
    // exit sequence runs and the program ends with status 0.
    void exitProgram();
    // The language controls: 18 Chinese, 19 English.
    void switchLanguage(bool english);

    bool onMessage(const ui::WindowMessage& message) override;
    void report(skin::SkinProblem problem, const std::filesystem::path& file, int key) override;

    // PageHost
    mouse::MouseSession& session() override { return *m_session; }
    const keys::TextTables& texts() const override { return m_texts; }
    const QFont& font() const override { return m_fonts.main(); }
    bool english() const override { return m_session->english(); }
    std::filesystem::path skinFolder() const override { return m_setup.programDir / "skins"; }
    std::filesystem::path textFolder() const override;
    QWidget* window() override { return this; }
    bool pageShown(const MousePage* page) const override;
    void repaint(const QRegion& area) override;
    void captureKey(uint8_t key) override;

    // What tests look at.
    const MouseMainLayout& mainLayout() const { return m_main; }
    int hovered() const;
    Page page() const { return m_page; }
    MousePage& currentPage() const;
    ButtonsPage& buttonsPage() const { return *m_buttons; }
    AdvancedPage& advancedPage() const { return *m_advanced; }
    LightingPage& lightingPage() const { return *m_lighting; }
    MacroPageSlot& macroPage() const { return *m_macro; }
    // Lets go of the mouse for another program (caliperctl --standalone --take-over) and says
    // so in the window; takeMouseBack opens it again and sends the current profile. False, with
    // the reason, when the mouse did not come back.
    void lendMouse();
    bool takeMouseBack(QString& problem);
    bool mouseLent() const { return m_lent; }
    ui::TrayIcon* trayIcon() const { return m_tray.get(); }
    QString buttonLabel(int button) const;
    int pageChanges() const { return m_pageChanges; }
    const QUrl& websiteAddress() const { return m_actions.website(); }
    // The area the last pointer move asked to repaint because a hovered control changed.
    const QRegion& lastHoverRepaint() const { return m_lastHoverRepaint; }
    // Opens the key capture dialog for a macro event whose key is key; its confirm reaches the
    // macro page as kKeyCapturedMessage.
    class CDialogGetKey* openKeyCapture(uint8_t key);
    // Starts listening for the system's wake-ups (logind on the system bus).
    void watchSleep();

signals:
    void firstPaintDone();
    // One of the profile buttons made another profile the current one.
    void profileSwitched(int number);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    StartupProblem endStartup(StartupProblem problem, const std::string& message);
    void loadFonts();
    void loadLayouts();
    void buildOutline();
    void createTrayIcon();
    bool trayAvailable() const;
    void handleDeviceChange(const ui::WindowMessage& message);
    void endWithMouse();
    void showPage(Page page);
    void pressOnShared(int index);
    void releaseOn(int index);
    void tell(const QString& text);
    // "apply profile", telling the user when the mouse did not take the whole profile.
    void applyProfile();
    void end(int status);
    int hitShared(QPoint point) const;
    void drawShared(QPainter& painter) const;
    void drawSharedTexts(QPainter& painter) const;
    bool isSelected(int index) const;

    mouse::SessionSetup m_setup;
    std::unique_ptr<mouse::MouseSession> m_session;
    keys::TextTables m_texts;
    ui::InterfaceFonts m_fonts;
    MouseMainLayout m_main;
    std::unique_ptr<ButtonsPage> m_buttons;
    std::unique_ptr<AdvancedPage> m_advanced;
    std::unique_ptr<MacroPageSlot> m_macro;
    std::unique_ptr<LightingPage> m_lighting;
    std::unique_ptr<SleepWatcher> m_sleep;
    SettingsActions m_actions;
    skin::HoverTracker m_hover; // the shared controls 0-20
    Page m_page = Page::Main;
    bool m_leftDown = false;
    bool m_pageDrag = false;
    bool m_ready = false;
    bool m_ended = false;
    bool m_lent = false;
    bool m_layoutMissing = false;
    bool m_firstPaint = true;
    int m_pageChanges = 0;
    QRegion m_lastHoverRepaint;
    std::unique_ptr<ui::TrayIcon> m_tray;
    EndHandler m_endHandler;
    std::function<bool()> m_trayAvailable;
};

} // namespace caliper
