/*
 * Shows a window of numbered buttons, one per popup kind of the keyboard and mouse programs, and
 * opens the matching popup under the clicked button. Two PopupOwners own the popups; they are
 * built from one context, which is copied and adjusted for the mouse. open fills the demo data for
 * the kind before asking the owner for the popup. Window messages reach onMessage through event
 * and are shown in the log label.
 */
#include "DemoWindow.h"

#include "DemoData.h"
#include "common/skin/MouseMenuKinds.h"
#include "platform/ui/InterfaceFonts.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace demo {

namespace {

QFont mouseFont() {
    // Uses the named family with a sans-serif hint for when it is not installed, at 10 points.
    QFont font(QStringLiteral("Microsoft YaHei"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(10);
    return font;
}

} // namespace

DemoWindow::DemoWindow(const DemoSetup& setup) {
    setWindowTitle(QStringLiteral("skin-demo"));
    // Only pointers are kept, so setup's text tables must outlive the window.
    m_keyboardData.texts = &setup.keyboardTexts;
    m_mouseData.texts = &setup.mouseTexts;
    const ui::InterfaceFonts fonts = ui::InterfaceFonts::forPrimaryScreen();
    skin::PopupContext keyboard;
    keyboard.program = skin::PopupProgram::Keyboard;
    keyboard.skinFolder = setup.keyboardSkin;
    keyboard.mainFont = fonts.main();
    keyboard.smallFont = fonts.small();
    keyboard.keyboard = &m_keyboardData;
    // The lambda reads m_log only when a popup reports, and popups open only after the constructor
    // has created the label below.
    keyboard.reportMissing = [this](const QString& text) { m_log->setText(text); };
    // The mouse context starts as a copy, so it shares the report callback and the small font,
    // then swaps the program, skin, main font and data.
    skin::PopupContext mouse = keyboard;
    mouse.program = skin::PopupProgram::Mouse;
    mouse.skinFolder = setup.mouseSkin;
    mouse.mainFont = mouseFont();
    mouse.keyboard = nullptr;
    mouse.mouse = &m_mouseData;
    m_keyboardOwner = std::make_unique<skin::PopupOwner>(this, keyboard);
    m_mouseOwner = std::make_unique<skin::PopupOwner>(this, mouse);

    // The layout must be set before addButtons, which fetches it with layout() and casts it to
    // QGridLayout.
    auto* layout = new QGridLayout(this);
    addButtons(skin::PopupProgram::Keyboard, skin::keyboardKinds(), 0);
    // Keyboard buttons start at row 1 and mouse buttons at row 4, which leaves two rows of twelve
    // per program before they reach the next label or the log at row 6.
    addButtons(skin::PopupProgram::Mouse, skin::mouseKinds(), 3);
    m_log = new QLabel(QStringLiteral("Open a popup; its messages show here."), this);
    layout->addWidget(m_log, 6, 0, 1, 12);
}

void DemoWindow::addButtons(skin::PopupProgram program, const std::vector<int>& kinds, int row) {
    auto* grid = static_cast<QGridLayout*>(layout());
    const QString name = program == skin::PopupProgram::Keyboard ? "tessel" : "caliper";
    grid->addWidget(new QLabel(name, this), row, 0, 1, 12);
    int column = 0;
    for (const int kind : kinds) {
        auto* button = new QPushButton(QString::number(kind), this);
        // Places twelve buttons per row: the 14th button (column 13) goes to row + 2, column 1.
        grid->addWidget(button, row + 1 + column / 12, column % 12);
        connect(button, &QPushButton::clicked, this, [this, program, kind, button] {
            // The popup is placed at the button's bottom-left corner in screen coordinates.
            open(program, kind, button->mapToGlobal(QPoint(0, button->height())));
        });
        ++column;
    }
}

skin::PopupOwner& DemoWindow::owner(skin::PopupProgram program) {
    return program == skin::PopupProgram::Keyboard ? *m_keyboardOwner : *m_mouseOwner;
}

skin::CMenuDlg* DemoWindow::open(skin::PopupProgram program, int kind, QPoint at) {
    // Both owners close their popups first, so at most one popup of either program is open.
    m_keyboardOwner->closePopup();
    m_mouseOwner->closePopup();
    if (program == skin::PopupProgram::Keyboard) {
        // The data for the kind is filled before OpenPopup, so the popup reads this kind's rows.
        fillKeyboardData(kind, m_keyboardData);
        return m_keyboardOwner->OpenPopup(kind, at.x(), at.y(), 300, 360);
    }
    fillMouseData(kind, m_mouseData);
    return m_mouseOwner->OpenPopup(kind, at.x(), at.y(), 300, 300);
}

bool DemoWindow::onMessage(const ui::WindowMessage& message) {
    m_log->setText(QStringLiteral("message %1  wParam %2  lParam %3  (stored %4 / %5)")
                       .arg(message.message)
                       .arg(message.wParam)
                       .arg(message.lParam)
                       .arg(m_keyboardData.stored)
                       .arg(m_mouseData.stored));
    return true;
}

bool DemoWindow::event(QEvent* event) {
    // Messages the dispatcher takes go to onMessage; everything else takes Qt's normal path.
    if (ui::dispatchWindowMessage(event, *this))
        return true;
    return QWidget::event(event);
}

} // namespace demo
