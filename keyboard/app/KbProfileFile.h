#pragma once

#include "keyboard/app/KbSettings.h"

#include <string>

namespace ini {
class IniDocument;
}

namespace kb {

// One profile in an INI document: the key part in section S and the lighting part in section
// S + "_LED_COLOR". S is "Config%d" in config.ini and "Config" in reset_config.ini and in
// exported files. Every value is a decimal number of which only four characters are read.
class KbProfileFile {
public:
    static std::string sectionName(int profileNumber); // "Config%d"; 0 gives "Config"
    static std::string lightingSection(const std::string& section) { return section + "_LED_COLOR"; }

    static void read(const ini::IniDocument& document, const std::string& section, KbSettings& settings);
    static void write(ini::IniDocument& document, const std::string& section, const KbSettings& settings);
    // Copies both sections of profile "from" over those of profile "to" (the target sections
    // are replaced as a whole), key by key in the source's order.
    static void copyProfile(ini::IniDocument& document, const std::string& from, const std::string& to);
    static void removeProfile(ini::IniDocument& document, const std::string& section);

private:
    static void readLighting(const ini::IniDocument& document, const std::string& section, KbSettings& settings);
    static void writeLighting(ini::IniDocument& document, const std::string& section, const KbSettings& settings);
};

} // namespace kb
