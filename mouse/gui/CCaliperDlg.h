#pragma once

#include "common/keys/TextTables.h"
#include "common/skin/SkinHitTest.h"
#include "common/skin/SkinPaint.h"
#include "mouse/app/MouseSession.h"
#include "mouse/gui/MouseMainLayout.h"
#include "platform/ui/InterfaceFonts.h"
#include "platform/ui/SkinnedWindow.h"
#include "platform/ui/TrayIcon.h"

#include <array>
#include <functional>
#include <memory>
#include <string>

namespace caliper {

// Why the start-up cannot go on.
enum class StartupProblem { None, NoMouse, LayoutMissing };

// The mouse program's main window: a skinned, frameless window over the mouse session. The
// main page shows the function of every mouse button; the shared controls save, apply and
// switch profiles, minimise and hide to the notification area. initialise() runs the
// start-up in its fixed order; the mouse's messages appear in the desktop's message box.
class CCaliperDlg : public ui::SkinnedWindow, public skin::SkinReportSink {
    Q_OBJECT
public:
    enum class Page { Main = 0, Advanced = 1, Macro = 2, Lighting = 3 };
    using EndHandler = std::function<void(int status)>;

    // Window messages of our own: the reader thread found the mouse gone.
    static constexpr uint32_t kMouseGoneMessage = ui::msg::App + 1;

    explicit CCaliperDlg(mouse::SessionSetup setup);
    ~CCaliperDlg() override;

    // Runs the start-up; None when the window is ready to be shown. Otherwise the user has
    // been told, the exit sequence has run and the program ends.
    StartupProblem initialise();
    void setEndHandler(EndHandler handler) { m_endHandler = std::move(handler); }

    // Close box and hide control: the profile is written, the window goes to the tray.
    void closeToTray();
    // Tray menu exit: the button functions and the current profile number are written, the
    // exit sequence runs and the program ends with status 0.
    void exitProgram();

    bool onMessage(const ui::WindowMessage& message) override;
    void report(skin::SkinProblem problem, const std::filesystem::path& file, int key) override;

    // What tests look at.
    mouse::MouseSession& session() { return *m_session; }
    const MouseMainLayout& mainLayout() const { return m_main; }
    const keys::TextTables& texts() const { return m_texts; }
    int hovered() const { return m_hover.index(); }
    Page page() const { return m_page; }
    ui::TrayIcon* trayIcon() const { return m_tray.get(); }
    QString buttonLabel(int button) const;
    std::filesystem::path skinFolder() const { return m_setup.programDir / "skins"; }
    std::filesystem::path textFolder() const;

signals:
    void firstPaintDone();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    StartupProblem endStartup(StartupProblem problem, const std::string& message);
    void loadFonts();
    void buildOutline();
    void refreshButtonTexts();
    void createTrayIcon();
    void handleDeviceChange(const ui::WindowMessage& message);
    void endWithMouse();
    void releaseOn(int index);
    // "apply profile", telling the user when the mouse did not take the whole profile.
    void applyProfile();
    void end(int status);
    int lastHitRecord() const;
    int hitTest(QPoint point) const;
    void drawControls(QPainter& painter) const;
    void drawTexts(QPainter& painter) const;
    bool isSelected(int index) const;
    bool isHighlighted(int index) const;

    mouse::SessionSetup m_setup;
    std::unique_ptr<mouse::MouseSession> m_session;
    keys::TextTables m_texts;
    ui::InterfaceFonts m_fonts;
    MouseMainLayout m_main;
    skin::SkinPictureSet m_pictures;
    skin::HoverTracker m_hover;
    std::array<std::string, mouse::MouseProfile::kMaxButtons> m_buttonTexts;
    Page m_page = Page::Main;
    bool m_leftDown = false;
    bool m_ready = false;
    bool m_ended = false;
    bool m_layoutMissing = false;
    bool m_firstPaint = true;
    std::unique_ptr<ui::TrayIcon> m_tray;
    EndHandler m_endHandler;
};

} // namespace caliper
