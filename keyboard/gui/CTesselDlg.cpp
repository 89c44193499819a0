#include "keyboard/gui/CTesselDlg.h"

#include "common/keys/FontFamily.h"
#include "common/skin/COrnMenu.h"
#include "common/skin/SkinPicture.h"
#include "common/skin/WarningDlg.h"
#include "keyboard/device/KbHidLink.h"
#include "keyboard/gui/CDialogKbSet.h"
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

constexpr int kFirstCaptionRecord = 12;
constexpr int kLastCaptionRecord = 184;
constexpr int kLastKeysPageRecord = 185;
constexpr int kLastOtherPageRecord = 12;
constexpr int kFnKeyRecord = 21;
constexpr int kFnFunctionRecord = 22;
constexpr int kFirstKeyRecord = 30; // key index i is main record 30 + i
constexpr int kSettableKeys = 124; // the keys the settings dialog serves
const QColor kCaptionColour(0xC8, 0xC8, 0xC8);
const QColor kCaptionHoverColour(0xFF, 0x00, 0x00);

QString fromUtf8(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<int>(text.size())); }

} // namespace

CTesselDlg::CTesselDlg(kb::KbHidLink& link, std::filesystem::path programFolder)
    : m_link(link), m_model(std::move(programFolder)) {}

CTesselDlg::~CTesselDlg() = default;

StartupProblem CTesselDlg::initialise() {
    setWindowTitle(QString::fromUtf8(kProductTitle));
    setWindowIcon(programIcon());
    m_placement = WarningPlacement::Centred;
    m_fonts = ui::InterfaceFonts::forPrimaryScreen();
    m_link.setIdentityCheck(true);

    // Language, texts and the current profile come first; the keyboard is looked for before
    // the profile keys are judged, so a missing keyboard is what the user hears about first.
    m_model.loadLanguage();
    QStringList families;
    for (const std::string& family : keys::fontFamiliesFor(m_model.languageIndex()))
        families << fromUtf8(family);
    m_fonts.setFamilies(families);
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
    m_model.loadKeyState();

    m_main = skin::loadKeyboardMainLayout(paths().languageFolder, this);
    m_pictures = skin::SkinPictureSet::load(paths().skinFolder, "main");
    createProfileBox();
    buildOutline();
    createTrayIcon();
    m_placement = WarningPlacement::BesideWindow;
    m_ready = true;
    return StartupProblem::None;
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
            qCWarning(lcMain).noquote() << QString::fromStdString(hid::accessAdvice(kb::kUdevRuleFile));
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
    const QSize size = m_pictures.normal.isNull() ? QSize(1100, 600) : m_pictures.normal.size();
    setOutline(size, QRegion());
}

void CTesselDlg::createProfileBox() {
    m_profileBox = new QLineEdit(this);
    m_profileBox->setObjectName(QStringLiteral("profileBox%1").arg(kProfileBoxId));
    m_profileBox->setAlignment(Qt::AlignCenter);
    m_profileBox->setFrame(false);
    m_profileBox->setFont(m_fonts.main());
    m_profileBox->setStyleSheet(QStringLiteral(
        "QLineEdit { background: #08090b; color: #d8dce2; selection-background-color: #0c5e58; }"));
    m_profileBox->setGeometry(m_main.editRect.toQRect());
    m_profileBox->setText(fromUtf8(m_model.store().currentName()));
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
    // The tray menu is drawn in the program's own colours like its other menus.
    skin::COrnMenu(skin::PopupProgram::Keyboard).attach(m_tray->menu());
    m_tray->add();
}

QString CTesselDlg::profileBoxText() const {
    return m_profileBox != nullptr ? m_profileBox->text() : QString();
}

void CTesselDlg::hideToTray() {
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
        else if (static_cast<int>(message.wParam) == kCommandExit)
            exitProgram();
        return true;
    case ui::msg::DeviceChange:
        handleDeviceChange(message);
        return true;
    default:
        return false;
    }
}

void CTesselDlg::handleDeviceChange(const ui::WindowMessage& message) {
    const hid::HotplugKind kind = message.wParam == ui::msg::DeviceArrival ? hid::HotplugKind::Arrival
                                                                           : hid::HotplugKind::Removal;
    const auto result = m_link.handleDeviceChange({kind, message.text});
    if (result == kb::KbHidLink::ChangeResult::Removed) {
        // The link has sent the release frame; the program ends with the keyboard.
        qCInfo(lcMain) << "keyboard removed, ending";
        if (m_tray)
            m_tray->remove();
        end(0);
    }
}

int CTesselDlg::lastHitRecord() const {
    return m_page == Page::Keys ? kLastKeysPageRecord : kLastOtherPageRecord;
}

QString CTesselDlg::captionFor(int record) const {
    if (record == kFnKeyRecord)
        return fromUtf8(m_model.keys().fnKeyCaption());
    if (record == kFnFunctionRecord)
        return fromUtf8(m_model.keys().fnFunctionCaption());
    return fromUtf8(m_main.layout.captions[static_cast<size_t>(record)]);
}

void CTesselDlg::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0x0b, 0x0c, 0x0f));
    if (!m_ready)
        return;
    skin::drawBackground(painter, m_pictures.normal);
    const int hovered = m_hover.index();
    if (hovered != skin::kNoButton && hovered < m_main.layout.size()) {
        skin::drawButton(painter, m_leftDown ? m_pictures.down : m_pictures.over,
                         m_main.layout.rects[static_cast<size_t>(hovered)]);
    }
    if (m_page == Page::Keys) {
        // Keys that no longer do what the keyboard does out of the box look pressed.
        const auto& changed = m_model.keys().changedFlags();
        for (int key = 0; key < kb::kKeyCount; ++key) {
            const int record = kFirstKeyRecord + key;
            if (changed[static_cast<size_t>(key)] && record < m_main.layout.size())
                skin::drawButton(painter, m_pictures.down, m_main.layout.rects[static_cast<size_t>(record)]);
        }
        const int last = std::min(kLastCaptionRecord, m_main.layout.size() - 1);
        for (int record = kFirstCaptionRecord; record <= last; ++record) {
            skin::drawCaption(painter, m_main.layout.rects[static_cast<size_t>(record)],
                              captionFor(record), m_fonts.main(),
                              record == hovered ? kCaptionHoverColour : kCaptionColour);
        }
    }
    if (m_firstPaint) {
        m_firstPaint = false;
        emit firstPaintDone();
    }
}

void CTesselDlg::mouseMoveEvent(QMouseEvent* event) {
    if (m_ready) {
        const int index = skin::SkinHitTest(event->position().toPoint(), m_main.layout.rects,
                                            lastHitRecord());
        if (m_hover.update(index))
            update();
    }
    SkinnedWindow::mouseMoveEvent(event);
}

void CTesselDlg::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const int index = m_ready ? skin::SkinHitTest(event->position().toPoint(), m_main.layout.rects,
                                                  lastHitRecord())
                              : skin::kNoButton;
    m_hover.update(index);
    if (index == skin::kNoButton) {
        startDrag(event->globalPosition().toPoint());
        return;
    }
    m_leftDown = true;
    update();
}

void CTesselDlg::mouseReleaseEvent(QMouseEvent* event) {
    SkinnedWindow::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    const bool wasDown = m_leftDown;
    m_leftDown = false;
    update();
    if (wasDown && m_hover.index() != skin::kNoButton)
        clickMainButton(m_hover.index());
}

void CTesselDlg::clickMainButton(int index) {
    switch (index) {
    case 1: // hide; the profile is read again from the settings when profiles are kept here
    case 4:
        hideToTray();
        break;
    case 2:
        startApply();
        break;
    case 3:
        showMinimized();
        break;
    default:
        // A key of the keyboard picture opens its settings while the own key map is in force.
        if (m_page == Page::Keys && index >= kFirstKeyRecord &&
            index < kFirstKeyRecord + kSettableKeys && m_model.settings().keysMode == 1)
            openKeySettings(index - kFirstKeyRecord);
        break; // the other pages and controls arrive with their own windows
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

void CTesselDlg::createSyncWorker() {
    m_keyTable = std::make_unique<keys::MacVkAndText>(keys::CallerKind::Keyboard, m_model.languageIndex());
    m_macroLibrary = std::make_unique<macros::KbMacroLibrary>(
        m_model.macroFolder(), paths().factoryMacroFolder, *m_keyTable);
    m_macroLibrary->loadGroupList();
    m_macroWriter = std::make_unique<kb::KbMacroEncoderWriter>(*m_macroLibrary);
    m_sync = std::make_unique<kb::KbSyncWorker>(kb::KbSyncParts{
        m_link, m_model.settings(), m_model.keys(), m_model.store(), m_macroWriter.get(), {}});
    m_model.store().setBusyCheck([this] { return m_sync->isBusy(); });
    // Warnings arise on the worker thread; the box is shown on the window's thread and the
    // worker waits for the answer.
    m_sync->setWarningHandler([this](const kb::KbWarning& warning) {
        QMetaObject::invokeMethod(
            this, [this, warning] { showWarning(m_model.warningText(warning)); },
            Qt::BlockingQueuedConnection);
    });
}

// Apply: writes the whole profile into the keyboard on the worker; a second Apply while a
// run goes on starts nothing.
void CTesselDlg::startApply() {
    if (!m_sync)
        createSyncWorker();
    m_sync->startSync();
}

void CTesselDlg::closeEvent(QCloseEvent* event) {
    // Closing only hides the window; the program goes on in the notification area.
    event->ignore();
    hideToTray();
}

} // namespace tessel
