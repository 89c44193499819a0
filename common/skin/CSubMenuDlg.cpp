/*
 * Builds the second-level popup, for either program, from a cascade type. The constructor takes
 * pictures and geometry from the keyboard or mouse cascade tables. The mouse's macro-group list
 * (type 1) opens a CMacSelMenuDlg beside the hovered group, replacing any open one. A click
 * delivers the cascade's outcome and then finishChoice closes the first-level popup, repaints the
 * main window, resets the mouse owner's hover and closes this popup.
 */
#include "common/skin/CSubMenuDlg.h"

#include "common/skin/CMacSelMenuDlg.h"
#include "common/skin/CMenuDlg.h"
#include "common/skin/KeyboardCascade.h"

namespace skin {

namespace {

int groupCount(const PopupContext& context) {
    // Without mouse data there are no groups.
    return context.mouse ? static_cast<int>(context.mouse->groups.size()) : 0;
}

} // namespace

CSubMenuDlg::CSubMenuDlg(const PopupContext& context, int type, const MouseCascade& cascade,
                         QWidget* parent)
    : PopupSurface(context, QString::fromLatin1(kTitle), parent), m_type(type),
      m_cascade(cascade) {
    // The stored cascade takes the type argument, so the mouse geometry and texts below see the
    // type this popup was built with.
    m_cascade.type = type;
    const std::string base = isKeyboard() ? keyboardCascadePicture(type) : mouseCascadePicture(type);
    const QImage mask = loadPopupMask(picture(base + "_mask.jpg"));
    const PopupGeometry geometry = isKeyboard()
                                       ? keyboardCascadeGeometry(type, mask.size())
                                       : mouseCascadeGeometry(m_cascade, mask.size(), groupCount(context));
    setFace({picture(base + "_normal.jpg"), picture(base + "_over.jpg"),
             picture(base + "_down.jpg")});
    setRows(geometry, geometry.visibleRows);
    setMask(QRegion(0, 0, geometry.width, geometry.visibleHeight));
}

std::vector<std::string> CSubMenuDlg::rowTexts() const {
    if (isKeyboard())
        return context().keyboard ? keyboardCascadeTexts(m_type, *context().keyboard)
                                  : std::vector<std::string>();
    return context().mouse ? mouseCascadeTexts(m_cascade, *context().mouse)
                           : std::vector<std::string>();
}

TextPlace CSubMenuDlg::textPlace() const {
    return isKeyboard() ? TextPlace::Left15 : TextPlace::Centre;
}

void CSubMenuDlg::hoverChanged(int row) {
    // Only the mouse's group list opens a further level; keyboard cascades and other mouse types
    // ignore hover.
    if (isKeyboard() || m_type != 1 || context().mouse == nullptr)
        return;
    const int groups = groupCount(context());
    // Rows past the last group open nothing and leave any open macro list alone.
    if (row < 1 || row > groups)
        return;
    if (m_macroList)
        m_macroList->close();
    const int macros =
        static_cast<int>(context().mouse->groups[static_cast<size_t>(row - 1)].macros.size());
    const QPoint topLeft = geometry().topLeft();
    m_macroList = new CMacSelMenuDlg(context(), row, this);
    // The macro list sits against this popup's right edge, shifted by macroSelectRowOffset rows
    // for the hovered group and its macro count, in a fixed 300 by 721 frame.
    m_macroList->setGeometry(topLeft.x() + popupGeometry().width,
                             topLeft.y() + macroSelectRowOffset(row, macros) * popupGeometry().rowHeight,
                             300, 721);
    m_macroList->show();
}

void CSubMenuDlg::clicked(int row) {
    // With no mouse data the outcome stays default-constructed and goes through the same acted
    // check.
    PopupOutcome outcome;
    if (isKeyboard())
        outcome = keyboardCascadeClick(m_type, row);
    else if (context().mouse != nullptr)
        outcome = mouseCascadeClick(m_cascade, row, *context().mouse);
    if (!outcome.acted)
        return;
    outcome.close = false; // closed below, after the first-level popup
    deliver(outcome);
    finishChoice();
}

// A choice here ends the whole menu: the first-level popup closes (and with it this one), the
// main window shows the new state and forgets what the pointer was over.
void CSubMenuDlg::finishChoice() {
    // The first-level popup goes first; this popup closes last, after the repaint and the hover
    // reset.
    closePopupsTitled(QString::fromLatin1(CMenuDlg::kTitle));
    repaintMainWindow();
    if (!isKeyboard() && context().mouse != nullptr && context().mouse->resetOwnerHover)
        context().mouse->resetOwnerHover();
    close();
}

} // namespace skin

namespace skin {
// Null once the macro list object is destroyed.
CMacSelMenuDlg* CSubMenuDlg::macroList() const { return m_macroList.data(); }
} // namespace skin
