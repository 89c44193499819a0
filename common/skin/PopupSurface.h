#pragma once

#include "common/skin/KeyboardMenuKinds.h"
#include "common/skin/PopupContext.h"
#include "common/skin/PopupOutcome.h"
#include "common/skin/PopupRows.h"
#include "platform/ui/SkinnedWindow.h"

#include <QImage>

#include <string>
#include <vector>

namespace skin {

// The part every skinned popup shares: a borderless window that shows a column of equal rows
// from its pictures, highlights the row under the pointer (one repaint per change of row),
// shows the pressed row from the down picture, and hands a click on a row to its kind.
// Popups take no keyboard focus; they stay until a choice is made or their owner ends them.
class PopupSurface : public ui::SkinnedWindow {
    Q_OBJECT
public:
    PopupSurface(const PopupContext& context, const QString& title, QWidget* parent);

    const PopupGeometry& popupGeometry() const { return m_geometry; }
    const PopupContext& context() const { return m_context; }
    int hoverRow() const { return m_hover; }
    bool isPressed() const { return m_pressed; }
    // Times the popup asked to be redrawn because the row under the pointer changed.
    int hoverRepaints() const { return m_hoverRepaints; }

    // The pointer handling, also used by the demo and the tests: a move to a point in the
    // popup, a press and a release of the left button.
    void pointerMoved(QPoint local);
    void pointerPressed();
    void pointerReleased();

    // The popup as it is drawn: pictures, highlighted rows and texts.
    QImage compose() const;

    // The centre of a row in popup coordinates.
    QPoint rowCentre(int row) const;

protected:
    struct Face {
        std::filesystem::path normal, over, down;
    };
    void setFace(Face face) { m_face = std::move(face); }
    void setRows(const PopupGeometry& geometry, int lastRow);

    virtual std::vector<std::string> rowTexts() const = 0;
    virtual TextPlace textPlace() const { return TextPlace::Centre; }
    virtual QFont textFont() const { return m_context.mainFont; }
    virtual bool acceptsHover(int row) const { return true; }
    virtual bool rowTicked(int row) const { return false; }
    virtual void hoverChanged(int row) {}
    virtual void clicked(int row) = 0;
    virtual void paintExtras(QPainter& painter) const {}

    // Sends the outcome's messages to the owner, repaints the owner when asked and closes the
    // popup when the outcome says so.
    void deliver(const PopupOutcome& outcome);
    void repaintMainWindow();
    std::filesystem::path picture(const std::string& name) const;

    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void drawTexts(QPainter& painter) const;
    int textLeft(const QString& text, const QFont& font) const;

    PopupContext m_context;
    Face m_face;
    PopupGeometry m_geometry;
    int m_lastRow = 0;
    int m_hover = kRowNotYetTracked;
    bool m_pressed = false;
    int m_hoverRepaints = 0;
};

// Closes every window of the program with this title ("MainMenuDlg", "SubMenuDlg"), the way
// a cascade ends the popups it came from.
void closePopupsTitled(const QString& title);

// Loads a popup's mask picture; mask.isNull() when it is missing.
QImage loadPopupMask(const std::filesystem::path& file);

} // namespace skin
