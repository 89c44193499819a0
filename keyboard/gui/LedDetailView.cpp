#include "keyboard/gui/LedDetailView.h"

#include "common/macropage/LedDetail.h"
#include "common/macropage/gui/MacroPageView.h"
#include "common/skin/CMenuDlg.h"
#include "common/skin/KeyboardMenuData.h"
#include "common/skin/PopupOutcome.h"
#include "common/skin/PopupOwner.h"
#include "keyboard/app/KbAppModel.h"
#include "keyboard/app/KbLighting.h"
#include "keyboard/gui/KbPage.h"

#include <QWidget>

namespace tessel {

namespace {

// Both menus are sized like the lighting page's menus: the row count of the effect menu
// (seven rows shown) and the height the popup may take at most.
constexpr int kMenuItems = 12;
constexpr int kMenuHeight = 360;

QString fromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<int>(text.size()));
}

} // namespace

LedDetailView::LedDetailView(KbPageHost& host, macropage::MacroPageView& page)
    : QObject(&host.window()), m_host(host), m_page(page) {
    m_list = new skin::CListBoxXI(skin::PopupProgram::Keyboard, &host.window());
    m_list->setObjectName(QStringLiteral("ledDetailList"));
    m_list->setIndent(skin::ListIndent::ListB);
    m_list->setNotifyTarget(this);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    m_list->hide();
    connect(m_list, &QWidget::customContextMenuRequested, this, [this](QPoint at) {
        const QModelIndex index = m_list->indexAt(at);
        if (index.isValid())
            rightClicked(index.row());
    });
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        if (m_list->row(item) == macropage::ledline::Duration)
            startDurationEdit(macropage::ledline::Duration);
    });
    // The selection of the event list decides what the detail list shows; the event list is
    // refilled on every change of the macro, which moves its selection too.
    connect(&page.eventList(), &QListWidget::currentRowChanged, this, [this] { refresh(); });
}

LedDetailView::~LedDetailView() { delete m_list; }

void LedDetailView::setModel(macropage::KbMacroPageModel* model) {
    m_model = model;
    refresh();
}

void LedDetailView::place(const skin::SkinRect& rect) {
    m_list->setGeometry(rect.toQRect());
}

void LedDetailView::setPageVisible(bool visible) {
    m_pageVisible = visible;
    refresh();
}

int LedDetailView::lightingMode() const { return m_host.model().settings().ledMode; }

macros::KbMacro* LedDetailView::record() const {
    if (m_model == nullptr || !m_model->hasMacro() || m_model->locked())
        return nullptr;
    return m_model->currentRecord();
}

int LedDetailView::selectedEventLine() const { return m_page.eventList().currentRow(); }

void LedDetailView::refresh() {
    std::vector<std::string> lines;
    const int line = selectedEventLine();
    if (const macros::KbMacro* macro = record(); macro != nullptr && m_pageVisible) {
        const std::vector<std::string> names = m_host.model().uniqueNames();
        lines = macropage::ledDetail(*macro, line, lightingMode(), [&names](int entry) {
            return entry >= 0 && entry < static_cast<int>(names.size())
                       ? names[static_cast<size_t>(entry)]
                       : std::string();
        });
    }
    m_shown = !lines.empty();
    m_line = m_shown ? line : -1;
    if (m_list->editor() != nullptr)
        m_list->endEdit(false);
    m_list->setUpdatesEnabled(false);
    m_list->ResetItems();
    for (const std::string& text : lines)
        m_list->AddItem(fromUtf8(text), 0);
    m_list->setUpdatesEnabled(true);
    m_list->setVisible(m_shown);
}

void LedDetailView::rightClicked(int row) {
    if (!m_shown || row < 0 || row >= m_list->count())
        return;
    m_list->setCurrentRow(row);
    // Nothing of the macro changes while it is being recorded, nor while the keyboard's
    // lighting mode leaves no room for its LED programs (the list then holds only its notice).
    if ((m_model != nullptr && m_model->recording()) || m_list->count() <= 1)
        return;
    if (row == macropage::ledline::Effect)
        openMenu(kEffectMenuKind, row);
    else if (row == macropage::ledline::Colour)
        openMenu(kColourMenuKind, row);
    else if (row == macropage::ledline::Duration)
        startDurationEdit(row);
}

void LedDetailView::openMenu(int kind, int row) {
    skin::KeyboardMenuData& data = m_host.menuData();
    data.itemCount = kMenuItems;
    data.lightingMode = 0; // the menu lists effects; it opens only where they apply
    data.colours.clear();
    for (const kb::StoredColour& stored : m_host.model().settings().colours) {
        const kb::ShownColour shown = kb::KbLighting::shownColour(stored);
        data.colours.push_back(static_cast<uint32_t>(shown.red) << 16 |
                               static_cast<uint32_t>(shown.green) << 8 |
                               static_cast<uint32_t>(shown.blue));
    }
    const QRect line = m_list->visualItemRect(m_list->item(row));
    const QPoint corner = m_list->viewport()->mapToGlobal(line.bottomLeft() + QPoint(0, 1));
    m_host.popups().OpenPopup(kind, corner.x(), corner.y(), m_list->width(), kMenuHeight);
}

void LedDetailView::startDurationEdit(int row) {
    if (!m_shown || m_list->count() <= row || (m_model != nullptr && m_model->recording()))
        return;
    m_list->setCurrentRow(row);
    m_list->setFocus();
    m_list->typeCharacter(1);
}

bool LedDetailView::menuChosen(const ui::WindowMessage& message) {
    const bool effect = message.message == skin::popupmsg::LedEffectChosen;
    if (!effect && message.message != skin::popupmsg::LedColourChosen)
        return false;
    macros::KbMacro* macro = record();
    if (macro == nullptr || !m_shown || m_model->recording())
        return true;
    const int value = static_cast<int>(message.wParam);
    const bool changed = effect ? macropage::setLedEffect(*macro, m_line, value, lightingMode())
                                : macropage::setLedColour(*macro, m_line, value, lightingMode());
    if (changed)
        refresh();
    return true;
}

bool LedDetailView::event(QEvent* event) {
    if (ui::dispatchWindowMessage(event, *this))
        return true;
    return QObject::event(event);
}

bool LedDetailView::onMessage(const ui::WindowMessage& message) {
    if (message.message != skin::CListBoxXI::kRenamed)
        return false;
    const int row = static_cast<int>(message.wParam);
    const QListWidgetItem* item = m_list->item(row);
    macros::KbMacro* macro = record();
    macros::MacroNotice notice;
    if (item != nullptr && macro != nullptr && m_shown && !m_model->recording())
        notice = macropage::applyLedDetailEdit(*macro, m_line, row, item->text().toStdString(),
                                               lightingMode());
    // The list is filled again from the block either way: a line that takes no text shows
    // its old text, a duration above ten seconds the ten it became.
    QMetaObject::invokeMethod(
        this, [this] { refresh(); }, Qt::QueuedConnection);
    m_page.notify(notice);
    return true;
}

} // namespace tessel
