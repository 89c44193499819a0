#pragma once

#include "keyboard/app/KbKeyAssignment.h"
#include "keyboard/app/KbSettings.h"

#include <array>
#include <cstdint>

namespace kb {

using Block = std::array<uint8_t, 8>;

// Offsets from the settings base address B of the keyboard's settings area.
inline constexpr int kHeaderAddress = 0x00D0;
inline constexpr int kLightingBlock1Offset = 0;
inline constexpr int kLightingBlock2Offset = 8;
inline constexpr int kLightingPrograms23Offset = 16;
inline constexpr int kLightingProgram1Offset = 24;
inline constexpr int kScrollOffset = 32;
inline constexpr int kKeyMapOffset = 72;
inline constexpr int kFnRow1Offset = 232;
inline constexpr int kFnRow2Offset = 240;
inline constexpr int kMacroAreaOffset = 248;

// The lighting values one synchronisation sends, computed from the model.
struct KbLightingSend {
    int brightness = 0;       // brightness sent
    int selectedColour = 0;   // selected colour sent
    int colourMask = 0;       // bit k: colour k+1 enabled
    int wideModeMask = 0;     // bit k: mode k+1 enabled, 12 bits
    int shortModeMask = 0;    // bit k: mode k enabled, 8 bits
    std::array<int, 3> currentModeNumbers{}; // of lighting programs 1-3
};

// The bytes a synchronisation writes into the keyboard's settings area, built from the
// settings model. Pure functions, so the layout of every block is tested on its own.
class KbDeviceBlocks {
public:
    // Mode enables of modes 0-11 on, mode 12 off: the keyboard's mode key cycles all modes.
    static void enableAllModes(KbSettings& settings);
    static int brightnessSent(const KbSettings& settings);
    // The first enabled colour at or after the selected one (wrapping); stored in the model.
    static int selectColourForSend(KbSettings& settings);
    // previousMode: the lighting mode the last synchronisation recorded (0 at the first).
    static KbLightingSend lightingSend(KbSettings& settings, int previousMode);

    static Block header(int base);
    static Block lightingBlock1(const KbSettings& settings, uint8_t keptBits, const KbLightingSend& send);
    static Block lightingBlock2(const KbSettings& settings, const KbLightingSend& send);
    static Block lightingProgram1(const KbSettings& settings, const KbLightingSend& send, int base);
    static uint8_t scrollByte(const KbSettings& settings);
    static Block keyMapColumn(const DeviceKeyMap& map, int column);
    static Block fnRow(const KbSettings& settings, int row); // row 0: Fn 1-8, row 1: Fn 9-12
};

} // namespace kb
