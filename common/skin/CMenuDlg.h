#pragma once

#include "common/skin/MouseMenuKinds.h"
#include "common/skin/PopupSurface.h"

#include <QPointer>
#include <QRegion>

namespace skin {

class CSubMenuDlg;

// The first-level popup of both programs, one class for every kind. Its kind decides the
// pictures, the row geometry, the texts and what a click does. The keyboard's popups are cut
// to their mask; the mouse's are plain rectangles. Title "MainMenuDlg".
class CMenuDlg : public PopupSurface {
    Q_OBJECT
public:
    static constexpr const char* kTitle = "MainMenuDlg";

    CMenuDlg(const PopupContext& context, int kind, QWidget* parent);

    int kind() const { return m_kind; }
    // The outline given to the window (also kept where the platform ignores window shapes).
    const QRegion& popupRegion() const { return m_region; }
    CSubMenuDlg* cascade() const;

protected:
    std::vector<std::string> rowTexts() const override;
    TextPlace textPlace() const override;
    QFont textFont() const override;
    bool rowTicked(int row) const override;
    void hoverChanged(int row) override;
    void clicked(int row) override;
    void paintExtras(QPainter& painter) const override;

private:
    bool isKeyboard() const { return context().program == PopupProgram::Keyboard; }
    void checkMacRMask(const std::filesystem::path& mask);
    void openCascade(int row);
    void paintSwatches(QPainter& painter) const;
    void paintKeyInfo(QPainter& painter) const;

    int m_kind;
    QRegion m_region;
    QPointer<CSubMenuDlg> m_cascade;
};

} // namespace skin
