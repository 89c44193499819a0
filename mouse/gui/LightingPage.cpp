/*
 * Shows the lighting page. It loads 23 layout records and five pictures. A click on one of the
 * four mode controls stores the chosen lighting mode in the profile. An animated preview reflects
 * the profile's DPI level and the mode last sent. enter starts a single-shot precise timer. Each
 * timeout runs previewStep, which asks LightingPreview for the next delay and repaints only the
 * preview rectangle. leave stops the timer, and a step also stops it when the page is no longer
 * shown.
 */
#include "mouse/gui/LightingPage.h"

#include "common/keys/LanguageFolder.h"
#include "common/skin/SkinPicture.h"
#include "common/skin/SkinRecordFile.h"
#include "mouse/app/MouseSession.h"

#include <QPainter>

namespace caliper {

namespace {

constexpr int kRecords = 23;

} // namespace

LightingPage::LightingPage(PageHost& host) : MousePage(host) {
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
        ++m_wakeUps;
        previewStep();
    });
}

// The page's three pictures show the preview lit in the colours of levels 1, 2 and 3; two
// more carry level 0's colour and the light off.
void LightingPage::load(skin::SkinReportSink* sink) {
    // Cleared first because records are appended, so a reload does not double the table.
    m_table = {};
    const skin::SkinRecordFile file(m_host.textFolder() / keys::mouseFileName("skin_color.ini", m_host.english()),
                                    skin::SkinReadVariant::MouseMain, sink);
    skin::appendLayoutRecords(m_table, file, "BUTTONPOS", 0, kRecords - 1);
    setTested(0, kRecords - 1);
    const std::filesystem::path folder = m_host.skinFolder();
    m_pictures.normal = skin::SkinLoadPicture(folder / "color_normal_pink.jpg");
    m_pictures.over = skin::SkinLoadPicture(folder / "color_over_red.jpg");
    m_pictures.down = skin::SkinLoadPicture(folder / "color_down_purple.jpg");
    m_blue = skin::SkinLoadPicture(folder / "color_over_blue.jpg");
    m_gray = skin::SkinLoadPicture(folder / "color_normal_gray.jpg");
}

void LightingPage::enter() {
    // If the animation is already running, it keeps going rather than restarting.
    if (m_timer.isActive())
        return;
    m_preview.start(m_host.session().store().profile().dpiLevel);
    const int mode = m_host.session().commands().lightingModeSent();
    // Mode 1 uses the fast phase for the first delay; every other mode uses the slow phase.
    m_timer.start(mode == 1 ? mouse::LightingPreview::kFastPhaseMs : mouse::LightingPreview::kSlowPhaseMs);
}

void LightingPage::leave() { m_timer.stop(); }

void LightingPage::previewStep() {
    // Stops the timer when the page is hidden without leave having run.
    if (!m_host.pageShown(this)) {
        m_timer.stop();
        return;
    }
    mouse::MouseSession& session = m_host.session();
    const int wait = m_preview.step(session.store().profile().dpiLevel, session.commands().lightingModeSent());
    m_host.repaint(controlRect(kPreview));
    m_timer.start(wait);
}

bool LightingPage::press(int index, QPoint) {
    // Only the four mode controls act, and mode = index - kFirstMode, so kFirstMode + 2 stores
    // mode 2. The answer is always false.
    if (index < kFirstMode || index >= kFirstMode + 4)
        return false;
    m_host.session().store().update(
        [&](mouse::MouseProfile& profile) { profile.lightingMode = static_cast<uint8_t>(index - kFirstMode); });
    m_host.repaint({});
    return false;
}

QString LightingPage::previewLook() const {
    return m_preview.lightOff() ? QStringLiteral("off") : QString::number(m_preview.shownLevel());
}

const QImage& LightingPage::previewPicture() const {
    // The light off shows gray and level 0 shows blue. Levels 2 and 3 show the over and down
    // pictures, and level 1 or any other value shows the normal picture.
    if (m_preview.lightOff())
        return m_gray;
    switch (m_preview.shownLevel()) {
    case 0: return m_blue;
    case 2: return m_pictures.over;
    case 3: return m_pictures.down;
    default: return m_pictures.normal;
    }
}

void LightingPage::paint(QPainter& painter) const {
    const int chosen = kFirstMode + m_host.session().store().profile().lightingMode;
    // The hover picture is skipped over the preview, which always draws its own picture.
    if (m_hovered != kPreview)
        drawHovered(painter, m_pictures.over);
    // This guards against a layout file with fewer records than the preview index.
    if (m_table.size() > kPreview)
        skin::drawButton(painter, previewPicture(), m_table.rects[kPreview]);
    for (int index = 0; index < m_table.size(); ++index) {
        const std::string& caption = m_table.captions[static_cast<size_t>(index)];
        // Empty captions are skipped, and the chosen mode's caption is drawn highlighted.
        if (!caption.empty())
            drawText(painter, index, fromUtf8(caption), index == chosen);
    }
}

} // namespace caliper
