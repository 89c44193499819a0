#pragma once

#include "common/keys/MacVkAndText.h"

#include <string>

namespace macros {

// Icon numbers of the event list lines.
namespace icon {
constexpr int None = 0;
constexpr int Down = 1;
constexpr int Up = 2;
constexpr int Movement = 3;
constexpr int Led = 4;         // keyboard
constexpr int Sensitivity = 5; // keyboard
} // namespace icon

// One line of an event list: its text and the icon the list box draws before it.
struct ListLine {
    std::string text;
    int icon = icon::None;
    bool operator==(const ListLine&) const = default;
};

// What naming an event needs: the key tables of the current layout and the three mouse-button
// names of the language's text file.
struct EventNaming {
    const keys::MacVkAndText* keys = nullptr;
    std::string leftButton;
    std::string rightButton;
    std::string middleButton;

    std::string keyName(uint8_t code) const {
        return keys ? keys->KeyName(code, leftButton, rightButton, middleButton) : std::string();
    }
};

// The list line that follows the selected line after an insertion or a deletion.
inline int selectionAfterInsert(int line) {
    return line + 2;
}
inline int selectionAfterDelete(int line) {
    return line < 3 ? 0 : line - 2;
}

} // namespace macros
