#pragma once

#include "keyboard/gui/KbPage.h"

#include <functional>
#include <vector>

namespace tessel {

// The keys page: the keyboard picture with the key captions and the changed keys drawn
// pressed, the Fn row (Fn-key and Fn-function menus), the lock switches and the mode
// indicator, the two scroll controls with their menu, and a popup naming the function of the
// key under the pointer.
class KbKeysPage final : public KbPage {
public:
    explicit KbKeysPage(KbPageHost& host) : KbPage(host) {}

    void load() override;
    int hitTest(QPoint) const override { return skin::kNoButton; } // the main layout is the window's
    void paint(QPainter& painter, const KbHits& hits, bool leftDown) override;
    void press(const KbHits& hits, QPoint point) override;
    void hover(const KbHits& hits) override;
    bool onMessage(const ui::WindowMessage& message) override;

    // The key whose popup was opened last (255 after the pointer left the keys).
    int popupKey() const { return m_popupKey; }
    // The text the key popup shows for a key index.
    std::string popupText(int keyIndex) const;

    static constexpr int kFirstKeyRecord = 30; // key index i is main record 30 + i
    static constexpr int kLastHitRecord = 185;
    static constexpr int kMenuHeight = 360;

private:
    void openFnKeyMenu();
    void openFnFunctionMenu();
    void openScrollMenu(int keyIndex);
    void openKeyPopup(int keyIndex);
    // Opens a popup of the kind with its top-left corner at a point of the window.
    void openMenu(int kind, QPoint windowPoint, int width, int height,
                  std::function<void()> afterClose = {});

    std::vector<std::string> m_fnSel;
    int m_popupKey = skin::kNoButton;
    int m_scrollKey = -1; // the scroll control whose menu is open
};

} // namespace tessel
