#pragma once

#include "common/skin/CMenuDlg.h"
#include "common/skin/PopupContext.h"

#include <QObject>
#include <QPointer>

namespace skin {

// The owner's side of the popups: opens one first-level popup at a time at a screen
// rectangle, and ends it when the user presses the mouse anywhere else in the owner window.
// The popup's own outline decides which part of the rectangle shows.
class PopupOwner : public QObject {
    Q_OBJECT
public:
    // ownerWindow: the window whose presses end the popup and the popups' parent.
    PopupOwner(QWidget* ownerWindow, PopupContext context);
    ~PopupOwner() override;

    // Ends any open popup, then opens one of the kind at (x, y) with the given size.
    CMenuDlg* OpenPopup(int kind, int x, int y, int width, int height);
    void closePopup();
    bool isPopupOpen() const { return !m_popup.isNull(); }
    CMenuDlg* popup() const { return m_popup; }

    PopupContext& context() { return m_context; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_ownerWindow;
    PopupContext m_context;
    QPointer<CMenuDlg> m_popup;
};

} // namespace skin
