#pragma once

#include "common/macropage/MacroPageModel.h"
#include "common/skin/CListBoxXI.h"
#include "common/skin/SkinRect.h"
#include "platform/ui/MessageBus.h"

#include <QObject>
#include <QPointer>

namespace macropage {
class MacroPageView;
}

namespace tessel {

class KbPageHost;

// The LED detail list of the macro page: the lighting program of the selected LED event,
// shown beside the event list while such an event is selected. A right click on its effect
// line opens the effect menu, on its colour line the colour menu (the skinned popups of the
// window, whose choices come back as window messages); the duration line is edited in place
// (double click, right click or Ctrl+A on it).
class LedDetailView : public QObject, public ui::MessageReceiver {
    Q_OBJECT
public:
    static constexpr int kEffectMenuKind = 14;
    static constexpr int kColourMenuKind = 15;

    LedDetailView(KbPageHost& host, macropage::MacroPageView& page);
    ~LedDetailView() override;

    void setModel(macropage::KbMacroPageModel* model);
    void place(const skin::SkinRect& rect);
    // The macro page is shown or not; the list shows only on it, and only for an LED event.
    void setPageVisible(bool visible);
    // Fills the list again for the event line the event list has selected.
    void refresh();

    skin::CListBoxXI& list() { return *m_list; }
    bool shown() const { return m_shown; }
    // The event-list line whose block the list shows (-1: none).
    int shownLine() const { return m_line; }

    // A right click on a line of the list (the effect or colour menu, or the duration's edit).
    void rightClicked(int row);
    // The choice of the effect menu (0x83EE) or the colour menu (0x83EF); false for others.
    bool menuChosen(const ui::WindowMessage& message);
    // The in-place edit of the duration line ended (the list box's message 0x2B11).
    bool onMessage(const ui::WindowMessage& message) override;

protected:
    bool event(QEvent* event) override;

private:
    int lightingMode() const;
    macros::KbMacro* record() const;
    int selectedEventLine() const;
    void openMenu(int kind, int row);
    void startDurationEdit(int row);

    KbPageHost& m_host;
    macropage::MacroPageView& m_page;
    macropage::KbMacroPageModel* m_model = nullptr;
    QPointer<skin::CListBoxXI> m_list;
    bool m_pageVisible = false;
    bool m_shown = false;
    int m_line = -1;
};

} // namespace tessel
