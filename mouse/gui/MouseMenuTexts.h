#pragma once

#include <string>
#include <vector>

namespace caliper {

// The rows of the buttons' function menu in the interface language: the six functions the
// menu stores directly (their names from the layout file's function texts), then the four
// entries that open the cascades (mouse functions, media keys, macros, shortcuts), then two
// empty rows.
std::vector<std::string> functionMenuRows(const std::vector<std::string>& functionNames, bool english);

// The rows of the macro page's event menu: the two button cascades (before and after the
// selected event), the two movement cascades and modify value. The language files carry no
// texts for them, so they are kept here for both interface languages.
std::vector<std::string> macroEventMenuRows(bool english);
// The menu of an event line: change key or value, delete event.
std::vector<std::string> macroEventLineRows(bool english);
// The entries of the macro page's group menu (groupMenu) or macro menu, in the interface
// language. The mouse's language files carry no texts for them: like the program's other
// menus, they come with the program in both languages.
std::vector<std::string> macroListMenuRows(bool groupMenu, bool english);

} // namespace caliper
