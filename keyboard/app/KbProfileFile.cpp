/*
 * Maps KbSettings to and from INI keys, with each profile split over a key section and its
 * lighting section. Reader and Writer bind a document and one section, so each field takes a
 * single call; read and write handle the key section, then call their lighting helper on
 * lightingSection of the same name. copyProfile and removeProfile act on both sections together.
 * Values are written as full decimals but read back from their first four characters only.
 */
#include "keyboard/app/KbProfileFile.h"

#include "platform/ini/IniFile.h"

namespace kb {

namespace {

constexpr size_t kValueWidth = 4;
// The file holds the enables of modes 0-8 (HR_LED_MODE_EN0-8); the model's later modes keep
// their values, and every synchronisation sets them anyway.
constexpr int kStoredModeEnables = 9;

// numbered("KU_", 12) gives "KU_12".
std::string numbered(const char* prefix, int n) { return prefix + std::to_string(n); }

// Holds references only, so it must not outlive the document and section it was built from.
struct Reader {
    const ini::IniDocument& document;
    const std::string& section;
    int operator()(const std::string& key) const {
        return static_cast<int>(document.readInt(section, key, kValueWidth));
    }
};

struct Writer {
    ini::IniDocument& document;
    const std::string& section;
    void operator()(const std::string& key, int value) const {
        document.writeString(section, key, std::to_string(value));
    }
};

// A file edited by hand may hold a section twice; every copy goes.
void removeSection(ini::IniDocument& document, const std::string& section) {
    while (document.hasSection(section))
        document.deleteSection(section);
}

} // namespace

std::string KbProfileFile::sectionName(int profileNumber) {
    // Profile 0 gives "Config" and profile 3 gives "Config3".
    return profileNumber == 0 ? std::string("Config") : numbered("Config", profileNumber);
}

void KbProfileFile::read(const ini::IniDocument& document, const std::string& section, KbSettings& s) {
    const Reader get{document, section};
    s.keysMode = get("KEYSMODE");
    s.altF4Lock = get("BALTF4");
    s.winKeyLock = get("BWINLOCK");
    s.allKeysLock = get("BALLKEYSLOCK");
    s.modeIndicator = get("BMODELED");
    for (int i = 0; i < kKeyCount; ++i)
        s.keyMap[i] = get(numbered("KU_", i));
    for (int k = 0; k < kMacroSlotCount; ++k) {
        s.macroSlots[k].group = get(numbered("MACROGRP_MAP", k));
        s.macroSlots[k].macro = get(numbered("MACRO_MAP", k));
    }
    for (int f = 0; f < kFnKeyCount; ++f)
        s.fnFunctions[f] = get(numbered("UFN_F", f + 1));
    for (int n = 0; n < 2; ++n)
        s.scroll[n] = get(numbered("USCROLL", n));
    readLighting(document, lightingSection(section), s);
}

void KbProfileFile::readLighting(const ini::IniDocument& document, const std::string& section, KbSettings& s) {
    const Reader get{document, section};
    s.singleColour = get("SINGLECOL");
    for (int c = 0; c < kColourCount; ++c) {
        // Colour values are numbered from 1 (colours[0] is LED_COL_R1), but the enables below are
        // numbered from 0 (colourEnables[0] is RGB_HR_COLOR_EN0).
        s.colours[c].red = get(numbered("LED_COL_R", c + 1));
        s.colours[c].green = get(numbered("LED_COL_G", c + 1));
        s.colours[c].blue = get(numbered("LED_COL_B", c + 1));
    }
    s.direction = get("HR_DIRECTION");
    s.brightness = get("HR_BRIGHT");
    s.speed = get("HR_SPEED");
    s.symmetry = get("HR_SYMMETRY");
    s.selectedColour = get("HR_COLOR_SEL");
    for (int c = 0; c < kColourCount; ++c)
        s.colourEnables[c] = get(numbered("RGB_HR_COLOR_EN", c));
    s.ledMode = get("HR_LED_MODE");
    // Only modes 0 to 8 are read; entries of modeEnables beyond them keep whatever the settings
    // held.
    for (int m = 0; m < kStoredModeEnables; ++m)
        s.modeEnables[m] = get(numbered("HR_LED_MODE_EN", m));
    s.reactionType = get("HR_REACT_TYPE");
}

void KbProfileFile::write(ini::IniDocument& document, const std::string& section, const KbSettings& s) {
    const Writer put{document, section};
    // KB_CFG is always written as 1, and read does not read it back.
    put("KB_CFG", 1);
    put("KEYSMODE", s.keysMode);
    put("BALTF4", s.altF4Lock);
    put("BWINLOCK", s.winKeyLock);
    put("BALLKEYSLOCK", s.allKeysLock);
    put("BMODELED", s.modeIndicator);
    for (int i = 0; i < kKeyCount; ++i)
        put(numbered("KU_", i), s.keyMap[i]);
    // All group keys are written before all macro keys, while read takes them pair by pair; this
    // changes only their order in the file.
    for (int k = 0; k < kMacroSlotCount; ++k)
        put(numbered("MACROGRP_MAP", k), s.macroSlots[k].group);
    for (int k = 0; k < kMacroSlotCount; ++k)
        put(numbered("MACRO_MAP", k), s.macroSlots[k].macro);
    for (int f = 0; f < kFnKeyCount; ++f)
        put(numbered("UFN_F", f + 1), s.fnFunctions[f]);
    for (int n = 0; n < 2; ++n)
        put(numbered("USCROLL", n), s.scroll[n]);
    writeLighting(document, lightingSection(section), s);
}

void KbProfileFile::writeLighting(ini::IniDocument& document, const std::string& section, const KbSettings& s) {
    const Writer put{document, section};
    put("SINGLECOL", s.singleColour);
    for (int c = 0; c < kColourCount; ++c) {
        put(numbered("LED_COL_R", c + 1), s.colours[c].red);
        put(numbered("LED_COL_G", c + 1), s.colours[c].green);
        put(numbered("LED_COL_B", c + 1), s.colours[c].blue);
    }
    // HR_REACT_LED is written from reactLedRecord, but readLighting does not read it.
    put("HR_REACT_LED", s.reactLedRecord);
    put("HR_DIRECTION", s.direction);
    put("HR_BRIGHT", s.brightness);
    put("HR_SPEED", s.speed);
    put("HR_SYMMETRY", s.symmetry);
    put("HR_COLOR_SEL", s.selectedColour);
    for (int c = 0; c < kColourCount; ++c)
        put(numbered("RGB_HR_COLOR_EN", c), s.colourEnables[c]);
    put("HR_LED_MODE", s.ledMode);
    for (int m = 0; m < kStoredModeEnables; ++m)
        put(numbered("HR_LED_MODE_EN", m), s.modeEnables[m]);
    put("HR_REACT_TYPE", s.reactionType);
}

void KbProfileFile::copyProfile(ini::IniDocument& document, const std::string& from, const std::string& to) {
    // The key section and the lighting section are copied by the same steps.
    for (const auto& [source, target] : {std::pair{from, to}, std::pair{lightingSection(from), lightingSection(to)}}) {
        // The target goes first, so any keys it had that the source lacks do not survive the copy.
        removeSection(document, target);
        for (const std::string& key : document.keyNames(source))
            document.writeString(target, key, document.find(source, key).value_or(""));
    }
}

void KbProfileFile::removeProfile(ini::IniDocument& document, const std::string& section) {
    // Both sections go, including any duplicate copies of them.
    removeSection(document, section);
    removeSection(document, lightingSection(section));
}

} // namespace kb
