#pragma once

#include <filesystem>
#include <string>

namespace platform {

// The XDG autostart entry that starts a program straight into the notification area at login.
struct AutostartEntry {
    std::string desktopId;              // "org.tesselcaliper.Tessel": the entry's file name
    std::string name;                   // shown by the desktop's session settings
    std::string icon;                   // icon theme name
    std::filesystem::path executable;   // absolute path of the program
};

// $XDG_CONFIG_HOME/autostart (~/.config/autostart); empty when neither is known.
std::filesystem::path autostartFolder();

// The text of the entry: Exec is the executable with --minimized, quoted as desktop entries
// require, so a path with spaces, quotes or % starts exactly that program.
std::string autostartText(const AutostartEntry& entry);

// Whether folder/<id>.desktop starts the program: it exists and is not switched off
// (Hidden=true or X-GNOME-Autostart-enabled=false, as session settings write them).
bool autostartEnabled(const std::filesystem::path& folder, const std::string& desktopId);

// Writes (atomically) or removes folder/<id>.desktop; false with the reason on failure.
bool setAutostart(const std::filesystem::path& folder, const AutostartEntry& entry, bool enabled,
                  std::string& error);

// One argument of a desktop entry's Exec key, quoted where needed.
std::string desktopExecArgument(const std::string& argument);

} // namespace platform
