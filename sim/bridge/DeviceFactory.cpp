/*
 * Builds a BridgedDevice for the chosen kind. It parses the device keys into the simulator's
 * options, makes the simulated device as a shared object, and fills the command and dump callbacks
 * with lambdas that each hold their own share of it. The keyboard refuses every extra command and
 * dumps its memory bytes. The mouse exists only when TC_BRIDGE_HAVE_MOUSE is defined: it takes
 * press and release of one button and dumps its settings as text. Without that macro, asking for
 * any kind other than the keyboard fails.
 */
#include "sim/bridge/DeviceFactory.h"

#include "sim/SimKeyboard.h"
#include "sim/SimOptions.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

#ifdef TC_BRIDGE_HAVE_MOUSE
#include "sim/SimMouse.h"
#endif

namespace bridge {

namespace {

// The stream state is checked after close, so a failed open, write or final flush all give the
// same error.
bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    file.close();
    if (!file) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

// keyboardOptions also fills made.faults, which main later hands to the Bridge and to the plug
// step.
bool makeKeyboard(const BridgeOptions& options, BridgedDevice& made, std::string& error) {
    sim::SimKeyboard::Options keyboardOptions;
    // No program folder here: the identity string is what identity= says (none without it).
    if (!sim::keyboardOptions(options.device, "", keyboardOptions, made.faults, error))
        return false;
    auto keyboard = std::make_shared<sim::SimKeyboard>(keyboardOptions);
    made.device = keyboard;
    // Every device-specific command fails for the keyboard, so any name the control channel does
    // not know itself is reported as unknown.
    made.command = [](const std::string& command, const std::vector<std::string>&,
                      std::string& why) {
        why = "the keyboard has no command '" + command + "'";
        return false;
    };
    // The lambda holds its own share of the keyboard, so main can still dump the memory after the
    // Bridge that also held the device has gone.
    made.dump = [keyboard](const std::string& path, std::string& why) {
        return writeFile(path, keyboard->memory(), why);
    };
    return true;
}

#ifdef TC_BRIDGE_HAVE_MOUSE
// What the mouse holds after the program's commands, as text: one setting a line.
std::vector<uint8_t> mouseState(const sim::SimMouse& mouse) {
    std::string text;
    char line[80];
    // Buttons 1 to 16 each give one line with the function byte in two hex digits, followed by
    // four lines of level bytes.
    for (int button = 1; button <= 16; ++button) {
        std::snprintf(line, sizeof line, "button %d function %02x\n", button,
                      mouse.buttonFunction(button));
        text += line;
    }
    for (int level = 0; level < 4; ++level) {
        const auto bytes = mouse.levelBytes(level);
        std::snprintf(line, sizeof line, "level %d %02x %02x %02x %02x\n", level, bytes[0],
                      bytes[1], bytes[2], bytes[3]);
        text += line;
    }
    std::snprintf(line, sizeof line, "dpi level %d\nlighting %02x\nfire time %02x %02x\n",
                  mouse.dpiLevel(), mouse.lightingByte(), mouse.fireTimeHigh(),
                  mouse.fireTimeLow());
    text += line;
    return {text.begin(), text.end()};
}

// strtol with base 0 takes "16" or "0x10" alike. "3x" fails because end then points at 'x', and
// with no argument end stays null, so the check also fails.
bool parseButton(const std::vector<std::string>& arguments, int& button, std::string& error) {
    char* end = nullptr;
    button =
        arguments.size() == 1 ? static_cast<int>(std::strtol(arguments[0].c_str(), &end, 0)) : 0;
    if (arguments.size() != 1 || !end || *end || button < 1 || button > 16) {
        error = "give one device button number from 1 to 16";
        return false;
    }
    return true;
}

bool makeMouse(const BridgeOptions& options, BridgedDevice& made, std::string& error) {
    sim::SimMouse::Options mouseOptions;
    if (!sim::SimMouse::parseOptions(options.device, mouseOptions, made.faults, error))
        return false;
    auto mouse = std::make_shared<sim::SimMouse>(mouseOptions);
    made.device = mouse;
    // The command name is checked before its argument, so an unknown command reports that rather
    // than a bad button number.
    made.command = [mouse](const std::string& command, const std::vector<std::string>& arguments,
                           std::string& why) {
        int button = 0;
        if (command != "press" && command != "release") {
            why = "the mouse has no command '" + command + "'";
            return false;
        }
        if (!parseButton(arguments, button, why))
            return false;
        if (command == "press")
            mouse->pressButton(button);
        else
            mouse->releaseButton(button);
        return true;
    };
    made.dump = [mouse](const std::string& path, std::string& why) {
        return writeFile(path, mouseState(*mouse), why);
    };
    return true;
}
#endif

} // namespace

// Any kind that is not Keyboard is treated as the mouse.
bool makeDevice(const BridgeOptions& options, BridgedDevice& made, std::string& error) {
    if (options.kind == DeviceKind::Keyboard)
        return makeKeyboard(options, made, error);
#ifdef TC_BRIDGE_HAVE_MOUSE
    return makeMouse(options, made, error);
#else
    error = "this build has no simulated mouse";
    return false;
#endif
}

std::string availableDevices() {
#ifdef TC_BRIDGE_HAVE_MOUSE
    return "keyboard mouse";
#else
    return "keyboard";
#endif
}

} // namespace bridge
