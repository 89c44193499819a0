#pragma once

#include "common/skin/SkinHitTest.h"
#include "common/skin/SkinPaint.h"
#include "platform/ui/WindowMessage.h"

#include <QPoint>

#include <string>

class QPainter;
class QWidget;

namespace kb {
class KbAppModel;
}
namespace skin {
class PopupOwner;
struct KeyboardMenuData;
struct KeyboardMainLayout;
}
namespace ui {
class InterfaceFonts;
}

namespace tessel {

// What the pages of the main window use of the window that holds them.
class KbPageHost {
public:
    virtual ~KbPageHost() = default;
    virtual QWidget& window() = 0;
    virtual kb::KbAppModel& model() = 0;
    virtual const ui::InterfaceFonts& fonts() const = 0;
    virtual const skin::KeyboardMainLayout& mainLayout() const = 0;
    virtual skin::PopupOwner& popups() = 0;
    virtual skin::KeyboardMenuData& menuData() = 0;
    virtual int showWarning(const std::string& message) = 0;
    virtual void openKeySettings(int keyIndex) = 0;
    virtual void redraw() = 0;
    // A macro recording started or ended: the window refuses its other controls meanwhile.
    virtual void setRecording(bool) {}
};

// The pointer as the window sees it: the index over each of the three layouts (255 none).
// The main index covers records 0-185 on the keys page and 0-12 on the other pages.
struct KbHits {
    int main = skin::kNoButton;
    int lighting = skin::kNoButton;
    int macro = skin::kNoButton;
    bool none() const {
        return main == skin::kNoButton && lighting == skin::kNoButton && macro == skin::kNoButton;
    }
    bool operator==(const KbHits&) const = default;
};

// One page of the main window: its three pictures, the records of its own layout, what a
// press on them does and how the page draws its state. The window draws the background
// picture and the main buttons; the page draws the rest.
class KbPage {
public:
    explicit KbPage(KbPageHost& host) : m_host(host) {}
    virtual ~KbPage() = default;
    KbPage(const KbPage&) = delete;
    KbPage& operator=(const KbPage&) = delete;

    // Reads the page's layout and pictures (at start-up and after a language switch).
    virtual void load() = 0;
    const skin::SkinPictureSet& pictures() const { return m_pictures; }
    // The record of the page's own layout under the point (255 none), shown or not.
    virtual int hitTest(QPoint point) const = 0;
    // Draws the page over its normal picture and the main buttons.
    virtual void paint(QPainter& painter, const KbHits& hits, bool leftDown) = 0;
    // The left button went down on the page (after the main buttons 5-7 were looked at).
    virtual void press(const KbHits& hits, QPoint point) = 0;
    // The pointer moved to another place of the page.
    virtual void hover(const KbHits&) {}
    // The page became the shown one or stopped being it (its child widgets follow).
    virtual void shown(bool) {}
    // A result message of a popup the page opened; false when it is not the page's.
    virtual bool onMessage(const ui::WindowMessage&) { return false; }

protected:
    KbPageHost& m_host;
    skin::SkinPictureSet m_pictures;
};

} // namespace tessel
