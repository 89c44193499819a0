#include "mouse/gui/CCaliperDlg.h"

#include "common/keys/FontFamily.h"
#include "common/keys/LanguageFolder.h"
#include "common/skin/COrnMenu.h"
#include "common/skin/SkinPicture.h"
#include "mouse/gui/CaliperIdentity.h"
#include "mouse/gui/MouseMessageBox.h"

#include <QCloseEvent>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPainter>
#include <QThread>

namespace caliper {

Q_LOGGING_CATEGORY(lcMain, "tc.caliper")

namespace {

constexpr int kSave = 0;
constexpr int kApply = 3;
constexpr int kFirstProfile = 4;
constexpr int kLastProfile = 7;
constexpr int kFirstTab = 9;
constexpr int kMinimise = 13;
constexpr int kHide = 14;
constexpr int kChinese = 18;
constexpr int kEnglish = 19;
constexpr int kLabelChars = 16;
constexpr int kLabelShift = 15;
const QColor kTextColour(0xFF, 0xFF, 0xFF);
const QColor kHighlightColour(0x00, 0xD8, 0xFF);

QString fromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

CCaliperDlg::CCaliperDlg(mouse::SessionSetup setup)
    : m_setup(std::move(setup)), m_session(std::make_unique<mouse::MouseSession>(m_setup)) {}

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
        return endStartup(StartupProblem::NoMouse, message);
    }
    // The reader thread runs off the interface thread; the window hears of it by message.
    m_session->setGoneCallback([this] { ui::MessageBus::post(this, kMouseGoneMessage); });
    m_session->setChangedCallback([this] { ui::MessageBus::post(this, ui::msg::Null); });
    if (m_setup.startWorkers)
        m_session->startWorkers();

    m_main = MouseMainLayout::load(textFolder(), english, this);
    if (m_layoutMissing)
        return endStartup(StartupProblem::LayoutMissing, {});
    m_session->loadProfileAndMacros();
    m_pictures = skin::SkinPictureSet::load(skinFolder(), "main");
    buildOutline();
    refreshButtonTexts();
    m_ready = true;
    update();
    QThread::msleep(5);
    applyProfile();
    createTrayIcon();
    return StartupProblem::None;
}

StartupProblem CCaliperDlg::endStartup(StartupProblem problem, const std::string& message) {
    if (!message.empty())
        MouseMessageBox::show(nullptr, windowTitle(), fromUtf8(message));
    m_session->exitSequence();
    m_ended = true;
    return problem;
}

void CCaliperDlg::applyProfile() {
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
    const QSize size = m_pictures.normal.isNull() ? QSize(960, 600) : m_pictures.normal.size();
    setOutline(size, QRegion());
}

// A button with a macro shows the macro's name; every other button's text is cleared, so
// its label comes from the function names.
void CCaliperDlg::refreshButtonTexts() {
    const mouse::MouseProfile profile = m_session->store().profile();
    for (size_t i = 0; i < m_buttonTexts.size(); ++i) {
        const int code = profile.buttonCodes[i];
        m_buttonTexts[i].clear();
        if (code < 256)
            continue;
        const auto& names = m_session->macroLibrary().macroNames(code / 256);
        if (static_cast<size_t>(code % 256) < names.size())
            m_buttonTexts[i] = names[static_cast<size_t>(code % 256)];
    }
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
    skin::COrnMenu(skin::PopupProgram::Mouse).attach(m_tray->menu());
    m_tray->add();
}

QString CCaliperDlg::buttonLabel(int button) const {
    const mouse::MouseProfile profile = m_session->store().profile();
    if (button < 0 || button >= mouse::MouseProfile::kMaxButtons)
        return {};
    const int code = profile.buttonCodes[static_cast<size_t>(button)];
    const std::string& text = code >= 256 ? m_buttonTexts[static_cast<size_t>(button)]
                              : static_cast<size_t>(code) < m_main.functionNames.size()
                                  ? m_main.functionNames[static_cast<size_t>(code)]
                                  : m_buttonTexts[static_cast<size_t>(button)];
    return fromUtf8(text).left(kLabelChars);
}

void CCaliperDlg::closeToTray() {
    mouse::ProfileStore& store = m_session->store();
    store.write(store.currentNumber());
    showMinimized();
    hide();
    if (m_tray)
        m_tray->add();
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
        return true;
    case ui::msg::DeviceChange:
        handleDeviceChange(message);
        return true;
    case kMouseGoneMessage:
        endWithMouse();
        return true;
    case ui::msg::Null:
        refreshButtonTexts();
        update();
        return true;
    default:
        return false;
    }
}

void CCaliperDlg::handleDeviceChange(const ui::WindowMessage& message) {
    const hid::HotplugKind kind = message.wParam == ui::msg::DeviceArrival ? hid::HotplugKind::Arrival
                                                                           : hid::HotplugKind::Removal;
    if (m_session->handleDeviceChange({kind, message.text}) == mouse::MouseLink::ChangeResult::Removed)
        endWithMouse();
}

// The program lives as long as its mouse.
void CCaliperDlg::endWithMouse() {
    qCInfo(lcMain) << "mouse removed, ending";
    if (m_tray)
        m_tray->remove();
    m_session->exitSequence();
    end(0);
}

int CCaliperDlg::lastHitRecord() const {
    return m_page == Page::Main ? MouseMainLayout::kRecords - 1 : MouseMainLayout::kLastSharedControl;
}

int CCaliperDlg::hitTest(QPoint point) const {
    return m_ready ? skin::SkinHitTest(point, m_main.layout.rects, lastHitRecord()) : skin::kNoButton;
}

void CCaliperDlg::mouseMoveEvent(QMouseEvent* event) {
    if (m_hover.update(hitTest(event->position().toPoint())))
        update();
    SkinnedWindow::mouseMoveEvent(event);
}

void CCaliperDlg::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const int index = hitTest(event->position().toPoint());
    m_hover.update(index);
    if (index == skin::kNoButton) {
        // The whole skin is the title bar.
        startDrag(event->globalPosition().toPoint());
        return;
    }
    m_leftDown = true;
    update();
}

void CCaliperDlg::mouseReleaseEvent(QMouseEvent* event) {
    SkinnedWindow::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    const bool wasDown = m_leftDown;
    m_leftDown = false;
    // The control under the pointer when the button goes up is the one that acts.
    const int index = hitTest(event->position().toPoint());
    m_hover.update(index);
    if (wasDown && index != skin::kNoButton)
        releaseOn(index);
    update();
}

void CCaliperDlg::releaseOn(int index) {
    mouse::ProfileStore& store = m_session->store();
    if (index == kSave) {
        store.save();
    } else if (index == kApply) {
        applyProfile();
    } else if (index >= kFirstProfile && index <= kLastProfile) {
        store.switchTo(index - 3);
        refreshButtonTexts();
    } else if (index == kMinimise) {
        showMinimized();
    } else if (index == kHide) {
        closeToTray();
    }
    // Discard, import, export, reset, the language controls, the web page and the other
    // pages come with their own windows.
}

void CCaliperDlg::closeEvent(QCloseEvent* event) {
    // Closing only hides the window; the program goes on in the notification area.
    event->ignore();
    if (!m_ended)
        closeToTray();
}

// Profile, page and language controls show which one is in use.
bool CCaliperDlg::isSelected(int index) const {
    const bool english = m_session->english();
    return index == 3 + m_session->store().currentNumber() ||
           index == kFirstTab + static_cast<int>(m_page) ||
           index == (english ? kEnglish : kChinese);
}

// Hovering a button's label also lights its marker, and the other way round.
bool CCaliperDlg::isHighlighted(int index) const {
    const int hovered = m_hover.index();
    if (hovered == skin::kNoButton)
        return false;
    if (index == hovered)
        return true;
    if (m_page != Page::Main)
        return false;
    const int labels = MouseMainLayout::kFirstLabel;
    const int markers = MouseMainLayout::kFirstMarker;
    const int count = markers - labels;
    if (index >= labels && index < markers)
        return hovered == index + count;
    if (index >= markers && index < markers + count)
        return hovered == index - count;
    return false;
}

void CCaliperDlg::drawControls(QPainter& painter) const {
    const int last = std::min(lastHitRecord(), m_main.layout.size() - 1);
    for (int index = 0; index <= last; ++index) {
        const skin::SkinRect& rect = m_main.layout.rects[static_cast<size_t>(index)];
        const bool highlighted = isHighlighted(index);
        if (index <= MouseMainLayout::kLastSharedControl && isSelected(index))
            skin::drawButton(painter, highlighted && !m_leftDown ? m_pictures.over : m_pictures.down, rect);
        else if (highlighted)
            skin::drawButton(painter, m_leftDown && index == m_hover.index() ? m_pictures.down
                                                                             : m_pictures.over,
                             rect);
    }
}

void CCaliperDlg::drawTexts(QPainter& painter) const {
    const int last = std::min(lastHitRecord(), m_main.layout.size() - 1);
    for (int index = 0; index <= last; ++index) {
        const bool lit = isHighlighted(index) ||
                         (index <= MouseMainLayout::kLastSharedControl && isSelected(index));
        const QColor& colour = lit ? kHighlightColour : kTextColour;
        skin::SkinRect rect = m_main.layout.rects[static_cast<size_t>(index)];
        const int button = index - MouseMainLayout::kFirstLabel;
        if (m_page == Page::Main && button >= 0 && button < m_session->product().buttonCount) {
            rect.x += kLabelShift;
            skin::drawCaption(painter, rect, buttonLabel(button), m_fonts.main(), colour);
            continue;
        }
        if (button >= 0 && index < MouseMainLayout::kFirstMarker)
            continue; // a label of a button this mouse does not have
        if (index >= MouseMainLayout::kFirstMarker &&
            index - MouseMainLayout::kFirstMarker >= m_session->product().buttonCount)
            continue;
        skin::drawCaption(painter, rect, fromUtf8(m_main.layout.captions[static_cast<size_t>(index)]),
                          m_fonts.main(), colour);
    }
}

void CCaliperDlg::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0x0b, 0x0c, 0x0f));
    if (!m_ready)
        return;
    skin::drawBackground(painter, m_pictures.normal);
    drawControls(painter);
    drawTexts(painter);
    if (m_firstPaint) {
        m_firstPaint = false;
        emit firstPaintDone();
    }
}

} // namespace caliper
