#pragma once

#include "common/skin/SkinLayout.h"
#include "common/skin/SkinPaint.h"
#include "platform/ui/SkinnedWindow.h"

#include <QTimer>

#include <filesystem>
#include <functional>

namespace keys {
class MacVkAndText;
}

namespace caliper {

// The key capture dialog: the user presses the key that replaces the key of a macro event.
// While it is open the keyboard belongs to it (an X keyboard grab), so keys reach no other
// program; Escape, Enter and F10 are captured like any key and never close it or open a menu.
// Confirm hands the captured key to the owner; cancel and the close box leave the event as
// it was.
class CDialogGetKey : public ui::SkinnedWindow {
    Q_OBJECT
public:
    static constexpr int kConfirm = 1;
    static constexpr int kCancel = 2;
    static constexpr int kKeyName = 3;

    struct Setup {
        std::filesystem::path skinFolder;
        std::filesystem::path textFolder;
        bool english = true;
        QString title;
        QFont font;
        const keys::MacVkAndText* tables = nullptr; // the interface language's key tables
        uint8_t key = 0;                            // the event's key (device key code)
        std::function<void(uint8_t key)> confirmed;
    };

    CDialogGetKey(Setup setup, QWidget* parent);
    ~CDialogGetKey() override;

    uint8_t key() const { return m_key; }
    QString keyName() const;
    bool capturing() const { return m_capturing; }
    bool grabbed() const { return m_grabbed; }
    int hovered() const { return m_hovered; }

    // A key seen by the capture: its X keysym and keycode.
    void takeKey(uint32_t keysym, uint32_t xKeycode);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void tryGrab();
    void endCapture();
    int hitTest(QPoint point) const;

    Setup m_setup;
    skin::SkinLayout m_layout;
    skin::SkinPictureSet m_pictures;
    QTimer m_grabTimer;
    int m_grabTries = 0;
    bool m_grabbed = false;
    bool m_capturing = true;
    bool m_pressed = false;
    int m_hovered = 255;
    uint8_t m_key = 0;
};

} // namespace caliper
