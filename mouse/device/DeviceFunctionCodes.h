#pragma once

#include <cstdint>

namespace mouse {

// What the program itself does when a model 2 mouse reports a button press.
enum class SoftwareDpi { None, Cycle, Up, Down, DoubleClick };

// The result of turning one button function code into the byte the mouse is sent for it
// (byte 3 of command 0x10), with the per-button marks the program keeps for the presses.
struct DeviceFunction {
    bool send = false;          // whether command 0x10 goes out for this button
    uint8_t code = 0;           // device function code
    bool dpiMark = false;       // the mouse switches DPI itself; the program follows the level
    bool reportRateMark = false; // the program steps the report rate on a press
    bool loadsMacro = false;    // the button plays a macro: its record is loaded now
    SoftwareDpi softwareDpi = SoftwareDpi::None;
};

// Models 0, 1 and 3: every code gets a device function code; unknown ones get 0, which makes
// the mouse report the press to the program.
DeviceFunction deviceFunctionModel01(int32_t buttonFunctionCode);
// Model 2: code 31 makes the mouse report the press; codes without a defined device function
// send nothing.
DeviceFunction deviceFunctionModel2(int32_t buttonFunctionCode);

} // namespace mouse
