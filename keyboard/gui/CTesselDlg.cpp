#include "keyboard/gui/CTesselDlg.h"

#include "common/keys/FontFamily.h"
#include "common/skin/CMenuDlg.h"
#include "common/skin/COrnMenu.h"
#include "common/skin/PopupOwner.h"
#include "common/skin/SkinPicture.h"
#include "common/skin/WarningDlg.h"
#include "keyboard/device/KbHidLink.h"
#include "keyboard/gui/CDialogKbSet.h"
#include "keyboard/gui/KbKeysPage.h"
#include "keyboard/gui/KbLightingPage.h"
#include "keyboard/gui/KbMacroPageSlot.h"
#include "keyboard/gui/KbPopups.h"
#include "keyboard/gui/KbProfileControls.h"
#include "keyboard/gui/ProductInfo.h"
#include "keyboard/gui/ProgramIcon.h"
#include "platform/hid/AccessAdvice.h"
#include "platform/ui/StartAtLogin.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPainter>

namespace tessel {

Q_LOGGING_CATEGORY(lcMain, "tc.tessel")

namespace {

constexpr int kLastOtherPageRecord = 12; // the main buttons every page shares
constexpr int kKeysButton = 5;
constexpr int kMacrosButton = 6;
constexpr int kLightingButton = 7;
constexpr int kLanguage5Button = 10;
constexpr int kLanguage1Button = 11;
constexpr int kMacroRecordButton = 5;
constexpr int kSyncWatchMs = 50;

QString fromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<int>(text.size()));
}

} // namespace

CTesselDlg::CTesselDlg(kb::KbHidLink& link, std::filesystem::path programFolder)
    : m_link(link), m_model(std::move(programFolder)) {
    m_keysPage = std::make_unique<KbKeysPage>(*this);
    m_macroPage = std::make_unique<KbMacroPageSlot>(*this);
    m_lightingPage = std::make_unique<KbLightingPage>(*this);
    m_profiles = std::make_unique<KbProfileControls>(*this, [this] { return startApply(); });
    m_syncWatch.setInterval(kSyncWatchMs);
    connect(&m_syncWatch, &QTimer::timeout, this, [this] { watchSync(); });
}

CTesselDlg::~CTesselDlg() {
    // Popups still waiting for their deletion tell the pages when they go; end them while
    // the pages are still there.
    m_popups.reset();
    qDeleteAll(findChildren<skin::CMenuDlg*>(Qt::FindDirectChildrenOnly));
}

StartupProblem CTesselDlg::initialise() {
    setWindowTitle(QString::fromUtf8(kProductTitle));
    setWindowIcon(programIcon());
    m_placement = WarningPlacement::Centred;
    m_fonts = ui::InterfaceFonts::forPrimaryScreen();
    m_link.setIdentityCheck(true);

    // Language, texts and the current profile come first; the keyboard is looked for before
    // the profile keys are judged, so a missing keyboard is what the user hears about first.
    m_model.loadLanguage();
    applyLanguageFonts();
    loadTexts();
    const kb::KbWarning profileWarning = m_model.loadCurrentProfile();

    m_link.setIdentityString(kb::identityFromConfig(paths().settingsFile));
    const bool opened = m_link.open();
    m_link.setIdentityCheck(false);
    if (!opened) {
        return reportStartupFailure(m_link.identityProbed() ? StartupProblem::IdentityFailed
                                                            : StartupProblem::NoKeyboard);
    }
    if (profileWarning) {
        return reportStartupFailure(profileWarning.entry == kTipBadProfileCount
                                        ? StartupProblem::BadProfileCount
                                        : StartupProblem::BadCurrentProfile);
    }
    // The key state includes the macro names, so keys holding a macro show its name.
    m_model.loadKeyState();

    loadSkin();
    createPopups();
    m_profiles->createBox();
    buildOutline();
    createTrayIcon();
    m_placement = WarningPlacement::BesideWindow;
    m_ready = true;
    return StartupProblem::None;
}

void CTesselDlg::applyLanguageFonts() {
    QStringList families;
    for (const std::string& family : keys::fontFamiliesFor(m_model.languageIndex()))
        families << fromUtf8(family);
    m_fonts.setFamilies(families);
}

void CTesselDlg::loadTexts() {
    const keys::TextTables& texts = m_model.texts();
    // The text file is read by the main window's reader: a missing file is reported with the
    // layout warning, whose text it would itself have held (so the warning is empty).
    if (!texts.fileFound())
        report(skin::SkinProblem::MissingFile, paths().languageFolder / skin::kbfiles::Texts, -1);
    for (const keys::RecordProblem& problem : texts.problems())
        report(skin::SkinProblem::TooManyCommas, texts.file(), problem.key);
}

// The layouts and pictures of the window and its pages, at start-up and after a language
// switch.
void CTesselDlg::loadSkin() {
    m_main = skin::loadKeyboardMainLayout(paths().languageFolder, this);
    m_keysPage->load();
    m_macroPage->load();
    m_lightingPage->load();
}

StartupProblem CTesselDlg::reportStartupFailure(StartupProblem problem) {
    std::string message;
    switch (problem) {
    case StartupProblem::NoKeyboard:
        message = tipText(kTipNoKeyboard) + kProductTitle;
        // A keyboard node this user may not open is the usual reason on a fresh install. The
        // warning holds one line, so the nodes, the rule and its reload command go to the log.
        for (const std::string& path : m_link.deniedPaths())
            qCWarning(lcMain).noquote() << QString::fromStdString(path + ": permission denied");
        if (!m_link.deniedPaths().empty())
            qCWarning(lcMain).noquote()
                << QString::fromStdString(hid::accessAdvice(kb::kUdevRuleFile));
        break;
    case StartupProblem::IdentityFailed:
        message = tipText(kTipIdentityFailed) + ".";
        break;
    case StartupProblem::BadCurrentProfile:
        message = tipText(kTipBadCurrentProfile);
        break;
    case StartupProblem::BadProfileCount:
        message = tipText(kTipBadProfileCount);
        break;
    case StartupProblem::None:
        return problem;
    }
    showWarning(message);
    // The program ends here. A window without its skin, profiles or icon would leave the
    // user nothing to do but kill it, so profile problems end the program like a missing
    // keyboard does; the keyboard (where one is open) gets its release frame first.
    if (m_tray)
        m_tray->remove();
    m_link.sendRelease();
    return problem;
}

std::string CTesselDlg::tipText(int entry) const {
    return m_model.texts().text(keys::TextList::TipText, entry);
}

int CTesselDlg::showWarning(const std::string& message) {
    const QPoint position = m_placement == WarningPlacement::Centred
                                ? skin::WarningDlg::centredPosition()
                                : skin::WarningDlg::besidePosition(*this);
    skin::WarningDlg dialog(paths().skinFolder,
                            skin::loadKeyboardWarningLayout(paths().languageFolder),
                            {QString(), QString(), fromUtf8(message)}, m_fonts.small(), position,
                            isVisible() ? this : nullptr);
    return dialog.ShowWarning();
}

void CTesselDlg::report(skin::SkinProblem problem, const std::filesystem::path& file, int key) {
    qCWarning(lcMain).noquote() << (problem == skin::SkinProblem::MissingFile
                                        ? QStringLiteral("layout file missing:")
                                        : QStringLiteral("layout record malformed:"))
                                << QString::fromStdString(file.string()) << key;
    showWarning(tipText(problem == skin::SkinProblem::MissingFile ? kTipLayoutFileMissing
                                                                  : kTipLayoutFormatError));
}

void CTesselDlg::buildOutline() {
    const QImage mask = skin::SkinLoadPicture(paths().skinFolder / "main_mask.jpg");
    if (!mask.isNull()) {
        setOutline(mask.size(), skin::SkinRegionFromMask(mask));
        return;
    }
    // Without a mask the window keeps the size of its picture as a plain rectangle.
    const QImage& normal = m_keysPage->pictures().normal;
    setOutline(normal.isNull() ? QSize(1100, 600) : normal.size(), QRegion());
}

void CTesselDlg::createPopups() {
    m_popups = makeKeyboardPopups(*this, m_model, m_fonts, m_menu);
}

void CTesselDlg::createTrayIcon() {
    ui::TrayIcon::Entries entries;
    entries.iconId = kTrayIconId;
    entries.tip = QString::fromUtf8(kProductTitle);
    entries.showText = fromUtf8(m_model.texts().text(keys::TextList::UniqueName, kNameTrayShow));
    entries.showCommand = kCommandShow;
    entries.exitText = fromUtf8(m_model.texts().text(keys::TextList::UniqueName, kNameTrayExit));
    entries.exitCommand = kCommandExit;
    m_tray = std::make_unique<ui::TrayIcon>(this, programIcon(), entries);
    ui::offerStartAtLogin(*m_tray, {"org.tesselcaliper.Tessel", "Tessel", "tessel", {}});
    m_tray->setAbout(QStringLiteral("About"), kCommandAbout);
    // The tray menu is drawn in the program's own colours like its other menus.
    skin::COrnMenu(skin::PopupProgram::Keyboard).attach(m_tray->menu());
    m_tray->add();
}

QLineEdit* CTesselDlg::profileBox() const {
    return m_profiles->box();
}

QString CTesselDlg::profileBoxText() const {
    return profileBox() != nullptr ? profileBox()->text() : QString();
}

void CTesselDlg::hideToTray() {
    if (m_popups)
        m_popups->closePopup();
    // Only hide where the user can get the window back from the notification area.
    if (m_tray && ui::TrayIcon::available()) {
        hide();
        m_tray->add();
    } else {
        showMinimized();
    }
}

void CTesselDlg::exitProgram() {
    stopSync();
    if (m_tray)
        m_tray->remove();
    m_link.sendRelease();
    end(0);
}

// Ends a running synchronisation before the program goes: the worker stops before its next
// write. Events keep flowing meanwhile, since the worker may be waiting for a warning box.
void CTesselDlg::stopSync() {
    if (!m_sync)
        return;
    m_sync->requestStop();
    while (m_sync->isBusy())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    m_sync->waitUntilIdle();
}

void CTesselDlg::end(int status) {
    stopSync();
    hide();
    if (m_endHandler)
        m_endHandler(status);
}

bool CTesselDlg::onMessage(const ui::WindowMessage& message) {
    switch (message.message) {
    case ui::msg::TrayNotify:
        if (static_cast<int>(message.wParam) == kTrayIconId &&
            message.lParam == ui::msg::MouseLeftDoubleClick)
            showAndRestore();
        return true;
    case ui::msg::Command:
        if (static_cast<int>(message.wParam) == kCommandShow)
            showAndRestore();
        else if (static_cast<int>(message.wParam) == kCommandAbout)
            showAbout();
        else if (static_cast<int>(message.wParam) == kCommandExit)
            exitProgram();
        return true;
    case ui::msg::DeviceChange:
        handleDeviceChange(message);
        return true;
    default:
        break;
    }
    if (!m_ready)
        return false;
    // Popup results go to whoever opened the popup; the profile controls serve every page.
    return m_profiles->onMessage(message) || m_keysPage->onMessage(message) ||
           m_lightingPage->onMessage(message) || m_macroPage->onMessage(message);
}

void CTesselDlg::handleDeviceChange(const ui::WindowMessage& message) {
    const hid::HotplugKind kind = message.wParam == ui::msg::DeviceArrival
                                      ? hid::HotplugKind::Arrival
                                      : hid::HotplugKind::Removal;
    // A lent keyboard is another program's until it comes back: its nodes appearing again
    // (the borrower may reset it) do not reopen it here.
    if (m_lent && kind == hid::HotplugKind::Arrival)
        return;
    const auto result = m_link.handleDeviceChange({kind, message.text});
    if (result == kb::KbHidLink::ChangeResult::Removed) {
        // The link has sent the release frame; the program ends with the keyboard.
        qCInfo(lcMain) << "keyboard removed, ending";
        if (m_tray)
            m_tray->remove();
        end(0);
    }
}

KbPage& CTesselDlg::currentPage() const {
    switch (m_page) {
    case Page::Macros:
        return *m_macroPage;
    case Page::Lighting:
        return *m_lightingPage;
    case Page::Keys:
        break;
    }
    return *m_keysPage;
}

// The three indices under a point. Every layout is tested whichever page shows, so that the
// window is dragged only from places that are no button of any page.
KbHits CTesselDlg::hitsAt(QPoint point) const {
    KbHits hits;
    if (!m_ready)
        return hits;
    const int lastMain = m_page == Page::Keys ? KbKeysPage::kLastHitRecord : kLastOtherPageRecord;
    hits.main = skin::SkinHitTest(point, m_main.layout.rects, lastMain);
    hits.lighting = m_lightingPage->hitTest(point);
    hits.macro = m_macroPage->hitTest(point);
    return hits;
}

void CTesselDlg::showPage(Page page) {
    if (page == m_page)
        return;
    currentPage().shown(false);
    m_page = page;
    currentPage().shown(true);
    m_hits = KbHits{};
    m_keysPage->hover(m_hits);
    if (m_popups)
        m_popups->closePopup();
    update();
}

void CTesselDlg::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0x0b, 0x0c, 0x0f));
    if (!m_ready)
        return;
    KbPage& page = currentPage();
    const skin::SkinPictureSet& pictures = page.pictures();
    skin::drawBackground(painter, pictures.normal);
    // The main record under the pointer lights up from the page's own pictures.
    if (m_hits.main != skin::kNoButton && m_hits.main < m_main.layout.size())
        skin::drawButton(painter, m_leftDown ? pictures.down : pictures.over,
                         m_main.layout.rects[static_cast<size_t>(m_hits.main)]);
    // The page's own tab button shows which page this is.
    const int tab = m_page == Page::Keys     ? kKeysButton
                    : m_page == Page::Macros ? kMacrosButton
                                             : kLightingButton;
    if (tab < m_main.layout.size())
        skin::drawButton(painter, pictures.down, m_main.layout.rects[static_cast<size_t>(tab)]);
    page.paint(painter, m_hits, m_leftDown);
    drawSyncStatus(painter);
    if (m_firstPaint) {
        m_firstPaint = false;
        emit firstPaintDone();
    }
    emit pagePainted();
}

void CTesselDlg::mouseMoveEvent(QMouseEvent* event) {
    if (m_ready) {
        const QPoint point = event->position().toPoint();
        if (m_leftDown && m_page == Page::Lighting)
            m_lightingPage->drag(point);
        updateHits(point);
    }
    SkinnedWindow::mouseMoveEvent(event);
}

// The indices under the pointer; the window redraws and the keys page looks at its hover
// popup when one of them changes.
void CTesselDlg::updateHits(QPoint point) {
    const KbHits hits = hitsAt(point);
    if (hits == m_hits)
        return;
    m_hits = hits;
    if (m_page == Page::Keys)
        m_keysPage->hover(m_hits);
    update();
}

// While recording, only minimising, hiding, the record button and empty places take clicks.
bool CTesselDlg::refusedWhileRecording() const {
    if (!m_recording || m_hits.none())
        return false;
    if (m_hits.main == 3 || m_hits.main == 4)
        return false;
    return !(m_page == Page::Macros && m_hits.macro == kMacroRecordButton);
}

void CTesselDlg::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint point = event->position().toPoint();
    updateHits(point);
    if (refusedWhileRecording()) {
        showWarning(tipText(kTipWhileRecording));
        return;
    }
    if (m_hits.none()) {
        startDrag(event->globalPosition().toPoint());
        return;
    }
    m_leftDown = true;
    update();
    // The page buttons act as soon as they are pressed; the other main buttons on release.
    if (m_hits.main == kKeysButton || m_hits.main == kMacrosButton ||
        m_hits.main == kLightingButton) {
        showPage(m_hits.main == kKeysButton     ? Page::Keys
                 : m_hits.main == kMacrosButton ? Page::Macros
                                                : Page::Lighting);
        updateHits(point);
        return;
    }
    currentPage().press(m_hits, point);
}

void CTesselDlg::mouseReleaseEvent(QMouseEvent* event) {
    SkinnedWindow::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    const bool wasDown = m_leftDown;
    m_leftDown = false;
    m_lightingPage->release();
    update();
    if (wasDown && m_hits.main != skin::kNoButton && m_hits.main <= kLastOtherPageRecord)
        clickMainButton(m_hits.main);
}

void CTesselDlg::clickMainButton(int index) {
    switch (index) {
    case 1:
        // Close drops what was not applied: the profile is read again from the settings
        // (after a running synchronisation, which reads the model meanwhile).
        hideToTray();
        m_pendingAfterSync.reload = true;
        runPendingAfterSync();
        break;
    case 2:
        startApply();
        break;
    case 3:
        showMinimized();
        break;
    case 4:
        hideToTray();
        break;
    case KbProfileControls::kProfileButton:
        m_profiles->openProfileMenu();
        break;
    case KbProfileControls::kFileButton:
        m_profiles->openFileMenu();
        break;
    case kLanguage5Button:
    case kLanguage1Button:
        // The key labels and names change with the language; a running synchronisation
        // reads them, so the switch waits for its end.
        m_pendingAfterSync.language = index == kLanguage5Button ? 5 : 1;
        runPendingAfterSync();
        break;
    default:
        break;
    }
}

void CTesselDlg::runPendingAfterSync() {
    if (synchronising())
        return; // watchSync runs them when the synchronisation has ended
    if (m_pendingAfterSync.reload) {
        m_pendingAfterSync.reload = false;
        m_model.reloadCurrentProfile();
        m_profiles->showCurrentName();
        update();
    }
    if (m_pendingAfterSync.language >= 0) {
        const int language = m_pendingAfterSync.language;
        m_pendingAfterSync.language = -1;
        switchLanguage(language);
    }
}

void CTesselDlg::openKeySettings(int keyIndex) {
    CDialogKbSet dialog(m_model, m_fonts,
                        {&m_link, [this] { return m_sync && m_sync->isBusy(); },
                         [this] { return m_sync ? m_sync->keptBits() : uint8_t{0}; }},
                        keyIndex, this);
    dialog.move(geometry().center() - dialog.rect().center());
    if (dialog.exec() == CDialogKbSet::Confirmed)
        m_model.keys().showKeyMap();
    update();
}

void CTesselDlg::switchLanguage(int verSel) {
    if (m_popups)
        m_popups->closePopup();
    const kb::KbWarning warning = m_model.switchLanguage(verSel);
    applyLanguageFonts();
    loadTexts();
    loadSkin();
    m_popups.reset();
    createPopups();
    m_profiles->placeBox();
    buildOutline();
    if (m_tray)
        m_tray->setTexts(fromUtf8(m_model.texts().text(keys::TextList::UniqueName, kNameTrayShow)),
                         fromUtf8(m_model.texts().text(keys::TextList::UniqueName, kNameTrayExit)));
    update();
    if (warning)
        showWarning(m_model.warningText(warning));
}

} // namespace tessel
