#pragma once

#include "common/keys/MacVkAndText.h"
#include "common/macropage/MacroPageModel.h"
#include "common/macropage/gui/MacroEventMenus.h"
#include "common/skin/KeyboardPageLayouts.h"
#include "keyboard/gui/KbPage.h"

#include <memory>

namespace macropage {
class MacroPageView;
class MacroEventMenus;
}

namespace tessel {

class LedDetailView;

// The macro page: the painted buttons of its layout and the shared macro page (lists, repeat
// field) on the macro folder of the current language.
class KbMacroPageSlot final : public KbPage {
public:
    explicit KbMacroPageSlot(KbPageHost& host);
    ~KbMacroPageSlot() override;

    void load() override;
    int hitTest(QPoint point) const override;
    void paint(QPainter& painter, const KbHits& hits, bool leftDown) override;
    void press(const KbHits& hits, QPoint point) override;
    void shown(bool visible) override;
    // The choices of the LED detail list's effect and colour menus.
    bool onMessage(const ui::WindowMessage& message) override;

    const skin::KeyboardMacroLayout& layout() const { return m_layout; }
    macropage::KbMacroPageModel* model() { return m_model.get(); }
    macropage::MacroPageView* view() { return m_view.get(); }
    macropage::MacroEventMenus* eventMenus() { return m_events.get(); }
    LedDetailView* ledDetail() { return m_ledDetail.get(); }
    // Writes the macro on show to its group file (before every write to the keyboard).
    void saveSelectedMacro();
    // Reads the macro folder again after another program changed it; what the page held is
    // not written back (saveSelectedMacro went first), so nothing deleted comes back.
    void reloadFolder();

private:
    macropage::MacroEventMenus::Hooks eventMenuHooks();
    void openLibrary();

    skin::KeyboardMacroLayout m_layout;
    std::unique_ptr<keys::MacVkAndText> m_keys;
    std::unique_ptr<macros::KbMacroLibrary> m_library;
    std::unique_ptr<macropage::KbMacroPageModel> m_model;
    std::unique_ptr<macropage::MacroPageView> m_view;
    std::unique_ptr<macropage::MacroEventMenus> m_events;
    std::unique_ptr<LedDetailView> m_ledDetail;
};

} // namespace tessel
