/*
 * Runs the lighting page on its own layout, which is loaded for the current language. paint draws
 * whatever KbLighting::pageState computes for the current slider widths, and press sends each hit
 * record to a lighting model call, the colour picker, a menu or a slider. A press on a slider sets
 * m_slider, so that drag keeps moving it until release clears it. Mode choices come back as a
 * ModeChosen message, while reaction choices are read from menuData when their popup is destroyed.
 * The colour picker is held as a replaceable function, and by default it opens a Qt colour dialog
 * on the window.
 */
#include "keyboard/gui/KbLightingPage.h"

#include "common/skin/CMenuDlg.h"
#include "common/skin/KeyboardMenuData.h"
#include "common/skin/PopupOutcome.h"
#include "common/skin/PopupOwner.h"
#include "common/skin/SkinPicture.h"
#include "keyboard/app/KbAppModel.h"
#include "platform/ui/InterfaceFonts.h"

#include <QColorDialog>
#include <QPainter>
#include <QWidget>

namespace tessel {

namespace {

constexpr int kModeMenuKind = 11;
constexpr int kReactionMenuKind = 13;
constexpr int kMenuHeight = 360;
constexpr int kMenuItems = 12; // the row count both lighting menus are sized by
constexpr int kFirstModeName = 30;
// Reactions 0 to 3 take their names from entries 31, 38, 37 and 36, in that order.
constexpr int kReactionNames[kb::KbLighting::kReactionCount] = {31, 38, 37, 36};
// Records 0 to 6 are the colour swatches and records 7 to 13 their enable switches; press and
// paint rely on these ranges.
constexpr int kLastSwatch = 6;
constexpr int kFirstEnable = 7;
constexpr int kLastEnable = 13;
constexpr int kSingle = 14;
constexpr int kMulti = 15;
constexpr int kFirstSelection = 21;
constexpr int kLastSelection = 27;
constexpr int kSymmetry = 45;
constexpr int kFirstDirection = 47;
constexpr int kLastDirection = 50;
// Mode 3 is the only mode whose reaction button shows a caption and opens a menu.
constexpr int kReactionMode = 3;

QString fromUtf8(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<int>(text.size())); }

std::optional<QColor> askColour(QWidget* parent, const QColor& initial) {
    // getColor returns an invalid colour when cancelled, which becomes nullopt.
    const QColor colour = QColorDialog::getColor(initial, parent, QString(), QColorDialog::DontUseNativeDialog);
    if (!colour.isValid())
        return std::nullopt;
    return colour;
}

} // namespace

KbLightingPage::KbLightingPage(KbPageHost& host) : KbPage(host) {
    // The default picker parents the dialog on the host window; setColourPicker can replace it.
    m_picker = [this](const QColor& initial) { return askColour(&m_host.window(), initial); };
}

void KbLightingPage::load() {
    const kb::KbAppModel& model = m_host.model();
    m_layout = skin::loadKeyboardLightingLayout(model.languageFolder(), nullptr);
    m_pictures = skin::SkinPictureSet::load(model.skinRoot(), "led");
    // Drawn over each control that pageState reports as greyed.
    m_null = skin::SkinLoadPicture(model.skinRoot() / "led_null.jpg");
}

int KbLightingPage::hitTest(QPoint point) const {
    return skin::SkinHitTest(point, m_layout.layout.rects, skin::KeyboardLightingLayout::kHitRecords - 1);
}

std::string KbLightingPage::modeName(int mode) const {
    // Mode n is named by entry 30 + n, so mode 0 uses entry 30.
    return m_host.model().names().uniqueName(kFirstModeName + mode);
}

std::string KbLightingPage::reactionName(int reaction) const {
    // An out-of-range reaction gives an empty caption instead of reading past the table.
    if (reaction < 0 || reaction >= kb::KbLighting::kReactionCount)
        return {};
    return m_host.model().names().uniqueName(kReactionNames[reaction]);
}

void KbLightingPage::paint(QPainter& painter, const KbHits& hits, bool) {
    const skin::SkinLayout& layout = m_layout.layout;
    // Nothing is drawn when the layout has fewer than kRecords records.
    if (layout.size() < skin::KeyboardLightingLayout::kRecords)
        return;
    const auto rectOf = [&](int record) -> const skin::SkinRect& { return layout.rects[static_cast<size_t>(record)]; };
    // The lighting page lights the record under the pointer the same while the button is held.
    if (hits.lighting != skin::kNoButton)
        skin::drawButton(painter, m_pictures.over, rectOf(hits.lighting));

    kb::KbAppModel& model = m_host.model();
    const kb::KbSettings& settings = model.settings();
    // Saved so that a later press on a selection button uses the mode as it was last drawn.
    m_shownMode = settings.ledMode;
    const skin::SkinRect& brightness = rectOf(kBrightnessSlider);
    const skin::SkinRect& speed = rectOf(kSpeedSlider);
    // pageState is given the slider widths in pixels so that it can return the bar widths in
    // pixels too.
    const kb::KbLightingPageState state = model.lighting().pageState(brightness.width, speed.width);
    for (int record : state.downRecords)
        skin::drawButton(painter, m_pictures.down, rectOf(record));
    for (int k = 0; k <= kLastSwatch; ++k)
        painter.fillRect(rectOf(k).toQRect().adjusted(3, 3, -3, -3), QColor::fromRgb(state.swatchFills[static_cast<size_t>(k)]));
    skin::drawButton(painter, m_pictures.down,
                     skin::SkinRect{brightness.x, brightness.y, state.brightnessBarWidth, brightness.height});
    skin::drawButton(painter, m_pictures.down, skin::SkinRect{speed.x, speed.y, state.speedBarWidth, speed.height});
    // The greyed pictures are drawn after the pressed ones, so they cover them.
    for (int record : state.greyedRecords)
        skin::drawButton(painter, m_null, rectOf(record));

    const QColor white(0xFF, 0xFF, 0xFF);
    skin::drawCaption(painter, rectOf(kModeButton), fromUtf8(modeName(settings.ledMode)), m_host.fonts().small(), white);
    if (settings.ledMode == kReactionMode)
        skin::drawCaption(painter, rectOf(kReactionButton), fromUtf8(reactionName(settings.reactionType)),
                          m_host.fonts().small(), white);
}

void KbLightingPage::press(const KbHits& hits, QPoint point) {
    const int button = hits.lighting;
    kb::KbLighting& lighting = m_host.model().lighting();
    if (button == skin::kNoButton)
        return;
    // Records 0 to 6 are all swatches; kNoButton has already returned above.
    if (button <= kLastSwatch) {
        pickColour(button);
    } else if (button <= kLastEnable && button >= kFirstEnable) {
        lighting.enableSwitch(button);
    } else if (button == kSingle || button == kMulti) {
        lighting.singleMultiSwitch(button);
    } else if (button >= kFirstSelection && button <= kLastSelection) {
        lighting.selectionButton(button, m_shownMode);
    } else if (button == kModeButton || button == kReactionButton) {
        openMenu(button);
    } else if (button == kBrightnessSlider || button == kSpeedSlider) {
        m_slider = button;
        // The press moves the slider straight to the pointer, and drag continues from there.
        slide(button, point.x());
    } else if (button == kSymmetry || (button >= kFirstDirection && button <= kLastDirection)) {
        lighting.directionButton(button);
    }
    // The window repaints after every press that hit a record, even one no branch handles.
    m_host.redraw();
}

void KbLightingPage::slide(int slider, int x) {
    const skin::SkinRect& rect = m_layout.layout.rects[static_cast<size_t>(slider)];
    // A drag past either end holds the slider at that end.
    const int clamped = std::clamp(x, rect.x, rect.x + rect.width - 1);
    kb::KbLighting& lighting = m_host.model().lighting();
    if (slider == kBrightnessSlider)
        lighting.brightnessClick(clamped, rect.x, rect.width);
    else
        lighting.speedClick(clamped, rect.x, rect.width);
}

void KbLightingPage::drag(QPoint point) {
    if (m_slider < 0)
        return;
    const kb::KbSettings& settings = m_host.model().settings();
    // The values are read before and after slide through the settings reference, so the page
    // repaints only when the value actually moved.
    const int before = m_slider == kBrightnessSlider ? settings.brightness : settings.speed;
    slide(m_slider, point.x());
    const int after = m_slider == kBrightnessSlider ? settings.brightness : settings.speed;
    if (after != before)
        m_host.redraw();
}

void KbLightingPage::pickColour(int button) {
    kb::KbLighting& lighting = m_host.model().lighting();
    // When the model refuses a swatch, no dialog opens.
    if (!lighting.canPickColour(button))
        return;
    // The dialog starts at the colour as the page shows it, derived from the stored colour.
    const kb::ShownColour shown = kb::KbLighting::shownColour(m_host.model().settings().colours[static_cast<size_t>(button)]);
    const std::optional<QColor> picked = m_picker(QColor(shown.red, shown.green, shown.blue));
    // A cancelled dialog leaves the stored colour unchanged.
    if (picked)
        lighting.setPickedColour(button, {picked->red(), picked->green(), picked->blue()});
}

void KbLightingPage::openMenu(int button) {
    const int mode = m_host.model().settings().ledMode;
    // Outside reaction mode, the reaction button does nothing.
    if (button == kReactionButton && mode != kReactionMode)
        return;
    skin::KeyboardMenuData& menu = m_host.menuData();
    // Both menus are sized by 12 rows, whatever number of rows they list.
    menu.itemCount = kMenuItems;
    int kind = kModeMenuKind;
    if (button == kModeButton) {
        menu.rows.clear();
        for (int n = 0; n < kb::KbLighting::kModeCount; ++n)
            menu.rows.push_back(modeName(n));
    } else {
        kind = kReactionMenuKind;
        menu.secondRows.clear();
        for (int n = 0; n < kb::KbLighting::kReactionCount; ++n)
            menu.secondRows.push_back(reactionName(n));
        menu.secondCount = kb::KbLighting::kReactionCount;
        // Reset to -1 so that a menu closed without a choice fails the range check in the close
        // callback.
        menu.stored = -1;
    }
    const skin::SkinRect& rect = m_layout.layout.rects[static_cast<size_t>(button)];
    const QPoint corner = m_host.window().mapToGlobal(QPoint(rect.x, rect.y + rect.height));
    // The mode menu gets no close callback; its choice arrives as ModeChosen.
    skin::CMenuDlg* popup = m_host.popups().OpenPopup(kind, corner.x(), corner.y(), rect.width, kMenuHeight);
    if (popup != nullptr && kind == kReactionMenuKind) {
        // The reaction menu stores its row and repaints the window; the choice is taken
        // when it closes.
        QObject::connect(popup, &QObject::destroyed, &m_host.window(), [this] {
            const int chosen = m_host.menuData().stored;
            if (chosen >= 0 && chosen < kb::KbLighting::kReactionCount) {
                m_host.model().lighting().setReaction(chosen);
                m_host.redraw();
            }
        });
    }
}

bool KbLightingPage::onMessage(const ui::WindowMessage& message) {
    if (message.message != skin::popupmsg::ModeChosen)
        return false;
    // The chosen mode is read from the shared menu data the popup stored it in.
    m_host.model().lighting().setMode(m_host.menuData().stored);
    m_host.redraw();
    return true;
}

} // namespace tessel
