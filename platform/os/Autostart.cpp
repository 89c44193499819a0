/*
 * Builds and manages an XDG autostart desktop entry. It finds the autostart folder from the
 * environment, renders the entry text with a quoted Exec line, tells whether an existing entry is
 * switched on, and writes or removes the entry file. Writing goes through a temporary file that is
 * renamed into place.
 */
#include "platform/os/Autostart.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

namespace platform {

namespace fs = std::filesystem;

fs::path autostartFolder() {
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored and HOME decides: HOME=/home/u gives
    // /home/u/.config/autostart. The empty result is what setAutostart refuses.
    if (configHome != nullptr && fs::path(configHome).is_absolute())
        return fs::path(configHome) / "autostart";
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0')
        return fs::path(home) / ".config" / "autostart";
    return {};
}

std::string desktopExecArgument(const std::string& argument) {
    // Field codes start with %: a literal one is written twice.
    std::string escaped;
    // An empty argument must still appear, so it is written as "" rather than dropped.
    bool needsQuotes = argument.empty();
    for (const char c : argument) {
        if (c == '%')
            escaped += "%%";
        else
            escaped += c;
        // Any reserved character or white space puts the whole argument in quotes; a % alone does
        // not, since doubling it is enough.
        if (std::string_view(" \t\n\"'\\><~|&;$*?#()`").find(c) != std::string_view::npos)
            needsQuotes = true;
    }
    if (!needsQuotes)
        return escaped;
    // Inside double quotes ", `, $ and \ take a backslash; the value itself is a string in
    // which every backslash is written twice again.
    std::string quoted = "\"";
    for (const char c : escaped) {
        // Both escaping levels at once: " becomes \\" and a backslash becomes four, so a\b is
        // written as "a\\\\b".
        if (c == '"' || c == '`' || c == '$')
            quoted += "\\\\";
        if (c == '\\')
            quoted += "\\\\\\";
        quoted += c;
    }
    return quoted + "\"";
}

std::string autostartText(const AutostartEntry& entry) {
    std::ostringstream text;
    text << "[Desktop Entry]\n"
         << "Type=Application\n"
         << "Name=" << entry.name << "\n"
         << "Exec=" << desktopExecArgument(entry.executable.string()) << " --minimized\n"
         << "Icon=" << entry.icon << "\n"
         << "Terminal=false\n"
         << "X-GNOME-Autostart-enabled=true\n";
    return text.str();
}

bool autostartEnabled(const fs::path& folder, const std::string& desktopId) {
    std::ifstream in(folder / (desktopId + ".desktop"));
    if (!in)
        return false;
    std::string line;
    while (std::getline(in, line)) {
        // Only these exact lines switch the entry off; any other text, or a missing key, leaves it
        // enabled.
        if (line == "Hidden=true" || line == "X-GNOME-Autostart-enabled=false")
            return false;
    }
    return true;
}

bool setAutostart(const fs::path& folder, const AutostartEntry& entry, bool enabled,
                  std::string& error) {
    if (folder.empty()) {
        error = "neither XDG_CONFIG_HOME nor HOME is set";
        return false;
    }
    const fs::path file = folder / (entry.desktopId + ".desktop");
    std::error_code code;
    if (!enabled) {
        // Removing a file that is already gone reports no error here, so disabling twice succeeds.
        fs::remove(file, code);
        if (code)
            error = "cannot remove " + file.string() + ": " + code.message();
        return !code;
    }
    // A failure here is not reported on its own; the write below then fails and gives the error.
    fs::create_directories(folder, code);
    const fs::path temporary = folder / (entry.desktopId + ".desktop.new");
    {
        std::ofstream out(temporary, std::ios::trunc);
        out << autostartText(entry);
        out.flush();
        if (!out) {
            error = "cannot write " + temporary.string();
            return false;
        }
    }
    // The rename replaces any old entry in one step, so a reader never sees a half-written file;
    // on failure the temporary file is removed.
    fs::rename(temporary, file, code);
    if (code) {
        fs::remove(temporary, code);
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}

} // namespace platform
