#pragma once

#include <string>
#include <string_view>

namespace hid {

// Where the packages install their udev rules.
inline constexpr const char* kUdevRulesFolder = "/usr/lib/udev/rules.d";
// The command that makes udev read a new rule and apply it to devices already plugged in.
inline constexpr const char* kUdevReloadCommand =
    "sudo udevadm control --reload-rules && sudo udevadm trigger";

// What to tell a user whose device node exists but may not be opened: the rule that gives the
// user at the seat access to it, and the command that puts the rule to work.
std::string accessAdvice(std::string_view ruleFile);

} // namespace hid
