#include "mouse/gui/CCaliperDlg.h"

#include "common/keys/FontFamily.h"
#include "common/keys/LanguageFolder.h"
#include "common/skin/COrnMenu.h"
#include "common/skin/SkinPicture.h"
#include "mouse/gui/AdvancedPage.h"
#include "mouse/gui/ButtonsPage.h"
#include "mouse/gui/CDialogGetKey.h"
#include "mouse/gui/CaliperIdentity.h"
#include "mouse/gui/LightingPage.h"
#include "mouse/gui/MacroPageSlot.h"
#include "mouse/gui/MouseMessageBox.h"
#include "mouse/gui/SleepWatcher.h"
#include "mouse/device/MouseModels.h"
#include "platform/hid/AccessAdvice.h"
#include "platform/ui/StartAtLogin.h"

#include <QCloseEvent>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPainter>
#include <QThread>

namespace caliper {

Q_LOGGING_CATEGORY(lcMain, "tc.caliper")

namespace {

constexpr int kSave = 0;
constexpr int kDiscard = 2;
constexpr int kApply = 3;
constexpr int kFirstProfile = 4;
constexpr int kLastProfile = 7;
constexpr int kFirstTab = 9;
constexpr int kLastTab = 12;
constexpr int kMinimise = 13;
constexpr int kHide = 14;
constexpr int kImport = 15;
constexpr int kExport = 16;
constexpr int kReset = 17;
constexpr int kChinese = 18;
constexpr int kEnglish = 19;
constexpr int kWebsite = 20;

} // namespace

CCaliperDlg::CCaliperDlg(mouse::SessionSetup setup)
    : m_setup(std::move(setup)), m_session(std::make_unique<mouse::MouseSession>(m_setup)),
      m_buttons(std::make_unique<ButtonsPage>(*this)), m_advanced(std::make_unique<AdvancedPage>(*this)),
      m_macro(std::make_unique<MacroPageSlot>(*this)), m_lighting(std::make_unique<LightingPage>(*this)),
      m_actions(*this, *m_session, [this] {
          m_buttons->refreshButtonTexts();
          update();
      }) {
    // Every way of applying the profile (the apply control, an import, a reset, a resume, the
    // bus) saves the macro page's macro first, here on the window's thread.
    m_session->setBeforeApply([this] { m_macro->saveBeforeApply(); });
}

CCaliperDlg::~CCaliperDlg() = default;

std::filesystem::path CCaliperDlg::textFolder() const {
    return skinFolder() / keys::mouseTextFolderName(m_session->english());
}

StartupProblem CCaliperDlg::initialise() {
    setWindowIcon(caliperIcon());
    // Product description, current profile and language come from config.ini first: the
    // title, the fonts and the texts depend on them.
    m_session->readSettings();
    const bool english = m_session->english();
    setWindowTitle(fromUtf8(m_session->product().name(english)));
    loadFonts();
    m_texts = keys::TextTables::loadMouse(textFolder(), english);

    if (!m_session->openDevice().ok) {
        std::string message = m_session->product().name(english) + ": " +
                              m_texts.text(keys::TextList::TipName, kTipNoMouse);
        // A node of the mouse that this user may not open is the usual reason on Linux.
        for (const std::string& path : m_session->link().deniedPaths())
            message += "\n" + path + ": permission denied";
        if (!m_session->link().deniedPaths().empty())
            message += "\n" + hid::accessAdvice(mouse::kUdevRuleFile);
        return endStartup(StartupProblem::NoMouse, message);
    }
    // The reader thread runs off the interface thread; the window hears of it by message.
    m_session->setGoneCallback([this] { ui::MessageBus::post(this, kMouseGoneMessage); });
    m_session->setChangedCallback([this] { ui::MessageBus::post(this, ui::msg::Null); });
    if (m_setup.startWorkers)
        m_session->startWorkers();

    loadLayouts();
    if (m_layoutMissing)
        return endStartup(StartupProblem::LayoutMissing, {});
    m_session->loadProfileAndMacros();
    buildOutline();
    m_buttons->refreshButtonTexts();
    m_ready = true;
    update();
    QThread::msleep(5);
    applyProfile();
    createTrayIcon();
    return StartupProblem::None;
}

// Main page, lighting page, advanced page, macro page, in the order the start-up reads them.
void CCaliperDlg::loadLayouts() {
    m_main = MouseMainLayout::load(textFolder(), m_session->english(), this);
    m_buttons->setMainLayout(&m_main);
    m_buttons->load(this);
    m_lighting->load(this);
    m_advanced->load(this);
    m_macro->load(this);
}

StartupProblem CCaliperDlg::endStartup(StartupProblem problem, const std::string& message) {
    if (!message.empty())
        MouseMessageBox::show(nullptr, windowTitle(), fromUtf8(message));
    m_session->exitSequence();
    m_ended = true;
    return problem;
}

void CCaliperDlg::applyProfile() {
    if (m_lent) {
        tell(windowTitle() + QStringLiteral(": the mouse is lent to another program; apply when it has ended."));
        return;
    }
    const mouse::SendResult sent = m_session->applyProfile();
    if (!sent.ok)
        MouseMessageBox::show(this, windowTitle(), windowTitle() + ": " + fromUtf8(sent.error));
}

void CCaliperDlg::loadFonts() {
    m_fonts = ui::InterfaceFonts::forPrimaryScreen();
    QStringList families;
    for (const std::string& family : keys::mouseFontFamiliesFor(m_session->english() ? 1 : 0))
        families << fromUtf8(family);
    m_fonts.setFamilies(families);
}

void CCaliperDlg::report(skin::SkinProblem problem, const std::filesystem::path& file, int key) {
    qCWarning(lcMain).noquote() << (problem == skin::SkinProblem::MissingFile
                                        ? QStringLiteral("layout file missing:")
                                        : QStringLiteral("layout record malformed:"))
                                << QString::fromStdString(file.string()) << key;
    if (problem == skin::SkinProblem::MissingFile) {
        // Without its layout the window has no controls: the program tells which file is
        // missing and ends.
        m_layoutMissing = true;
        MouseMessageBox::show(nullptr, windowTitle(),
                              QStringLiteral("%1: file not found").arg(QString::fromStdString(file.string())));
    } else {
        MouseMessageBox::show(this, windowTitle(), QStringLiteral("Error INI!"));
    }
}

void CCaliperDlg::buildOutline() {
    const QImage mask = skin::SkinLoadPicture(skinFolder() / "main_mask.jpg");
    if (!mask.isNull()) {
        setOutline(mask.size(), skin::SkinRegionFromMask(mask));
        return;
    }
    // Without a mask the window keeps the size of its picture as a plain rectangle.
    const QImage& normal = m_buttons->pictures().normal;
    setOutline(normal.isNull() ? QSize(960, 600) : normal.size(), QRegion());
}

void CCaliperDlg::createTrayIcon() {
    ui::TrayIcon::Entries entries;
    entries.iconId = kTrayIconId;
    entries.tip = windowTitle();
    entries.showText = fromUtf8(m_texts.text(keys::TextList::UniqueName, kNameTrayShow));
    entries.showCommand = kCommandShow;
    entries.exitText = fromUtf8(m_texts.text(keys::TextList::UniqueName, kNameTrayExit));
    entries.exitCommand = kCommandExit;
    m_tray = std::make_unique<ui::TrayIcon>(this, caliperIcon(), entries);
    ui::offerStartAtLogin(*m_tray, {"org.tesselcaliper.Caliper", "Caliper", "caliper", {}});
    skin::COrnMenu(skin::PopupProgram::Mouse).attach(m_tray->menu());
    m_tray->add();
}

void CCaliperDlg::watchSleep() {
    if (!m_sleep)
        m_sleep = std::make_unique<SleepWatcher>(this, kResumedMessage);
}

// The dialog opens beside the window's middle, as a window of its own that lives while it is
// open.
CDialogGetKey* CCaliperDlg::openKeyCapture(uint8_t key) {
    CDialogGetKey::Setup setup;
    setup.skinFolder = skinFolder();
    setup.textFolder = textFolder();
    setup.english = m_session->english();
    setup.title = windowTitle();
    setup.font = m_fonts.main();
    setup.tables = &m_session->keyTable();
    setup.key = key;
    setup.confirmed = [this](uint8_t captured) {
        ui::MessageBus::send(this, {kKeyCapturedMessage, captured, 0, {}});
    };
    auto* dialog = new CDialogGetKey(std::move(setup), this);
    dialog->move(geometry().topLeft() + QPoint(400, 300));
    dialog->show();
    return dialog;
}

// One capture at a time: a dialog still open for an earlier event gives way to the new one,
// so that two dialogs never hold the keyboard.
void CCaliperDlg::captureKey(uint8_t key) {
    for (CDialogGetKey* open : findChildren<CDialogGetKey*>())
        open->close();
    openKeyCapture(key);
}

QString CCaliperDlg::buttonLabel(int button) const { return m_buttons->buttonLabel(button); }

void CCaliperDlg::closeToTray() {
    mouse::ProfileStore& store = m_session->store();
    store.write(store.currentNumber());
    m_buttons->closeMenu();
    showMinimized();
    // Only hide where the user can get the window back from the notification area; on a
    // desktop without one the window stays minimised in the task list.
    if (m_tray && trayAvailable()) {
        hide();
        m_tray->add();
    }
}

bool CCaliperDlg::trayAvailable() const {
    return m_trayAvailable ? m_trayAvailable() : ui::TrayIcon::available();
}

void CCaliperDlg::exitProgram() {
    m_session->store().shortWrite();
    if (m_tray)
        m_tray->remove();
    m_session->exitSequence();
    end(0);
}

void CCaliperDlg::end(int status) {
    m_ended = true;
    m_lighting->leave();
    m_buttons->closeMenu();
    hide();
    if (m_endHandler)
        m_endHandler(status);
}

bool CCaliperDlg::onMessage(const ui::WindowMessage& message) {
    if (m_ended)
        return true;
    switch (message.message) {
    case ui::msg::TrayNotify:
        if (static_cast<int>(message.wParam) == kTrayIconId &&
            message.lParam == ui::msg::MouseLeftDoubleClick)
            showAndRestore();
        return true;
    case ui::msg::Command:
        if (static_cast<int>(message.wParam) == kCommandShow)
            showAndRestore();
        else if (static_cast<int>(message.wParam) == kCommandExit)
            exitProgram();
        else
            return currentPage().onMessage(message);
        return true;
    case ui::msg::DeviceChange:
        handleDeviceChange(message);
        return true;
    case kMouseGoneMessage:
        endWithMouse();
        return true;
    case kResumedMessage:
        // The mouse may have lost its settings while the computer slept.
        qCInfo(lcMain) << "resumed from sleep: applying the profile again";
        m_session->applyProfile();
        update();
        return true;
    case kKeyCapturedMessage:
        // The capture dialog belongs to the macro page, whichever page is shown.
        return m_macro->onMessage(message);
    case ui::msg::Null:
        m_buttons->refreshButtonTexts();
        update();
        return true;
    default:
        return currentPage().onMessage(message);
    }
}

void CCaliperDlg::handleDeviceChange(const ui::WindowMessage& message) {
    const hid::HotplugKind kind = message.wParam == ui::msg::DeviceArrival ? hid::HotplugKind::Arrival
                                                                           : hid::HotplugKind::Removal;
    // A lent mouse is another program's until it comes back: its nodes appearing again do
    // not reopen it here.
    if (m_lent && kind == hid::HotplugKind::Arrival)
        return;
    if (m_session->handleDeviceChange({kind, message.text}) == mouse::MouseLink::ChangeResult::Removed)
        endWithMouse();
}

void CCaliperDlg::lendMouse() {
    m_session->releaseDevice();
    m_lent = true;
    update();
}

bool CCaliperDlg::takeMouseBack(QString& problem) {
    if (!m_lent)
        return true;
    m_lent = false;
    const mouse::StartResult taken = m_session->takeDevice();
    m_buttons->refreshButtonTexts();
    update();
    if (!taken.ok)
        problem = fromUtf8(taken.error);
    return taken.ok;
}

// The program lives as long as its mouse.
void CCaliperDlg::endWithMouse() {
    qCInfo(lcMain) << "mouse removed, ending";
    if (m_tray)
        m_tray->remove();
    m_session->exitSequence();
    end(0);
}

MousePage& CCaliperDlg::currentPage() const {
    switch (m_page) {
    case Page::Advanced: return *m_advanced;
    case Page::Macro: return *m_macro;
    case Page::Lighting: return *m_lighting;
    default: return *m_buttons;
    }
}

bool CCaliperDlg::pageShown(const MousePage* page) const {
    return !m_ended && isVisible() && page == &currentPage();
}

void CCaliperDlg::repaint(const QRegion& area) {
    if (area.isEmpty())
        update();
    else
        update(area);
}

int CCaliperDlg::hovered() const {
    const int page = currentPage().hovered();
    return m_hover.index() != skin::kNoButton ? m_hover.index() : page;
}

int CCaliperDlg::hitShared(QPoint point) const {
    return m_ready ? skin::SkinHitTest(point, m_main.layout.rects, MouseMainLayout::kLastSharedControl)
                   : skin::kNoButton;
}

void CCaliperDlg::mouseMoveEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    if (m_pageDrag)
        currentPage().drag(point);
    QRegion area;
    const int old = m_hover.index();
    if (m_hover.update(hitShared(point))) {
        const auto rect = [this](int index) {
            return index >= 0 && index < m_main.layout.size() ? m_main.layout.rects[static_cast<size_t>(index)].toQRect()
                                                             : QRect();
        };
        area = QRegion(rect(old)).united(rect(m_hover.index()));
    }
    if (m_ready)
        area = area.united(currentPage().updateHover(point));
    if (!area.isEmpty()) {
        m_lastHoverRepaint = area;
        update(area);
    }
    SkinnedWindow::mouseMoveEvent(event);
}

void CCaliperDlg::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_ready)
        return;
    const QPoint point = event->position().toPoint();
    const int shared = hitShared(point);
    MousePage& page = currentPage();
    const int own = shared == skin::kNoButton ? page.hitTest(point) : skin::kNoButton;
    m_hover.update(shared);
    page.updateHover(point);
    // While a macro is recorded only its record control, minimise, hide and the window's
    // drag take a press; the user is told why anything else does nothing.
    if (m_macro->recording()) {
        const bool allowed = shared == kMinimise || shared == kHide ||
                             (m_page == Page::Macro && own == MacroPageSlot::kRecordControl) ||
                             (shared == skin::kNoButton && own == skin::kNoButton);
        if (!allowed) {
            tell(fromUtf8(m_texts.text(keys::TextList::TipName, kTipRecordingBusy)));
            return;
        }
    }
    // A second press on the button whose menu is open does nothing until a choice is made
    // or the press lands somewhere else.
    const int acted = m_page == Page::Main ? own : skin::kNoButton;
    if (acted != skin::kNoButton && acted == m_buttons->lastActed())
        return;
    m_buttons->forgetLastActed();
    m_buttons->closeMenu();
    if (shared == skin::kNoButton && own == skin::kNoButton) {
        // The whole skin is the title bar.
        startDrag(event->globalPosition().toPoint());
        return;
    }
    m_leftDown = true;
    if (shared != skin::kNoButton)
        pressOnShared(shared);
    else
        m_pageDrag = page.press(own, point);
    update();
}

// Tabs act on the press; the other shared controls on the release.
void CCaliperDlg::pressOnShared(int index) {
    if (index >= kFirstTab && index <= kLastTab)
        showPage(static_cast<Page>(index - kFirstTab));
}

// A press on the tab of the page shown changes nothing, so two presses act once.
void CCaliperDlg::showPage(Page page) {
    if (page == m_page)
        return;
    currentPage().leave();
    currentPage().resetHover();
    m_page = page;
    ++m_pageChanges;
    currentPage().enter();
    update();
}

void CCaliperDlg::mouseReleaseEvent(QMouseEvent* event) {
    SkinnedWindow::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    const bool wasDown = m_leftDown;
    m_leftDown = false;
    if (m_pageDrag) {
        m_pageDrag = false;
        currentPage().release();
    }
    // The control under the pointer when the button goes up is the one that acts.
    const int index = hitShared(event->position().toPoint());
    m_hover.update(index);
    if (wasDown && index != skin::kNoButton)
        releaseOn(index);
    update();
}

void CCaliperDlg::releaseOn(int index) {
    mouse::ProfileStore& store = m_session->store();
    if (index == kSave) {
        if (const ini::WriteResult written = store.save(); !written.ok)
            tell(fromUtf8(written.error));
    } else if (index == kDiscard) {
        store.discard();
        m_buttons->refreshButtonTexts();
        closeToTray();
    } else if (index == kApply) {
        applyProfile();
    } else if (index >= kFirstProfile && index <= kLastProfile) {
        store.switchTo(index - 3);
        m_buttons->refreshButtonTexts();
        emit profileSwitched(store.currentNumber());
    } else if (index == kMinimise) {
        showMinimized();
    } else if (index == kHide) {
        closeToTray();
    } else if (index == kImport) {
        m_actions.importSettings();
    } else if (index == kExport) {
        m_actions.exportSettings();
    } else if (index == kReset) {
        m_actions.factoryReset();
    } else if (index == kChinese || index == kEnglish) {
        switchLanguage(index == kEnglish);
    } else if (index == kWebsite) {
        m_actions.openWebsite();
    }
}

void CCaliperDlg::tell(const QString& text) { MouseMessageBox::show(this, windowTitle(), text); }

void CCaliperDlg::switchLanguage(bool english) {
    if (english == m_session->english())
        return;
    currentPage().leave();
    if (const ini::WriteResult written = m_session->switchLanguage(english); !written.ok)
        tell(fromUtf8(written.error));
    m_texts = keys::TextTables::loadMouse(textFolder(), english);
    loadFonts();
    loadLayouts();
    m_buttons->refreshButtonTexts();
    setWindowTitle(fromUtf8(m_session->product().name(english)));
    if (m_tray)
        m_tray->setTexts(fromUtf8(m_texts.text(keys::TextList::UniqueName, kNameTrayShow)),
                         fromUtf8(m_texts.text(keys::TextList::UniqueName, kNameTrayExit)));
    currentPage().enter();
    update();
}

void CCaliperDlg::closeEvent(QCloseEvent* event) {
    // Closing only hides the window; the program goes on in the notification area.
    event->ignore();
    if (!m_ended)
        closeToTray();
}

// A page shown in a hidden window costs nothing: the lighting preview stops while the window
// is in the notification area and starts again when it comes back.
void CCaliperDlg::showEvent(QShowEvent* event) {
    SkinnedWindow::showEvent(event);
    if (m_ready && !m_ended)
        currentPage().enter();
}

void CCaliperDlg::hideEvent(QHideEvent* event) {
    SkinnedWindow::hideEvent(event);
    if (m_ready)
        currentPage().leave();
}

// Profile, page and language controls show which one is in use.
bool CCaliperDlg::isSelected(int index) const {
    return index == 3 + m_session->store().currentNumber() || index == kFirstTab + static_cast<int>(m_page) ||
           index == (m_session->english() ? kEnglish : kChinese);
}

void CCaliperDlg::drawShared(QPainter& painter) const {
    const skin::SkinPictureSet& pictures = currentPage().pictures();
    const int last = std::min(MouseMainLayout::kLastSharedControl, m_main.layout.size() - 1);
    for (int index = 0; index <= last; ++index) {
        const skin::SkinRect& rect = m_main.layout.rects[static_cast<size_t>(index)];
        const bool hovered = index == m_hover.index();
        if (isSelected(index))
            skin::drawButton(painter, hovered && !m_leftDown ? pictures.over : pictures.down, rect);
        else if (hovered)
            skin::drawButton(painter, m_leftDown ? pictures.down : pictures.over, rect);
    }
}

void CCaliperDlg::drawSharedTexts(QPainter& painter) const {
    const int last = std::min(MouseMainLayout::kLastSharedControl, m_main.layout.size() - 1);
    for (int index = 0; index <= last; ++index) {
        const bool lit = index == m_hover.index() || isSelected(index);
        skin::drawCaption(painter, m_main.layout.rects[static_cast<size_t>(index)],
                          fromUtf8(m_main.layout.captions[static_cast<size_t>(index)]), m_fonts.main(),
                          lit ? pageHighlightColour() : pageTextColour());
    }
}

void CCaliperDlg::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0x0b, 0x0c, 0x0f));
    if (!m_ready)
        return;
    const MousePage& page = currentPage();
    skin::drawBackground(painter, page.pictures().normal);
    drawShared(painter);
    page.paint(painter);
    drawSharedTexts(painter);
    if (m_lent) {
        // In the free strip under the page, clear of the controls: they still work, but
        // nothing reaches the mouse until it comes back.
        const QRect band(0, height() - 100, width() - 180, 30);
        painter.setFont(m_fonts.main());
        painter.setPen(pageHighlightColour());
        painter.drawText(band, Qt::AlignCenter,
                         m_session->english() ? QStringLiteral("The mouse is lent to another program until it ends.")
                                              : QString::fromUtf8("鼠标已交给另一个程序使用，直到它结束。"));
    }
    if (m_firstPaint) {
        m_firstPaint = false;
        emit firstPaintDone();
    }
}

} // namespace caliper
