/*
 * Builds the popup owner for a keyboard window. The window gets every popup's result message, the
 * skin and fonts come from the model and interface fonts, and the menu data is linked to the
 * model's texts before the owner is made.
 */
#include "keyboard/gui/KbPopups.h"

#include <QWidget>

namespace tessel {

std::unique_ptr<skin::PopupOwner> makeKeyboardPopups(QWidget& window, kb::KbAppModel& model,
                                                     const ui::InterfaceFonts& fonts,
                                                     skin::KeyboardMenuData& menu) {
    skin::PopupContext context;
    context.program = skin::PopupProgram::Keyboard;
    context.skinFolder = model.skinRoot();
    context.mainFont = fonts.main();
    context.smallFont = fonts.small();
    context.messageTarget = &window;
    context.mainWindow = &window;
    context.keyboard = &menu;
    menu.texts = &model.texts();
    return std::make_unique<skin::PopupOwner>(&window, context);
}

} // namespace tessel
