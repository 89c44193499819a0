#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace kbtest {

// A small program folder of our own for the keyboard tests: config/config.ini with profiles,
// reset_config.ini, KBconfig.ini (the matrix defaults), and language 1's KbIndexText.ini
// and KB.ini.
struct ProgramFolder {
    std::filesystem::path root;

    // Creates a fresh folder under the build's temporary area.
    static ProgramFolder create(const std::string& name);

    std::filesystem::path configIni() const { return root / "config" / "config.ini"; }
    std::filesystem::path resetIni() const { return root / "config" / "reset_config.ini"; }
    std::filesystem::path layoutIni() const { return root / "config" / "KBconfig.ini"; }
    std::filesystem::path languageFolder() const { return root / "1" / "skins" / "1_INI_EN"; }

    void write(const std::filesystem::path& file, const std::string& text) const;
};

// The fixture's key names: code -> name (what KbIndexText.ini gives the codes named by the
// key-function list).
const std::map<int, std::string>& fixtureKeyNames();
// The default code of each matrix position, row-major (0 where the matrix has no key).
std::vector<int> fixtureMatrix();
// The label of each key index (empty where the picture has no key).
std::vector<std::string> fixtureLabels();
// The key-function name list (BUTTONPOS 0-124) and UniqueName list (0-109) of the fixture.
std::vector<std::string> fixtureKeyFunctionList();
std::vector<std::string> fixtureUniqueNames();

} // namespace kbtest
