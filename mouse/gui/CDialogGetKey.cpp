/*
 * Captures one key press and turns it into the device key code of a macro event. Construction
 * reads the layout and pictures, shapes the window from a mask and prepares a single-shot retry
 * timer. Showing the window starts tryGrab, which retries until the keyboard grab succeeds.
 * event() takes every key event and passes the first press to takeKey, which maps the X keysym and
 * keycode to a VK and then to the code kept in m_key, and paint draws its name. Confirm hands
 * m_key to the owner's callback. Confirm and cancel both run endCapture, which stops retrying and
 * releases the grab.
 */
#include "mouse/gui/CDialogGetKey.h"

#include "common/keys/KeyNameTables.h"
#include "common/keys/LanguageFolder.h"
#include "common/keys/MacVkAndText.h"
#include "common/keys/X11KeyMap.h"
#include "common/skin/SkinHitTest.h"
#include "common/skin/SkinPicture.h"
#include "common/skin/SkinRecordFile.h"
#include "mouse/gui/MousePage.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

namespace caliper {

namespace {

// Layout records 0 to 3 are read; index 3 (kKeyName) is the caption that shows the captured key's
// name.
constexpr int kRecords = 4;
// 20 ms between tries times 50 tries gives about one second of grab attempts after each showing.
constexpr int kGrabRetryMs = 20;
constexpr int kGrabTries = 50;

} // namespace

CDialogGetKey::CDialogGetKey(Setup setup, QWidget* parent)
    : ui::SkinnedWindow(parent, Qt::Dialog), m_setup(std::move(setup)), m_key(m_setup.key) {
    // Qt deletes the dialog after it closes, so the destructor runs endCapture a second time; this
    // has no effect because every flag is already cleared.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(m_setup.title);
    const skin::SkinRecordFile file(m_setup.textFolder / keys::mouseFileName("skin_keyset.ini", m_setup.english),
                                    skin::SkinReadVariant::MouseKeyCapture);
    skin::appendLayoutRecords(m_layout, file, "BUTTONPOS", 0, kRecords - 1);
    m_pictures = skin::SkinPictureSet::load(m_setup.skinFolder, "keyset");
    const QImage mask = skin::SkinLoadPicture(m_setup.skinFolder / "keyset_mask.jpg");
    // A missing mask picture gives an empty region instead of a shaped outline.
    setOutline(QSize(600, 360), mask.isNull() ? QRegion() : skin::SkinRegionFromMask(mask));
    m_grabTimer.setInterval(kGrabRetryMs);
    // Single-shot, so each failed try schedules exactly one more.
    m_grabTimer.setSingleShot(true);
    connect(&m_grabTimer, &QTimer::timeout, this, &CDialogGetKey::tryGrab);
}

CDialogGetKey::~CDialogGetKey() { endCapture(); }

QString CDialogGetKey::keyName() const {
    // Uses the name table of the layout language and falls back to the English table when there is
    // none. An empty entry for the code is shown as "NULL".
    const int language = keys::mouseLayoutIndex(m_setup.english);
    const keys::KeyNameTable* names = keys::keyNameTableFor(language);
    const std::string& name = names ? (*names)[m_key] : keys::englishKeyNames()[m_key];
    return name.empty() ? QStringLiteral("NULL") : fromUtf8(name);
}

void CDialogGetKey::showEvent(QShowEvent* event) {
    ui::SkinnedWindow::showEvent(event);
    // Resets the counter so that each showing gets its full 50 tries.
    m_grabTries = 0;
    tryGrab();
}

// The X server refuses the grab until the window is mapped: retry for a second. Without it
// the dialog still takes the keys that reach it while it has the focus.
void CDialogGetKey::tryGrab() {
    // Once grabbed, or after endCapture, a pending timeout does nothing. This is why a timer
    // firing after close cannot grab again.
    if (m_grabbed || !m_capturing)
        return;
    QWindow* window = windowHandle();
    // windowHandle is null until the native window exists, and that counts as a failed try.
    if (window != nullptr && window->setKeyboardGrabEnabled(true)) {
        m_grabbed = true;
        return;
    }
    // Failures 1 to 49 restart the timer. The 50th failure stops retrying, so keys then arrive
    // only while the dialog has focus.
    if (++m_grabTries < kGrabTries)
        m_grabTimer.start();
}

void CDialogGetKey::endCapture() {
    m_capturing = false;
    m_grabTimer.stop();
    if (m_grabbed && windowHandle() != nullptr)
        windowHandle()->setKeyboardGrabEnabled(false);
    m_grabbed = false;
}

void CDialogGetKey::takeKey(uint32_t keysym, uint32_t xKeycode) {
    // Keys are ignored after endCapture or when no tables were given.
    if (!m_capturing || m_setup.tables == nullptr)
        return;
    const uint8_t vk = keys::vkFromXKey(keysym, xKeycode, *m_setup.tables);
    // A VK of 0 means the key has no mapping, so the previous key stays shown.
    if (vk == 0)
        return;
    m_key = m_setup.tables->VkToUsage(vk);
    update();
}

// Every key belongs to the capture; Escape, Enter and F10 are swallowed even when it is off,
// so they never end the dialog or reach a menu.
bool CDialogGetKey::event(QEvent* event) {
    // ShortcutOverride is taken too, so no shortcut fires while the dialog has focus.
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease ||
        event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Only the first press counts. Releases and auto-repeats are swallowed without effect.
        if (event->type() == QEvent::KeyPress && !key->isAutoRepeat())
            takeKey(key->nativeVirtualKey(), key->nativeScanCode());
        event->accept();
        return true;
    }
    return ui::SkinnedWindow::event(event);
}

void CDialogGetKey::closeEvent(QCloseEvent* event) {
    // Releases the grab before the window goes away.
    endCapture();
    ui::SkinnedWindow::closeEvent(event);
}

int CDialogGetKey::hitTest(QPoint point) const { return skin::SkinHitTest(point, m_layout.rects, kRecords - 1); }

void CDialogGetKey::mouseMoveEvent(QMouseEvent* event) {
    const int index = hitTest(event->position().toPoint());
    // Repaints only when the hovered button changes.
    if (index != m_hovered) {
        m_hovered = index;
        update();
    }
    ui::SkinnedWindow::mouseMoveEvent(event);
}

void CDialogGetKey::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const int index = hitTest(event->position().toPoint());
    m_hovered = index;
    // A press outside every button drags the window.
    if (index == skin::kNoButton) {
        startDrag(event->globalPosition().toPoint());
        return;
    }
    m_pressed = true;
    update();
    // Any other button only shows the pressed look.
    if (index != kConfirm && index != kCancel)
        return;
    // The callback runs before close, and only for confirm with a callback set. Cancel closes
    // without reporting.
    if (index == kConfirm && m_setup.confirmed)
        m_setup.confirmed(m_key);
    endCapture();
    m_pressed = false;
    close();
}

void CDialogGetKey::mouseReleaseEvent(QMouseEvent* event) {
    ui::SkinnedWindow::mouseReleaseEvent(event);
    m_pressed = false;
    update();
}

void CDialogGetKey::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0x0b, 0x0c, 0x0f));
    skin::drawBackground(painter, m_pictures.normal);
    // The hover picture is drawn only for an index inside the loaded layout.
    if (m_hovered != skin::kNoButton && m_hovered < m_layout.size())
        skin::drawButton(painter, m_pictures.down, m_layout.rects[static_cast<size_t>(m_hovered)]);
    for (int index = 0; index < m_layout.size(); ++index) {
        // The key-name caption always uses the highlight colour.
        const QString text = index == kKeyName ? keyName()
                                               : fromUtf8(m_layout.captions[static_cast<size_t>(index)]);
        skin::drawCaption(painter, m_layout.rects[static_cast<size_t>(index)], text, m_setup.font,
                          index == m_hovered || index == kKeyName ? pageHighlightColour() : pageTextColour());
    }
}

} // namespace caliper
