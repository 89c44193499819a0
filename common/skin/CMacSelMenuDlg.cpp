/*
 * Shows the macros of one mouse macro group as a popup and turns a click into that macro's choice.
 * The rows come from the group's macro list in the shared mouse data, so the popup is as tall as
 * that list. A click delivers the outcome built by macroSelectClick, then closes the second-level
 * and first-level popups by their titles, resets the owner's hover, and closes this popup last.
 */
#include "common/skin/CMacSelMenuDlg.h"

#include "common/skin/CMenuDlg.h"
#include "common/skin/CSubMenuDlg.h"
#include "common/skin/MouseMenuKinds.h"

namespace skin {

CMacSelMenuDlg::CMacSelMenuDlg(const PopupContext& context, int group, QWidget* parent)
    : PopupSurface(context, QStringLiteral("MacSelMenuDlg"), parent), m_group(group) {
    const QImage mask = loadPopupMask(picture("advanced menu_mask.jpg"));
    PopupGeometry geometry;
    geometry.width = mask.width();
    // The mask picture holds six row heights, for example a 120-pixel mask gives 20-pixel rows;
    // with three macros the visible height is 60.
    geometry.rowHeight = mask.height() / 6;
    geometry.visibleRows = macroCount();
    geometry.visibleHeight = geometry.rowHeight * geometry.visibleRows;
    setFace({picture("advanced menu_normal.jpg"), picture("advanced menu_over.jpg"),
             picture("advanced menu_over.jpg")});
    setRows(geometry, geometry.visibleRows);
    // A group without macros shows no rows; the window keeps one pixel so that it exists.
    setMask(QRegion(0, 0, geometry.width, std::max(1, geometry.visibleHeight)));
}

int CMacSelMenuDlg::macroCount() const {
    const MouseMenuData* menuData = context().mouse;
    // A group outside 1 to the number of groups, or missing mouse data, counts as empty, so every
    // caller can index groups[m_group - 1] once this returns non-zero.
    if (menuData == nullptr || m_group < 1 || m_group > static_cast<int>(menuData->groups.size()))
        return 0;
    return static_cast<int>(menuData->groups[static_cast<size_t>(m_group - 1)].macros.size());
}

std::vector<std::string> CMacSelMenuDlg::rowTexts() const {
    // The zero check also guarantees that context().mouse is set and m_group is in range before
    // the indexing below.
    if (macroCount() == 0)
        return {};
    return context().mouse->groups[static_cast<size_t>(m_group - 1)].macros;
}

bool CMacSelMenuDlg::acceptsHover(int row) const { return row >= 1 && row <= macroCount(); }

void CMacSelMenuDlg::clicked(int row) {
    if (context().mouse == nullptr)
        return;
    PopupOutcome outcome = macroSelectClick(m_group, row, *context().mouse);
    if (!outcome.acted)
        return;
    // This popup closes itself at the end, after the higher levels, so the outcome is delivered
    // with close cleared.
    outcome.close = false;
    deliver(outcome);
    closePopupsTitled(QString::fromLatin1(CSubMenuDlg::kTitle));
    closePopupsTitled(QString::fromLatin1(CMenuDlg::kTitle));
    if (context().mouse->resetOwnerHover)
        context().mouse->resetOwnerHover();
    close();
}

} // namespace skin
