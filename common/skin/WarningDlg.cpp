/*
 * Builds the skinned confirm or cancel box. The constructor sizes the window and cuts it from the
 * mask picture. paintEvent draws the normal picture, the hovered button from the over picture, and
 * the captions. Mouse moves track the hovered button, and a left release closes the box with it.
 * ShowWarning logs the message, then either hands it to an installed answerer or runs the box
 * modally, closed by a timer when the environment asks. The answerer is a function-local static
 * shared by every box.
 */
#include "common/skin/WarningDlg.h"

#include "common/skin/SkinPaint.h"
#include "common/skin/SkinPicture.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>

namespace skin {

Q_LOGGING_CATEGORY(lcWarning, "tc.skin.warning")

namespace {

WarningDlg::Answerer& answerer() {
    static WarningDlg::Answerer instance;
    return instance;
}

// TC_WARNING_AUTOANSWER=RESULT[:MILLISECONDS]
bool autoAnswer(int& result, int& delayMs) {
    const QByteArray value = qgetenv("TC_WARNING_AUTOANSWER");
    if (value.isEmpty())
        return false;
    const QList<QByteArray> parts = value.split(':');
    // Any result but 1 becomes 2. For example, "1:50" confirms after 50 ms, and "0" cancels after
    // the default 300 ms.
    result = parts[0].toInt() == 1 ? 1 : 2;
    // The delay is clamped to 0-60000 ms, so "1:90000" waits 60000.
    delayMs = parts.size() > 1 ? std::clamp(parts[1].toInt(), 0, 60000) : 300;
    return true;
}

} // namespace

WarningDlg::WarningDlg(const std::filesystem::path& skinFolder, const SkinLayout& layout,
                       Texts texts, const QFont& font, QPoint position, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_skinFolder(skinFolder),
      m_layout(layout), m_texts(std::move(texts)), m_font(font) {
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    const QImage mask = SkinLoadPicture(m_skinFolder / "warning_mask.jpg");
    if (!mask.isNull()) {
        setFixedSize(mask.size());
        setMask(SkinRegionFromMask(mask));
    } else {
        // Without its outline picture the box still has to be readable and answerable.
        setFixedSize(400, 200);
    }
    move(position);
    setWindowTitle(m_texts.message);
}

int WarningDlg::ShowWarning() {
    qCInfo(lcWarning).noquote() << m_texts.message;
    if (answerer())
        return answerer()(m_texts.message);
    int result = 2;
    int delayMs = 0;
    if (autoAnswer(result, delayMs))
        QTimer::singleShot(delayMs, this, [this, result] { done(result); });
    const int answer = exec();
    // Any other exec code, including 0 from a plain close, reports cancel.
    return answer == 1 ? 1 : 2;
}

void WarningDlg::setAnswerer(Answerer answerer) { skin::answerer() = std::move(answerer); }

const WarningDlg::Answerer& WarningDlg::installedAnswerer() { return skin::answerer(); }

bool WarningDlg::autoAnswerRequested(int& result, int& delayMs) { return autoAnswer(result, delayMs); }

QPoint WarningDlg::centredPosition() {
    QRect desktop(0, 0, 1024, 768);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        desktop = screen->geometry();
    // The offsets are half of the 400x200 fallback size. For example, a 1920x1080 screen at the
    // origin gives (760, 440).
    return {desktop.x() + desktop.width() / 2 - 200, desktop.y() + desktop.height() / 2 - 100};
}

QPoint WarningDlg::besidePosition(const QWidget& owner) {
    const QPoint topLeft = owner.frameGeometry().topLeft();
    return {topLeft.x() + 330, topLeft.y() + 280};
}

int WarningDlg::hitTest(QPoint point) const {
    // Rects 0 and 1 answer 1 and 2; rect 2 is only the message area and is never hit.
    if (m_layout.size() > 0 && m_layout.rects[0].contains(point))
        return 1;
    if (m_layout.size() > 1 && m_layout.rects[1].contains(point))
        return 2;
    return kNoButton;
}

void WarningDlg::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0x16, 0x16, 0x16));
    drawBackground(painter, SkinLoadPicture(m_skinFolder / "warning_normal.jpg"));
    // m_hover is only ever 1, 2 or kNoButton, and hitTest returns 1 or 2 only when that rect
    // exists, so rects[m_hover - 1] is in range.
    if (m_hover == 1 || m_hover == 2) {
        const QImage over = SkinLoadPicture(m_skinFolder / "warning_over.jpg");
        drawButton(painter, over, m_layout.rects[static_cast<size_t>(m_hover - 1)]);
    }
    const QString texts[3] = {m_texts.confirm, m_texts.cancel, m_texts.message};
    for (int i = 0; i < 3 && i < m_layout.size(); ++i)
        drawCaption(painter, m_layout.rects[static_cast<size_t>(i)], texts[i], m_font, Qt::white);
}

void WarningDlg::mouseMoveEvent(QMouseEvent* event) {
    const int hover = hitTest(event->position().toPoint());
    if (hover != m_hover) {
        m_hover = hover;
        update();
    }
}

void WarningDlg::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && (m_hover == 1 || m_hover == 2))
        done(m_hover);
}

void WarningDlg::reject() { done(2); }

} // namespace skin
