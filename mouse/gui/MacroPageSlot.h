#pragma once

#include "common/macropage/MacroPageModel.h"
#include "common/macropage/gui/MacroEventMenus.h"
#include "mouse/gui/MousePage.h"

#include <memory>

namespace macropage {
class MacroPageView;
}

namespace caliper {

// The macro page: its table, pictures and captions, and the shared macro page (lists, repeat
// field) on the macro folder of the current language.
class MacroPageSlot : public MousePage {
public:
    static constexpr int kRecords = 23;
    static constexpr int kRecordControl = 2;
    static constexpr int kEventMenuControl = 3;
    static constexpr int kCountModeControl = 4; // repeat-count mode (1) on or off
    static constexpr int kHeldModeControl = 5;  // repeat-while-held mode (2) on or off

    explicit MacroPageSlot(PageHost& host);
    ~MacroPageSlot() override;

    void load(skin::SkinReportSink* sink) override;
    void paint(QPainter& painter) const override;
    void enter() override;
    void leave() override;
    bool press(int index, QPoint point) override;
    // Whether a macro is being recorded: the window then refuses most presses. The recorder
    // of the macro editor sets it.
    bool recording() const { return m_recording; }
    void setRecording(bool recording) { m_recording = recording; }
    // The key capture dialog's confirm (message 0x7EB) arrives here; the key is written into
    // the event the dialog was opened for.
    bool onMessage(const ui::WindowMessage& message) override;
    int lastCapturedKey() const { return m_capturedKey; }
    macropage::MacroEventMenus* eventMenus() { return m_events.get(); }
    // Before the profile is sent: while the page shows a macro, that macro is saved with the
    // repeat count of its field. Not during a recording, whose record is still being filled.
    void saveBeforeApply();

    // Writes the macro on show to its group file, before another program reads the folder.
    void keepShownMacro();
    // Reads the macro folder again after another program changed it; what the page held is
    // not written back (keepShownMacro went first), so nothing deleted comes back.
    void reloadFolder();

    macropage::MouseMacroPageModel* model() { return m_model.get(); }
    macropage::MacroPageView* view() { return m_view.get(); }

private:
    macropage::MacroEventMenus::Hooks eventMenuHooks();
    void openLibrary();

    int m_capturedKey = -1;
    bool m_recording = false;
    std::unique_ptr<macros::MouseMacroLibrary> m_library;
    std::unique_ptr<macropage::MouseMacroPageModel> m_model;
    std::unique_ptr<macropage::MacroPageView> m_view;
    std::unique_ptr<macropage::MacroEventMenus> m_events;
};

} // namespace caliper
