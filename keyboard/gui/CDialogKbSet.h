#pragma once

#include "common/keys/MacVkAndText.h"
#include "common/skin/KeyboardMenuData.h"
#include "common/skin/KeyboardPageLayouts.h"
#include "common/skin/SkinHitTest.h"
#include "common/skin/SkinPaint.h"
#include "keyboard/gui/KbCaptureSwitch.h"
#include "keyboard/gui/KbSetChoice.h"
#include "platform/ui/InterfaceFonts.h"
#include "platform/ui/SkinnedWindow.h"

#include <QTimer>

#include <functional>
#include <memory>

class QEventLoop;

namespace kb {
class KbAppModel;
class KbHidLink;
} // namespace kb

namespace skin {
class PopupOwner;
}

namespace tessel {

// What the key settings dialog needs besides the model: the link for the capture frames and
// what the synchronisation can tell about itself (none running when not given).
struct KbSetServices {
    kb::KbHidLink* link = nullptr;
    std::function<bool()> syncBusy;
    std::function<uint8_t()> keptBits; // bit 4 of block 1 byte 0 as last read back
};

// The key settings dialog: the user chooses what one key (index 0-123) does, by tab, and
// confirms; the choice is applied through the key assignment operations. In the key tab a
// click on the key name listens for a real key press: the keyboard's own shortcuts are
// suspended (capture frames) and the X keyboard is grabbed, so the key reaches no other
// program.
class CDialogKbSet : public ui::SkinnedWindow, public skin::SkinReportSink {
    Q_OBJECT
public:
    enum Result { Cancelled = 0, Confirmed = 1 };

    CDialogKbSet(kb::KbAppModel& model, const ui::InterfaceFonts& fonts, KbSetServices services,
                 int keyIndex, QWidget* parent = nullptr);
    ~CDialogKbSet() override;

    // Shows the dialog and returns when it has ended (modal to the application).
    int exec();
    // Ends the dialog; a running capture is ended first.
    void finish(Result result);
    Result result() const { return m_result; }
    bool finished() const { return m_finished; }

    // A button released over layout record `record` (what a click does).
    void pressButton(int record);
    // A key seen while capturing, by X keysym and keycode.
    void takeKey(uint32_t keysym, uint32_t xKeycode);

    const KbSetChoice& choice() const { return *m_choice; }
    const skin::KeyboardSettingsLayout& layout() const { return m_layout; }
    const KbCaptureSwitch& capture() const { return m_capture; }
    bool keyboardGrabbed() const { return m_grabbed; }
    skin::PopupOwner& popups() { return *m_popups; }
    int hoverIndex() const { return m_hover.index(); }

    bool onMessage(const ui::WindowMessage& message) override;
    void report(skin::SkinProblem problem, const std::filesystem::path& file, int key) override;

signals:
    void captureStateChanged(bool listening);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void loadSkin();
    KbSetMacros loadMacros() const;
    std::vector<std::string> loadFnSelList() const;
    const skin::SkinPictureSet& picturesOfTab() const;
    void startCapture();
    void stopCapture();
    void tryGrab();
    void openTabMenu(int record);
    void applyMenuSelection();
    void confirm();
    bool handleKey(QKeyEvent* event);
    void showWarning(const std::string& message);
    QString recordCaption(int record) const;
    int hitTest(QPoint point) const;

    kb::KbAppModel& m_model;
    ui::InterfaceFonts m_fonts;
    KbSetServices m_services;
    skin::KeyboardSettingsLayout m_layout;
    skin::SkinPictureSet m_setPictures;
    skin::SkinPictureSet m_macroPictures;
    skin::SkinPictureSet m_extendPictures;
    std::unique_ptr<KbSetChoice> m_choice;
    KbCaptureSwitch m_capture;
    keys::MacVkAndText m_keyTables;
    skin::KeyboardMenuData m_menu;
    std::unique_ptr<skin::PopupOwner> m_popups;
    int m_menuKind = -1;
    skin::HoverTracker m_hover;
    bool m_leftDown = false;
    bool m_grabbed = false;
    bool m_finished = false;
    Result m_result = Cancelled;
    QTimer m_grabTimer;
    QTimer m_queueTimer;
    int m_grabTries = 0;
    QEventLoop* m_loop = nullptr;
};

} // namespace tessel
