/*
 * Loads the advanced page's layout and pictures, turns presses and drags into profile changes, and
 * paints bars, knob and values from the profile. press() makes its edits in one profile update,
 * while the DPI slider goes through setDpiFrom() in a second update and keeps m_dragging set until
 * release(), so drag() follows the pointer. Every paint reads the profile anew, so the page caches
 * no values.
 */
#include "mouse/gui/AdvancedPage.h"

#include "common/keys/LanguageFolder.h"
#include "common/keys/TextTables.h"
#include "common/skin/SkinPicture.h"
#include "common/skin/SkinRecordFile.h"
#include "mouse/app/AdvancedRules.h"
#include "mouse/app/MouseSession.h"

#include <QPainter>

namespace caliper {

namespace {

// Number of layout records read from the skin file, indexes 0 to 34.
constexpr int kRecords = 35;
constexpr int kSpeedLabel = 0;
constexpr int kWheelLabel = 3;
constexpr int kFireLabel = 6;
constexpr int kPointerValue = 2;
constexpr int kWheelValue = 5;
constexpr int kFireValue = 8;
// Label records 0, 3 and 6 divided by 3 give 0, 1 and 2, picking name texts 20, 21 and 22.
constexpr int kNameFirstLabel = 20; // pointer speed, wheel speed, fire time

} // namespace

void AdvancedPage::load(skin::SkinReportSink* sink) {
    // Cleared first, so a reload keeps no records of the previous skin or language.
    m_table = {};
    const skin::SkinRecordFile file(
        m_host.textFolder() / keys::mouseFileName("skin_advance.ini", m_host.english()),
        skin::SkinReadVariant::MouseMain, sink);
    skin::appendLayoutRecords(m_table, file, "BUTTONPOS", 0, kRecords - 1);
    setTested(0, kRecords - 1);
    m_pictures = skin::SkinPictureSet::load(m_host.skinFolder(), "advanced");
    m_knob = skin::SkinLoadPicture(m_host.skinFolder() / "moveRect.png");
}

int AdvancedPage::levelDpi(int level) const {
    mouse::MouseSession& session = m_host.session();
    // settingsModel maps model 3 to 1, so a switched model 0 mouse reads model 1's table.
    const mouse::MouseModel model = mouse::settingsModel(session.link().model());
    const auto table = mouse::dpiStepTable(model);
    if (table.empty())
        return 0;
    // Both the level and the stored index are kept in range: level 5 reads level 1, and on model
    // 0, whose table has 12 codes, a stored index of 20 becomes 11, code 15, shown as 4800.
    const size_t index = std::min<size_t>(session.store().profile().dpiIndex[static_cast<size_t>(level & 3)],
                                          table.size() - 1);
    return mouse::dpiForCode(model, table[index]);
}

bool AdvancedPage::press(int index, QPoint point) {
    namespace rules = mouse::advanced;
    mouse::ProfileStore& store = m_host.session().store();
    const skin::SkinRect rect = m_table.rects[static_cast<size_t>(index)];
    bool drag = false;
    // All profile edits of one press happen in one update; a press on a control not listed here
    // leaves the profile unchanged.
    store.update([&](mouse::MouseProfile& profile) {
        if (index == kPointerSpeed)
            profile.pointerSpeed = rules::speedAt(point.x(), rect.x, rect.width);
        else if (index == kWheelSpeed)
            profile.wheelSpeed = rules::speedAt(point.x(), rect.x, rect.width);
        else if (index == kFireTime)
            profile.fireTime = rules::fireTimeAt(point.x(), rect.x, rect.width);
        else if (index == kFirePlus || index == kFireMinus)
            profile.fireTime = rules::fireTimeStep(profile.fireTime, index == kFirePlus ? 1 : -1);
        else if (index >= kFirstSwitch && index < kFirstSwitch + 4)
            rules::toggleLevel(profile, index - kFirstSwitch);
        else if (index >= kFirstSelect && index < kFirstSelect + 4)
            rules::makeCurrent(profile, index - kFirstSelect);
    });
    // The track lies inside the slider's area and has the lower number: a press on it is a
    // press on the slider.
    if (index == kDpiSlider || index == kDpiTrack) {
        m_dragging = true;
        drag = true;
        setDpiFrom(point);
    }
    // The whole page is repainted, since a switch or a select changes several fields at once.
    m_host.repaint({});
    return drag;
}

void AdvancedPage::drag(QPoint point) {
    if (!m_dragging)
        return;
    // Ignored unless the last press started on the DPI slider or its track.
    setDpiFrom(point);
    // Only the slider and the current level's value change while dragging.
    const int level = m_host.session().store().profile().dpiLevel & 3;
    m_host.repaint(QRegion(controlRect(kDpiSlider)).united(controlRect(kFirstLevelDpi + level)));
}

void AdvancedPage::setDpiFrom(QPoint point) {
    const skin::SkinRect track = m_table.rects[static_cast<size_t>(kDpiTrack)];
    // The number of slider positions comes from the link's model as it stands.
    const int steps = m_host.session().link().dpiSteps();
    const int position = mouse::advanced::dpiPositionAt(point.x(), track.x, track.width, steps);
    m_host.session().store().update([&](mouse::MouseProfile& profile) {
        // The stored index is one below the position dpiPositionAt returns, and only the current
        // level's entry changes.
        profile.dpiIndex[static_cast<size_t>(profile.dpiLevel & 3)] = static_cast<uint8_t>(position - 1);
    });
}

QString AdvancedPage::valueText(int index) const {
    // A copy of the profile, read once per call.
    const mouse::MouseProfile profile = m_host.session().store().profile();
    switch (index) {
    case kPointerValue: return QString::number(profile.pointerSpeed);
    case kWheelValue: return QString::number(profile.wheelSpeed);
    case kFireValue: return QStringLiteral("%1 ms").arg(profile.fireTime);
    case kSliderStart: return QStringLiteral("0");
    case kSliderEnd: return QString::number(mouse::advanced::dpiEndLabel(m_host.session().link().model()));
    case kSpeedLabel:
    case kWheelLabel:
    case kFireLabel:
        // These label captions come from the text tables, not from the skin file.
        return fromUtf8(m_host.texts().text(keys::TextList::UniqueName, kNameFirstLabel + index / 3));
    default:
        // Fields 19 to 22 show the DPI of levels 0 to 3.
        if (index >= kFirstLevelDpi && index < kFirstLevelDpi + 4)
            return QString::number(levelDpi(index - kFirstLevelDpi));
        // An empty text tells paint() to fall back on the skin caption.
        return {};
    }
}

// Each bar is the filled look of its slider, taken from the down picture over the value's
// share of the slider's width.
void AdvancedPage::drawBars(QPainter& painter) const {
    namespace rules = mouse::advanced;
    const mouse::MouseProfile profile = m_host.session().store().profile();
    const auto bar = [&](int index, int width) {
        skin::SkinRect rect = m_table.rects[static_cast<size_t>(index)];
        // The bar never grows past its slider or below zero, whatever width the rule returns.
        rect.width = std::clamp(width, 0, rect.width);
        skin::drawButton(painter, m_pictures.down, rect);
    };
    const auto width = [&](int index) { return m_table.rects[static_cast<size_t>(index)].width; };
    bar(kPointerSpeed, rules::speedBarWidth(profile.pointerSpeed, width(kPointerSpeed)));
    bar(kWheelSpeed, rules::speedBarWidth(profile.wheelSpeed, width(kWheelSpeed)));
    bar(kFireTime, rules::fireTimeBarWidth(profile.fireTime, width(kFireTime)));
    const int steps = m_host.session().link().dpiSteps();
    const int dpiWidth = rules::dpiBarWidth(profile.dpiIndex[static_cast<size_t>(profile.dpiLevel & 3)],
                                            width(kDpiTrack), steps);
    bar(kDpiTrack, dpiWidth);
    if (!m_knob.isNull()) {
        const skin::SkinRect track = m_table.rects[static_cast<size_t>(kDpiTrack)];
        // The knob's centre sits at the end of the filled DPI bar, halfway down the track.
        const QPoint centre(track.x + dpiWidth, track.y + track.height / 2);
        painter.drawImage(centre - QPoint(m_knob.width() / 2, m_knob.height() / 2), m_knob);
    }
}

void AdvancedPage::paint(QPainter& painter) const {
    const mouse::MouseProfile profile = m_host.session().store().profile();
    // The order matters: hover background, enabled switches, current select, then bars, with all
    // texts last so they lie on top.
    drawHovered(painter, m_pictures.over);
    for (int level = 0; level < 4; ++level)
        if (profile.dpiEnabled[static_cast<size_t>(level)])
            skin::drawButton(painter, m_pictures.down, m_table.rects[static_cast<size_t>(kFirstSwitch + level)]);
    skin::drawButton(painter, m_pictures.down,
                     m_table.rects[static_cast<size_t>(kFirstSelect + (profile.dpiLevel & 3))]);
    drawBars(painter);
    for (int index = 0; index < m_table.size(); ++index) {
        // The current level's select and DPI field are drawn highlighted; skin captions are also
        // highlighted when hovered, value texts are not.
        const bool current = index == kFirstSelect + (profile.dpiLevel & 3) ||
                             index == kFirstLevelDpi + (profile.dpiLevel & 3);
        const QString value = valueText(index);
        if (!value.isEmpty())
            drawText(painter, index, value, current);
        else if (!m_table.captions[static_cast<size_t>(index)].empty())
            drawText(painter, index, fromUtf8(m_table.captions[static_cast<size_t>(index)]),
                     current || index == m_hovered);
    }
}

} // namespace caliper
