/*
 * A modal, skinned dialog for choosing what one keyboard key does. It loads the layout, three
 * picture sets and a fallback outline, then builds a KbSetChoice from the model's keys, settings,
 * function list and macro names. Mouse input is hit-tested against the layout records and
 * dispatched by pressButton, which switches tabs, opens popup menus, starts a key capture,
 * confirms or cancels. A capture suspends the keyboard's shortcuts through KbCaptureSwitch and
 * grabs the X keyboard, retrying on timers, and key events are turned into usage codes for the
 * choice. exec runs a local event loop that finish quits, and finish also ends any capture.
 */
#include "keyboard/gui/CDialogKbSet.h"

#include "common/keys/X11KeyMap.h"
#include "common/macros/MacroLibrary.h"
#include "common/skin/PopupOutcome.h"
#include "common/skin/PopupOwner.h"
#include "common/skin/SkinPicture.h"
#include "common/skin/WarningDlg.h"
#include "keyboard/app/KbAppModel.h"
#include "keyboard/gui/KbPopups.h"
#include "keyboard/gui/ProductInfo.h"
#include "platform/ini/IniFile.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

namespace tessel {

Q_LOGGING_CATEGORY(lcKbSet, "tc.tessel.kbset")

namespace {

// Records 0 to 12 take fixed captions from the layout file; every later record shows a value
// produced by the choice.
constexpr int kLastCaptionRecord = 12;
constexpr int kMenuHeight = 360;
// With 50 tries spaced 20 ms apart, the grab is retried for about one second before giving up.
constexpr int kGrabRetryMs = 20;
constexpr int kGrabTries = 50;
constexpr int kQueuePollMs = 50;
constexpr int kEscapeKeysym = 0xff1b;
constexpr int kF10Keysym = 0xffc7;
const QPoint kWarningOffset(330, 280);
const QColor kCaptionColour(0xC8, 0xC8, 0xC8);
const QColor kCaptionHoverColour(0xFF, 0x00, 0x00);
const QColor kValueColour(0xFF, 0xFF, 0xFF);
const QColor kListeningColour(0x3C, 0xE0, 0xC8);

QString fromUtf8(const std::string& text) {
    // Passing the byte count converts the whole string, including any embedded null bytes.
    return QString::fromUtf8(text.data(), static_cast<int>(text.size()));
}

} // namespace

// m_choice is built in the body rather than the initialiser list because loadMacros needs
// m_keyTables, which is initialised after the members that precede it.
CDialogKbSet::CDialogKbSet(kb::KbAppModel& model, const ui::InterfaceFonts& fonts,
                           KbSetServices services, int keyIndex, QWidget* parent)
    : ui::SkinnedWindow(parent, Qt::Dialog), m_model(model), m_fonts(fonts),
      m_services(std::move(services)), m_capture(*m_services.link, m_services.syncBusy),
      m_keyTables(keys::CallerKind::Keyboard, model.languageIndex()) {
    setWindowTitle(QString::fromUtf8(kProductTitle));
    setWindowModality(Qt::ApplicationModal);
    setFocusPolicy(Qt::StrongFocus);
    loadSkin();
    m_choice = std::make_unique<KbSetChoice>(m_model.keys(), m_model.settings(), loadFnSelList(),
                                             loadMacros(), keyIndex);

    // The popups share m_menu with this dialog: openTabMenu fills its rows before opening a popup,
    // and onMessage and applyMenuSelection read the result back from it.
    m_popups = makeKeyboardPopups(*this, m_model, m_fonts, m_menu);

    m_grabTimer.setInterval(kGrabRetryMs);
    connect(&m_grabTimer, &QTimer::timeout, this, &CDialogKbSet::tryGrab);
    m_queueTimer.setInterval(kQueuePollMs);
    // A queued capture starts once the synchronisation has ended; poll reports that moment,
    // polling stops, and the keyboard grab is attempted.
    connect(&m_queueTimer, &QTimer::timeout, this, [this] {
        if (m_capture.poll()) {
            m_queueTimer.stop();
            tryGrab();
        }
    });
}

CDialogKbSet::~CDialogKbSet() {
    // The keyboard's shortcuts must never stay suspended after the dialog is gone.
    stopCapture();
}

void CDialogKbSet::loadSkin() {
    const std::filesystem::path& skins = m_model.skinRoot();
    m_layout = skin::loadKeyboardSettingsLayout(m_model.languageFolder(), this);
    m_setPictures = skin::SkinPictureSet::load(skins, "kb_set");
    m_macroPictures = skin::SkinPictureSet::load(skins, "kb_macset");
    m_extendPictures = skin::SkinPictureSet::load(skins, "kb_extend");
    const QImage mask = skin::SkinLoadPicture(skins / "kbset_mask.jpg");
    if (!mask.isNull()) {
        setOutline(mask.size(), skin::SkinRegionFromMask(mask));
        return;
    }
    // Without a mask the window is a plain rectangle, sized from the normal picture, or 600×380
    // when that picture is missing.
    const QSize size =
        m_setPictures.normal.isNull() ? QSize(600, 380) : m_setPictures.normal.size();
    setOutline(size, QRegion());
}

// Reads the group list and macro names from the user and factory macro folders, collecting one
// name list per group in group order.
KbSetMacros CDialogKbSet::loadMacros() const {
    macros::MacroLibrary<macros::KbGroupFormat> library(
        m_model.macroFolder(), m_model.paths().factoryMacroFolder, m_keyTables);
    library.loadGroupList();
    library.loadMacroNames();
    KbSetMacros result;
    result.groupNames = library.groupNames();
    for (int group = 0; group < library.groupCount(); ++group)
        result.macroNames.push_back(library.macroNames(group));
    return result;
}

std::vector<std::string> CDialogKbSet::loadFnSelList() const {
    return m_model.fnSelList();
}

void CDialogKbSet::report(skin::SkinProblem problem, const std::filesystem::path& file, int key) {
    qCWarning(lcKbSet).noquote() << "layout problem:" << QString::fromStdString(file.string())
                                 << key;
    // Logs the failing file and record key, then warns with one of two fixed texts depending on
    // whether the file was missing or malformed.
    showWarning(problem == skin::SkinProblem::MissingFile ? " Profile not found"
                                                          : "Loading ini error！");
}

void CDialogKbSet::showWarning(const std::string& message) {
    // A visible dialog places the warning at a fixed offset from its own position and becomes its
    // parent; a hidden one centres it and gives it no parent.
    const QPoint position =
        isVisible() ? pos() + kWarningOffset : skin::WarningDlg::centredPosition();
    skin::WarningDlg dialog(m_model.skinRoot(),
                            skin::loadKeyboardWarningLayout(m_model.languageFolder()),
                            {QString(), QString(), fromUtf8(message)}, m_fonts.small(), position,
                            isVisible() ? this : nullptr);
    dialog.ShowWarning();
}

int CDialogKbSet::exec() {
    show();
    raise();
    activateWindow();
    // finish may already have run while the window was being shown; in that case the stored result
    // is returned without entering the loop.
    if (m_finished)
        return m_result;
    QEventLoop loop;
    m_loop = &loop;
    loop.exec();
    // Cleared after the loop returns, so a later finish does not quit a loop that no longer
    // exists.
    m_loop = nullptr;
    return m_result;
}

void CDialogKbSet::finish(Result result) {
    // Only the first call counts; later calls, including the one from closeEvent, keep the first
    // result.
    if (m_finished)
        return;
    // The capture ends before hiding so the keyboard's shortcuts are back on and the grab is
    // released whichever way the dialog ends.
    stopCapture();
    m_popups->closePopup();
    m_finished = true;
    m_result = result;
    hide();
    if (m_loop != nullptr)
        m_loop->quit();
}

// The macro tab and the four list tabs each use their own pictures; every other tab uses the base
// set.
const skin::SkinPictureSet& CDialogKbSet::picturesOfTab() const {
    switch (m_choice->tab()) {
    case KbSetTab::Macro:
        return m_macroPictures;
    case KbSetTab::ListA:
    case KbSetTab::FnTypes:
    case KbSetTab::ListB:
    case KbSetTab::ListC:
        return m_extendPictures;
    default:
        return m_setPictures;
    }
}

void CDialogKbSet::pressButton(int record) {
    // Presses are ignored once the dialog has finished.
    if (m_finished)
        return;
    // Any press but another one on the key name ends a running capture.
    if (record != skin::kbset::KeyName && m_capture.listening())
        stopCapture();
    const bool keyTab = m_choice->tab() == KbSetTab::Key;
    switch (record) {
    case skin::kbset::Close:
    case skin::kbset::Cancel:
        finish(Cancelled);
        return;
    case skin::kbset::Confirm:
        confirm();
        return;
    case skin::kbset::KeyName:
        if (keyTab)
            startCapture();
        break;
    case skin::kbset::Menu:
    case skin::kbset::MacroMenu:
        openTabMenu(record);
        break;
    default:
        // Any record between FirstTab and LastTab selects that tab; other records only cause a
        // repaint.
        if (record >= skin::kbset::FirstTab && record <= skin::kbset::LastTab)
            m_choice->pressTab(record);
        break;
    }
    update();
}

void CDialogKbSet::confirm() {
    // A non-empty warning keeps the dialog open so the user can choose differently; an empty one
    // ends it as Confirmed.
    const kb::KbWarning warning = m_choice->confirm();
    if (warning) {
        // The key keeps its function; the user may choose another.
        showWarning(m_model.warningText(warning));
        return;
    }
    finish(Confirmed);
}

void CDialogKbSet::openTabMenu(int record) {
    const KbSetTab tab = m_choice->tab();
    int kind = -1;
    m_menu.rows.clear();
    // The macro menu opens only in the macro tab. Its rows stay empty when the current group is
    // out of range or unnamed, which leaves ownerCount at 0.
    if (record == skin::kbset::MacroMenu) {
        if (tab != KbSetTab::Macro)
            return;
        kind = KbSetChoice::kMacroMenuKind;
        const int group = m_choice->group();
        const bool named = group < static_cast<int>(m_choice->macros().groupNames.size()) &&
                           !m_choice->macros().groupNames[static_cast<size_t>(group)].empty();
        if (named)
            m_menu.rows = m_choice->macros().macroNames[static_cast<size_t>(group)];
        m_menu.ownerCount = static_cast<int>(m_menu.rows.size());
        m_menu.selection = m_choice->macro();
    } else {
        kind = m_choice->menuKindOfTab();
        // A negative kind means the current tab has no menu, so nothing opens.
        if (kind < 0)
            return;
        if (kind == KbSetChoice::kMacroGroupMenuKind) {
            m_menu.rows = m_choice->macros().groupNames;
            m_menu.macroCount = static_cast<int>(m_menu.rows.size());
            m_menu.currentMacro = m_choice->group();
        } else {
            m_menu.rows = m_choice->listOfTab();
        }
    }
    // The popup opens in global coordinates just below the record, with the record's width and a
    // fixed height of 360.
    const skin::SkinRect& rect = m_layout.layout.rects[static_cast<size_t>(record)];
    const QPoint corner = mapToGlobal(QPoint(rect.x, rect.y + rect.height));
    m_menuKind = kind;
    skin::CMenuDlg* popup =
        m_popups->OpenPopup(kind, corner.x(), corner.y(), rect.width, kMenuHeight);
    // Only the macro menu reports its choice when its popup is destroyed; the other kinds report
    // through onMessage using m_menu.stored.
    if (popup != nullptr && kind == KbSetChoice::kMacroMenuKind)
        connect(popup, &QObject::destroyed, this, [this] { applyMenuSelection(); });
}

void CDialogKbSet::applyMenuSelection() {
    // The macro menu stores its choice and repaints the dialog instead of sending a message.
    if (m_menuKind == KbSetChoice::kMacroMenuKind && !m_finished) {
        m_choice->chooseMacro(m_menu.selection);
        update();
    }
}

bool CDialogKbSet::onMessage(const ui::WindowMessage& message) {
    switch (message.message) {
    // The popup has already written its chosen index into m_menu.stored before sending this
    // message.
    case skin::popupmsg::KeyFunctionChosen:
        m_choice->chooseListEntry(m_menu.stored);
        update();
        return true;
    case skin::popupmsg::MacroGroupChosen:
        m_choice->chooseGroup(m_menu.stored);
        update();
        return true;
    default:
        return SkinnedWindow::onMessage(message);
    }
}

// Without a link there is no way to send the capture frames, so the name field does nothing.
void CDialogKbSet::startCapture() {
    if (m_services.link == nullptr)
        return;
    const KbCaptureSwitch::Start started = m_capture.start();
    if (started == KbCaptureSwitch::Start::Queued) {
        // A synchronisation is writing the keyboard: the capture begins once it has ended.
        m_queueTimer.start();
    }
    // Queued counts as started: grab tries are reset and listeners are told. If the capture is not
    // listening yet, tryGrab stops at once, and the queue timer's callback calls it again later.
    if (started != KbCaptureSwitch::Start::AlreadyOn) {
        m_grabTries = 0;
        tryGrab();
        emit captureStateChanged(true);
    }
}

void CDialogKbSet::tryGrab() {
    QWindow* window = windowHandle();
    // Retrying ends once the grab is held, when there is no native window, or when the capture has
    // stopped.
    if (m_grabbed || window == nullptr || !m_capture.listening()) {
        m_grabTimer.stop();
        return;
    }
    // The X server refuses the grab until the window is mapped; retry for a second.
    if (window->setKeyboardGrabEnabled(true)) {
        m_grabbed = true;
        m_grabTimer.stop();
        return;
    }
    // For example, after the 50th refusal the timer stops and the capture continues without a
    // grab.
    if (++m_grabTries < kGrabTries)
        m_grabTimer.start();
    else
        m_grabTimer.stop();
}

// The timers stop and the grab is released even when nothing is listening, which covers a capture
// still queued behind a synchronisation.
void CDialogKbSet::stopCapture() {
    m_grabTimer.stop();
    m_queueTimer.stop();
    if (m_grabbed && windowHandle() != nullptr)
        windowHandle()->setKeyboardGrabEnabled(false);
    m_grabbed = false;
    if (!m_capture.listening())
        return;
    // The shortcuts are switched back on with flags built from the settings and the bits the
    // synchronisation last read back, using 0 when no callback is given.
    const uint8_t kept = m_services.keptBits ? m_services.keptBits() : 0;
    m_capture.stop(KbCaptureSwitch::offFlags(m_model.settings(), kept));
    emit captureStateChanged(false);
}

void CDialogKbSet::takeKey(uint32_t keysym, uint32_t xKeycode) {
    if (!m_capture.listening())
        return;
    const uint8_t vk = keys::vkFromXKey(keysym, xKeycode, m_keyTables);
    // If the key is unknown to the keyboard's tables, the vk is 0 and the captured code does not
    // change.
    if (vk == 0)
        return; // no key of this keyboard: the pending name stays
    // The choice stores the key as a usage code converted from the vk.
    m_choice->takeCapturedCode(m_keyTables.VkToUsage(vk));
    update();
}

bool CDialogKbSet::handleKey(QKeyEvent* event) {
    if (m_capture.listening()) {
        // Auto-repeats are accepted but ignored, so holding a key names it only once.
        if (!event->isAutoRepeat())
            takeKey(event->nativeVirtualKey(), event->nativeScanCode());
        return true; // every key belongs to the capture, F10 included
    }
    // Escape and Enter never end the dialog; only its buttons do.
    return event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return ||
           event->key() == Qt::Key_Enter || event->nativeVirtualKey() == kEscapeKeysym ||
           event->nativeVirtualKey() == kF10Keysym;
}

void CDialogKbSet::keyPressEvent(QKeyEvent* event) {
    if (handleKey(event))
        event->accept();
    else
        SkinnedWindow::keyPressEvent(event);
}

void CDialogKbSet::keyReleaseEvent(QKeyEvent* event) {
    // A key let go while listening names the key too: a key held down before the capture
    // began, or one whose press another program saw, still reaches the dialog.
    if (m_capture.listening()) {
        if (!event->isAutoRepeat())
            takeKey(event->nativeVirtualKey(), event->nativeScanCode());
        event->accept();
        return;
    }
    SkinnedWindow::keyReleaseEvent(event);
}

void CDialogKbSet::closeEvent(QCloseEvent* event) {
    // Closing from outside (window manager, Alt+F4) is a cancel.
    finish(m_finished ? m_result : Cancelled);
    event->accept();
}

QString CDialogKbSet::recordCaption(int record) const {
    // For example, record 5 shows its layout caption, while record 13 shows whatever text the
    // choice gives for it.
    if (record <= kLastCaptionRecord)
        return fromUtf8(m_layout.layout.captions[static_cast<size_t>(record)]);
    return fromUtf8(m_choice->recordText(record));
}

void CDialogKbSet::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0x0b, 0x0c, 0x0f));
    const skin::SkinPictureSet& pictures = picturesOfTab();
    skin::drawBackground(painter, pictures.normal);
    // The chosen tab looks pressed; the record under the pointer lights up.
    const int tabRecord = skin::kbset::FirstTab + static_cast<int>(m_choice->tab());
    const int hovered = m_hover.index();
    const int count = m_layout.layout.size();
    if (tabRecord < count)
        skin::drawButton(painter, pictures.down,
                         m_layout.layout.rects[static_cast<size_t>(tabRecord)]);
    if (hovered != skin::kNoButton && hovered < count)
        skin::drawButton(painter, m_leftDown ? pictures.down : pictures.over,
                         m_layout.layout.rects[static_cast<size_t>(hovered)]);
    for (int record = 0; record < count; ++record) {
        QColor colour = record == hovered ? kCaptionHoverColour : kCaptionColour;
        // Value records never turn the hover colour; the key name turns the listening colour while
        // a capture runs.
        if (record > kLastCaptionRecord)
            colour = record == skin::kbset::KeyName && m_capture.listening() ? kListeningColour
                                                                             : kValueColour;
        skin::drawCaption(painter, m_layout.layout.rects[static_cast<size_t>(record)],
                          recordCaption(record), m_fonts.main(), colour);
    }
}

int CDialogKbSet::hitTest(QPoint point) const {
    // The key name shares its place with the menu field; it takes the pointer only in the key
    // tab, so elsewhere the search goes on past it.
    std::vector<skin::SkinRect> rects = m_layout.layout.rects;
    // The rects are copied so the layout itself stays intact; an empty rect stands in for the key
    // name during the search.
    if (m_choice->tab() != KbSetTab::Key && static_cast<int>(rects.size()) > skin::kbset::KeyName)
        rects[skin::kbset::KeyName] = skin::SkinRect{};
    // The search covers records only up to the choice's lastHitRecord.
    return skin::SkinHitTest(point, rects, m_choice->lastHitRecord());
}

void CDialogKbSet::mouseMoveEvent(QMouseEvent* event) {
    const int index = hitTest(event->position().toPoint());
    if (m_hover.update(index))
        update();
    SkinnedWindow::mouseMoveEvent(event);
}

void CDialogKbSet::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const int index = hitTest(event->position().toPoint());
    m_hover.update(index);
    // A press outside every record drags the window; a press on a record only marks it down, and
    // the action comes on release.
    if (index == skin::kNoButton) {
        startDrag(event->globalPosition().toPoint());
        return;
    }
    m_leftDown = true;
    update();
}

void CDialogKbSet::mouseReleaseEvent(QMouseEvent* event) {
    SkinnedWindow::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    const bool wasDown = m_leftDown;
    m_leftDown = false;
    update();
    // The action goes to whichever record is under the pointer at release, provided the press
    // began on a record.
    if (wasDown && m_hover.index() != skin::kNoButton)
        pressButton(m_hover.index());
}

} // namespace tessel
