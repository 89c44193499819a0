#pragma once

#include <functional>
#include <string>
#include <vector>

namespace keys {
class TextTables;
}

namespace skin {

// One macro group as the mouse's macro menus show it.
struct MacroGroupRows {
    std::string name;
    std::vector<std::string> macros;
};

// What the mouse's main window keeps for its function menus: the button whose function is
// being chosen, the function codes of all buttons, the names shown for macro codes, the
// function names and the macro groups. The popups store a chosen code with assignFunction()
// and report the other choices as messages.
struct MouseMenuData {
    const keys::TextTables* texts = nullptr;  // UniqueName labels of the current language

    std::vector<std::string> rows;            // first-level rows of kinds 0, 3, 10 to 14
    std::vector<std::string> functionNames;   // FUN_STRING names, entry = function code
    std::vector<MacroGroupRows> groups;       // in list order; group k is entry k - 1

    std::vector<int> codes;                   // the button function code of every button
    std::vector<std::string> buttonNames;     // the name shown for a button with a macro code
    int current = 0;                          // the button the menu was opened for
    int stored = 0;                           // kind 3 stores the chosen row here

    // Replaces the built-in assignment (code into codes[current], then the primary-button
    // rule) when the owner has its own; called with the button and the code.
    std::function<void(int button, int code)> assign;
    // Called after a choice in a cascade: the owner forgets its hovered controls.
    std::function<void()> resetOwnerHover;
};

// Stores code for the current button and keeps a primary button: when no button has code 1
// afterwards, the next button gets it (the current one itself when it is the last).
void assignMouseFunction(MouseMenuData& data, int code);

} // namespace skin
