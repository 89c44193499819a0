#pragma once

#include "common/skin/PopupSurface.h"

namespace skin {

// The mouse's third-level popup: the macros of one macro group, beside the group list. A
// click stores the macro's code (256 x group + index) and name for the button and closes
// every level of the menu. Moving the pointer off the rows keeps the last row highlighted.
class CMacSelMenuDlg : public PopupSurface {
    Q_OBJECT
public:
    // group counts from 1. The parent is the group list, so this list ends with it.
    CMacSelMenuDlg(const PopupContext& context, int group, QWidget* parent);

    int group() const { return m_group; }

protected:
    std::vector<std::string> rowTexts() const override;
    bool acceptsHover(int row) const override;
    void clicked(int row) override;

private:
    int macroCount() const;

    int m_group;
};

} // namespace skin
