#pragma once

#include "common/skin/MouseMenuKinds.h"
#include "common/skin/PopupSurface.h"

#include <QPointer>

namespace skin {

class CMacSelMenuDlg;

// The second-level popup that a first-level row opens beside itself: the keyboard's mouse
// button and pointer correction lists (types 241 to 243), the mouse's function lists (type 0),
// its macro groups (type 1) and its mouse-button lists (141 to 144). A plain rectangle of its
// rows. A choice closes the first-level popup too. Title "SubMenuDlg".
class CSubMenuDlg : public PopupSurface {
    Q_OBJECT
public:
    static constexpr const char* kTitle = "SubMenuDlg";

    // type: the cascade type; cascade: for the mouse, where it came from (ignored by the
    // keyboard). The parent is the first-level popup, so the cascade ends with it.
    CSubMenuDlg(const PopupContext& context, int type, const MouseCascade& cascade,
                QWidget* parent);

    int type() const { return m_type; }
    CMacSelMenuDlg* macroList() const;

protected:
    std::vector<std::string> rowTexts() const override;
    TextPlace textPlace() const override;
    void hoverChanged(int row) override;
    void clicked(int row) override;

private:
    bool isKeyboard() const { return context().program == PopupProgram::Keyboard; }
    void finishChoice();

    int m_type;
    MouseCascade m_cascade;
    QPointer<CMacSelMenuDlg> m_macroList;
};

} // namespace skin
