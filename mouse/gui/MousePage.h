#pragma once

#include "common/skin/SkinLayout.h"
#include "common/skin/SkinPaint.h"
#include "platform/ui/WindowMessage.h"

#include <QRegion>

#include <filesystem>

class QPainter;
class QFont;
class QWidget;

namespace keys {
class TextTables;
}
namespace mouse {
class MouseSession;
}
namespace skin {
class SkinReportSink;
}

namespace caliper {

// What a page needs from the window it lives in.
class PageHost {
public:
    virtual ~PageHost() = default;
    virtual mouse::MouseSession& session() = 0;
    virtual const keys::TextTables& texts() const = 0;
    virtual const QFont& font() const = 0;
    virtual bool english() const = 0;
    virtual std::filesystem::path skinFolder() const = 0;
    virtual std::filesystem::path textFolder() const = 0;
    virtual QWidget* window() = 0;
    virtual bool pageShown(const class MousePage* page) const = 0;
    // Repaints part of the window (an empty region: all of it).
    virtual void repaint(const QRegion& area) = 0;
    // Opens the key capture dialog on a key (device key code); its confirm comes back as
    // message 0x7EB.
    virtual void captureKey(uint8_t key) = 0;
};

// One page of the main window: its own control table from its layout file, its pictures, its
// hit-testing and its drawing. The window routes pointer events and messages to the page
// shown and draws the controls every page shares itself.
class MousePage {
public:
    explicit MousePage(PageHost& host) : m_host(host) {}
    virtual ~MousePage() = default;
    MousePage(const MousePage&) = delete;
    MousePage& operator=(const MousePage&) = delete;

    // (Re)reads the layout file and the pictures, at start-up and after a language switch.
    virtual void load(skin::SkinReportSink* sink) = 0;
    const skin::SkinPictureSet& pictures() const { return m_pictures; }
    const skin::SkinLayout& table() const { return m_table; }

    // The control of the page's table under the point (lowest index wins), or 255.
    int hitTest(QPoint point) const;
    int hovered() const { return m_hovered; }
    // Follows the pointer; the area of the old and the new control when the hovered control
    // changed, an empty region otherwise.
    QRegion updateHover(QPoint point);
    void resetHover() { m_hovered = 255; }
    QRect controlRect(int index) const;

    virtual void enter() {}
    virtual void leave() {}
    // A press on control index of the page's table; true when the press starts a drag that
    // should reach drag() until the release.
    virtual bool press(int index, QPoint point) { return false; }
    virtual void drag(QPoint point) {}
    virtual void release() {}
    // The page's own layers over its normal picture: controls, values and captions.
    virtual void paint(QPainter& painter) const = 0;
    virtual bool onMessage(const ui::WindowMessage& message) { return false; }

protected:
    // Entries first..last of the table are controls; the others are only drawn.
    void setTested(int first, int last) {
        m_firstTested = first;
        m_lastTested = last;
    }
    void drawHovered(QPainter& painter, const QImage& picture) const;
    void drawCaptions(QPainter& painter, int first, int last) const;
    void drawText(QPainter& painter, int index, const QString& text, bool highlighted = false) const;

    PageHost& m_host;
    skin::SkinLayout m_table;
    skin::SkinPictureSet m_pictures;
    int m_firstTested = 0;
    int m_lastTested = -1;
    int m_hovered = 255;
};

// Interface colours: white text, highlighted items in cyan.
QColor pageTextColour();
QColor pageHighlightColour();
QString fromUtf8(const std::string& text);

} // namespace caliper
