/*
 * Turns a program button function code into the device function code sent for command 0x10, with
 * one mapping for the first group of models and one for model 2. Each returns a DeviceFunction
 * carrying the marks the program keeps for that button.
 */
#include "mouse/device/DeviceFunctionCodes.h"

namespace mouse {

// send is set for every input. Codes 11-13 and 15-16 shift down by 4, so 12 becomes 8 and 16
// becomes 12. Anything unmatched, including negatives and 7-10, becomes 0, with loadsMacro only
// from 256 up.
DeviceFunction deviceFunctionModel01(int32_t c) {
    DeviceFunction result;
    result.send = true;
    if (c >= 0 && c <= 5) {
        result.code = static_cast<uint8_t>(c);
    } else if (c == 6) {
        result.code = 6;
        result.dpiMark = true;
    } else if (c >= 11 && c <= 13) {
        result.code = static_cast<uint8_t>(c - 4);
    } else if (c == 14) {
        result.code = 10;
        result.reportRateMark = true;
    } else if (c == 15 || c == 16) {
        result.code = static_cast<uint8_t>(c - 4);
        result.dpiMark = true;
    } else {
        result.code = 0;
        result.loadsMacro = c >= 256;
    }
    return result;
}

namespace {

// Device code that has the mouse report the press to the program instead of acting on it.
constexpr uint8_t kReportToProgram = 31;

DeviceFunction sent(uint8_t code, SoftwareDpi dpi = SoftwareDpi::None) {
    DeviceFunction result;
    result.send = true;
    result.code = code;
    result.softwareDpi = dpi;
    return result;
}

} // namespace

// Unlisted codes fall to the default DeviceFunction with send false, for example 7-10, 14, 17, 18,
// 20 or 41-255. Codes 21-25 shift down by 11, so 23 becomes 12. A macro code needs c % 256 at most
// 11: 513 gives 1 and loads a macro, while 268 gives 12 and sends nothing.
DeviceFunction deviceFunctionModel2(int32_t c) {
    if (c >= 0 && c <= 5)
        return sent(static_cast<uint8_t>(c));
    switch (c) {
    case 6:
        return sent(kReportToProgram, SoftwareDpi::Cycle);
    case 11:
        return sent(7);
    case 12:
        return sent(kReportToProgram, SoftwareDpi::DoubleClick);
    case 13:
        return sent(9);
    case 15:
        return sent(kReportToProgram, SoftwareDpi::Up);
    case 16:
        return sent(kReportToProgram, SoftwareDpi::Down);
    case 19:
    case 28:
        return sent(kReportToProgram);
    case 21:
    case 22:
    case 23:
    case 24:
    case 25:
        return sent(static_cast<uint8_t>(c - 11));
    case 26:
        return sent(17);
    case 27:
        return sent(16);
    case 29:
        return sent(15);
    default:
        break;
    }
    if (c >= 30 && c <= 40)
        return sent(kReportToProgram);
    if (c >= 256 && c % 256 <= 11) {
        DeviceFunction result = sent(kReportToProgram);
        result.loadsMacro = true;
        return result;
    }
    return {};
}

} // namespace mouse
