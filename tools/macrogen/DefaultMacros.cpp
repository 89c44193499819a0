#include "tools/macrogen/DefaultMacros.h"

#include <map>
#include <utility>

namespace macrogen {
namespace {

// Device key codes of the keys that are not letters.
constexpr uint8_t kLeftCtrl = 0xE0;
constexpr uint8_t kLeftAlt = 0xE2;
constexpr uint8_t kLeftGui = 0xE3;
constexpr uint8_t kSpace = 0x2C;
constexpr uint8_t kF4 = 0x3D;
// Mouse buttons as each program codes them.
constexpr uint8_t kKeyboardLeftButton = 0xF1;
constexpr uint8_t kMouseLeftButton = 0xF0;
// The mouse's movement types.
constexpr uint8_t kMoveDown = 0xF1;

constexpr uint8_t kDown = 1;
constexpr uint8_t kUp = 2;

Step letterStep(char letter, uint8_t type, uint16_t pause) {
    return {KeySource::Letter, static_cast<uint8_t>(letter), type, pause};
}
Step keyStep(uint8_t code, uint8_t type, uint16_t pause) {
    return {KeySource::Position, code, type, pause};
}

// Modifier + letter, the way a hand types it: the letter is held briefly inside the modifier.
MacroDefinition combo(std::string name, uint8_t modifier, char letter) {
    return {std::move(name),
            0,
            1,
            {keyStep(modifier, kDown, 20), letterStep(letter, kDown, 20),
             letterStep(letter, kUp, 20), keyStep(modifier, kUp, 20)}};
}

MacroDefinition doubleClick(uint8_t leftButton) {
    return {"Double click",
            0,
            1,
            {keyStep(leftButton, kDown, 20), keyStep(leftButton, kUp, 40),
             keyStep(leftButton, kDown, 20), keyStep(leftButton, kUp, 20)}};
}

MacroDefinition doubleTap() {
    return {"Double tap W",
            0,
            1,
            {letterStep('W', kDown, 20), letterStep('W', kUp, 40), letterStep('W', kDown, 20),
             letterStep('W', kUp, 20)}};
}

// Jump, wait for the top of the jump, then crouch for a moment.
MacroDefinition crouchJump(bool withPauseEvent) {
    MacroDefinition macro{"Crouch jump", 0, 1, {}};
    macro.steps.push_back(keyStep(kSpace, kDown, 40));
    macro.steps.push_back(keyStep(kSpace, kUp, withPauseEvent ? 60 : 160));
    if (withPauseEvent)
        macro.steps.push_back({KeySource::Pause, 0, 0, 100});
    macro.steps.push_back(keyStep(kLeftCtrl, kDown, 400));
    macro.steps.push_back(keyStep(kLeftCtrl, kUp, 20));
    return macro;
}

std::pair<std::string, std::string> groupNames(const std::string& code) {
    static const std::map<std::string, std::pair<std::string, std::string>> names = {
        {"CN", {"办公", "游戏"}},          {"CNTW", {"辦公", "遊戲"}},
        {"DE", {"Büro", "Spiele"}},        {"FR", {"Bureau", "Jeux"}},
        {"SP", {"Oficina", "Juegos"}},     {"IT", {"Ufficio", "Giochi"}},
        {"RU", {"Офис", "Игры"}},          {"UA", {"Офіс", "Ігри"}},
        {"PL", {"Biuro", "Gry"}},          {"NL", {"Kantoor", "Games"}},
        {"NLBE", {"Kantoor", "Games"}},    {"PO", {"Escritório", "Jogos"}},
        {"POBR", {"Escritório", "Jogos"}},
    };
    const auto found = names.find(code);
    return found != names.end() ? found->second
                                : std::pair<std::string, std::string>{"Office", "Gaming"};
}

std::vector<MacroDefinition> officeMacros() {
    return {combo("Copy", kLeftCtrl, 'C'), combo("Paste", kLeftCtrl, 'V'),
            combo("Cut", kLeftCtrl, 'X'),  combo("Select all", kLeftCtrl, 'A'),
            combo("Undo", kLeftCtrl, 'Z'), combo("Save", kLeftCtrl, 'S')};
}

} // namespace

std::vector<GroupSpec> keyboardGroups(const std::string& languageCode) {
    const auto [office, gaming] = groupNames(languageCode);
    return {{office, officeMacros()},
            {gaming, {doubleClick(kKeyboardLeftButton), doubleTap(), crouchJump(true)}}};
}

std::vector<GroupSpec> mouseGroups(bool chinese) {
    const auto [office, gaming] = groupNames(chinese ? "CN" : "EN");
    // Holding the button fires again and again; letting go stops it.
    MacroDefinition rapidFire{"Rapid fire",
                        2,
                        1,
                        {keyStep(kMouseLeftButton, kDown, 20), keyStep(kMouseLeftButton, kUp, 40)}};
    // Fire while pulling the pointer down a little at a time.
    MacroDefinition recoil{"Recoil pull", 0, 1, {keyStep(kMouseLeftButton, kDown, 30)}};
    for (int i = 0; i < 4; ++i)
        recoil.steps.push_back({KeySource::Move, 4, kMoveDown, 30});
    recoil.steps.push_back(keyStep(kMouseLeftButton, kUp, 20));
    return {{office, officeMacros()},
            {gaming, {doubleClick(kMouseLeftButton), crouchJump(false), rapidFire, recoil}}};
}

std::vector<MacroDefinition> constantMacros() {
    MacroDefinition closeWindow{"Close window",
                          0,
                          1,
                          {keyStep(kLeftAlt, kDown, 15), keyStep(kF4, kDown, 15),
                           keyStep(kF4, kUp, 15), keyStep(kLeftAlt, kUp, 15)}};
    return {combo("Copy", kLeftCtrl, 'C'),        combo("Paste", kLeftCtrl, 'V'),
            combo("Select all", kLeftCtrl, 'A'),  combo("Undo", kLeftCtrl, 'Z'),
            combo("Find", kLeftCtrl, 'F'),        closeWindow,
            combo("File manager", kLeftGui, 'E'), // opens the computer's folders
            combo("Lock screen", kLeftGui, 'L')};
}

} // namespace macrogen
