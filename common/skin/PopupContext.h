#pragma once

#include "common/skin/KeyboardMenuData.h"
#include "common/skin/MouseMenuData.h"

#include <QFont>
#include <QString>

#include <filesystem>
#include <functional>

class QObject;
class QWidget;

namespace skin {

enum class PopupProgram { Keyboard, Mouse };

// Everything a popup needs from its owner: which program's rules apply, where the pictures
// are, the fonts, who gets the result messages and the owner's menu data. The data objects
// belong to the owner and must outlive the popups.
struct PopupContext {
    PopupProgram program = PopupProgram::Keyboard;
    std::filesystem::path skinFolder;
    QFont mainFont;  // keyboard: the main font; mouse: the interface font of the language
    QFont smallFont; // keyboard kind 2
    QObject* messageTarget = nullptr; // receives the result messages through the message bus
    QWidget* mainWindow = nullptr;    // repainted after a choice that changes what it shows
    KeyboardMenuData* keyboard = nullptr;
    MouseMenuData* mouse = nullptr;
    // Tells the user about a missing picture; a message box when not set.
    std::function<void(const QString& text)> reportMissing;
};

} // namespace skin
