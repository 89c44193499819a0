#pragma once

#include "common/skin/MouseMenuData.h"
#include "mouse/app/MouseProfile.h"
#include "mouse/gui/MouseMainLayout.h"
#include "mouse/gui/MousePage.h"

#include <array>
#include <memory>

namespace skin {
class PopupOwner;
class CMenuDlg;
} // namespace skin

namespace caliper {

// The main page: the function label of every mouse button (main-table entries 25+i) with
// its marker (35+i). A press on a label opens the button's function menu; a choice there is
// stored through the button assigner and the label shows it at once.
class ButtonsPage : public MousePage {
public:
    static constexpr int kNone = 255;

    explicit ButtonsPage(PageHost& host);
    ~ButtonsPage() override;

    // The main layout is the window's; this page takes the button rows of it.
    void setMainLayout(const MouseMainLayout* layout) { m_main = layout; }
    void load(skin::SkinReportSink* sink) override;
    bool press(int index, QPoint point) override;
    void paint(QPainter& painter) const override;

    // The label of button i as drawn: the function's name, or the macro's name for a macro
    // code, cut to 16 characters.
    QString buttonLabel(int button) const;
    // Macro names of the buttons bound to macros, after the profile or the macros changed.
    void refreshButtonTexts();

    // The button whose menu was opened last (25+i), until a choice is made or a press lands
    // elsewhere; 255 for none.
    int lastActed() const { return m_lastActed; }
    void forgetLastActed() { m_lastActed = kNone; }
    void closeMenu();
    skin::CMenuDlg* menu() const;

private:
    bool highlighted(int index) const;
    void openMenu(int button);
    void fillMenuData(int button);

    const MouseMainLayout* m_main = nullptr;
    std::array<std::string, mouse::MouseProfile::kMaxButtons> m_buttonTexts;
    skin::MouseMenuData m_menuData;
    std::unique_ptr<skin::PopupOwner> m_popups;
    int m_lastActed = kNone;
};

} // namespace caliper
