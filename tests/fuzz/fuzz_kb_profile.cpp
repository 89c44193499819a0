// Fuzz target for the keyboard's profile readers: a profile file (config.ini, an exported or
// imported profile) and the layout file may hold anything. Reading must not fault, a profile
// read and written back must read the same, and everything the program derives from the
// values it read (changed flags, device key map, names, lighting page, the blocks sent to the
// keyboard) must be computed without a fault however odd the numbers are. Import and start-up
// run on the input as a file in a scratch program folder.

#include "FuzzTempFolder.h"

#include "keyboard/app/KbDeviceBlocks.h"
#include "keyboard/app/KbKeyAssignment.h"
#include "keyboard/app/KbKeyNames.h"
#include "keyboard/app/KbLighting.h"
#include "keyboard/app/KbProfileFile.h"
#include "keyboard/app/KbProfileStore.h"
#include "platform/ini/IniFile.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

void require(bool condition) {
    if (!condition)
        std::abort();
}

std::vector<std::string> numberedNames(const char* prefix, int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i)
        names.push_back(prefix + std::to_string(i));
    return names;
}

const kb::KbKeyNames& keyNames() {
    static const kb::KbKeyNames names = [] {
        kb::KbKeyNames made(numberedNames("Key", 125), numberedNames("Unique", 110));
        made.setMacroNames(numberedNames("Macro", 24));
        return made;
    }();
    return names;
}

// Labels that match the names of key function codes 4-163 and the G keys, so the factory map
// and the device key map find positions for the layout's codes.
std::vector<std::string> keyLabels() {
    std::vector<std::string> labels;
    for (int i = 0; i < kb::kKeyCount; ++i)
        labels.push_back(keyNames().matchName(i < 150 ? i + 4 : 256 + i - 150));
    return labels;
}

// The profile written back and read again into a copy reads the same: every value is a number
// of at most four characters, which writes back as itself.
void checkRoundTrip(const kb::KbSettings& settings) {
    ini::IniDocument written;
    kb::KbProfileFile::write(written, "Config", settings);
    kb::KbSettings reread = settings;
    kb::KbProfileFile::read(ini::IniDocument::fromBytes(written.bytes()), "Config", reread);
    require(reread == settings);
}

void useProfile(kb::KbSettings& settings, kb::KbKeyAssignment& keys, kb::KbLighting& lighting) {
    keys.computeFactoryMap();
    keys.computeChangedFlags(kb::ChangedRule::StartUp);
    keys.computeChangedFlags(kb::ChangedRule::ProfileLoaded);
    (void)keys.buildDeviceKeyMap();
    (void)keys.slotsInUse(3);
    for (int i = 0; i < kb::kKeyCount; ++i)
        (void)keyNames().codeName(settings.keyMap[i], &settings.macroSlots);
    for (int fn = 1; fn <= kb::kFnKeyCount; ++fn) {
        keys.selectFnKey(fn);
        require(keys.fnFunctionCaption().size() <= 4 * 20);
    }
    (void)keyNames().scrollName(settings.scroll[0]);
    (void)keyNames().scrollName(settings.scroll[1]);

    lighting.applyLoadRule();
    (void)lighting.pageState(120, 80);
    (void)kb::KbLighting::greyedRecords(settings.ledMode, settings.singleColour != 0,
                                         settings.reactionType);
    (void)kb::KbLighting::shownColour(settings.colours[0]);
    const kb::KbLightingSend send = kb::KbDeviceBlocks::lightingSend(settings, settings.ledMode);
    (void)kb::KbDeviceBlocks::lightingBlock1(settings, 0xA5, send);
    (void)kb::KbDeviceBlocks::lightingBlock2(settings, send);
    (void)kb::KbDeviceBlocks::lightingProgram1(settings, send, 0x0100);
    (void)kb::KbDeviceBlocks::scrollByte(settings);
    for (int column = 0; column < kb::kMatrixColumns; ++column)
        (void)kb::KbDeviceBlocks::keyMapColumn(keys.deviceKeyMap(), column);
    (void)kb::KbDeviceBlocks::fnRow(settings, 0);
    (void)kb::KbDeviceBlocks::fnRow(settings, 1);
}

constexpr std::string_view kConfig = "[Init]\r\nCurConfig=2\r\nConfgCnt=3\r\nConfigName1=Work\r\n"
                                     "ConfigName2=Games\r\nConfigName3=Night\r\n";

} // namespace

// Writing a whole profile and reading it back costs far more than reading one, so each input
// takes one of the slower paths, picked by its size: for one input in eight the import, for
// one in thirty-two the round trip, for the rest the layout file and the start-up.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fuzz::TempFolder folder("fuzz_kb_profile");
    static const std::vector<std::string> labels = keyLabels();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const ini::IniDocument document = ini::IniDocument::fromBytes(bytes);

    kb::KbSettings settings;
    const std::string section = kb::KbProfileFile::sectionName(static_cast<int>(size % 6));
    kb::KbKeyAssignment keys(settings, keyNames());
    keys.setLabels(labels);
    kb::KbLighting lighting(settings);
    const std::filesystem::path configFolder = folder.path() / "config";
    kb::KbProfileStore store(settings, keys, lighting, configFolder);

    switch (size % 8) {
    case 0: { // import: the input as the chosen file, over a well-formed config.ini
        folder.write("config/config.ini", reinterpret_cast<const uint8_t*>(kConfig.data()), kConfig.size());
        require(!store.loadInit());
        const std::string name = size % 16 == 0 ? "Imported \xC3\xA9" : "x";
        const kb::KbWarning imported = store.importProfile(folder.write("import/" + name + ".ini", data, size));
        require(imported || store.currentName().size() <= 4 * kb::KbProfileStore::kNameWidth);
        useProfile(settings, keys, lighting);
        break;
    }
    case 1:
        if (size % 32 == 1) {
            kb::KbProfileFile::read(document, section, settings);
            checkRoundTrip(settings);
            useProfile(settings, keys, lighting);
            break;
        }
        [[fallthrough]];
    default: // the input as the layout file, then as config.ini at start-up
        store.loadLayout(folder.write("config/KBconfig.ini", data, size));
        folder.write("config/config.ini", data, size);
        if (!store.loadInit()) {
            require(store.currentProfile() >= 1 && store.currentProfile() <= kb::KbProfileStore::kMaxProfiles);
            require(store.profileCount() >= 1 && store.profileCount() <= kb::KbProfileStore::kMaxProfiles);
            store.loadProfile(store.configFile(), store.currentProfile(), kb::ProfileSections::Numbered);
        } else {
            kb::KbProfileFile::read(document, section, settings);
        }
        useProfile(settings, keys, lighting);
        break;
    }
    return 0;
}
