#pragma once

#include "keyboard/app/KbSettings.h"
#include "keyboard/app/KbWarning.h"

#include <array>
#include <cstdint>
#include <functional>

namespace kb {

// What the synchronisation hands to the writer of the keyboard's macro area.
struct KbMacroAreaJob {
    std::array<MacroSlot, kMacroSlotCount> bindings{};
    int slotCount = 0;        // slots 0 upward, as many as there are macro keys
    int directoryAddress = 0; // settings base + 248
    int memoryTop = 0;
    int lightingMode = 0;
};

enum class KbMacroAreaOutcome { Written, Stopped };

// Writes up to 8 bytes at a keyboard address (one load/program/finish sequence).
using KbWriteChunk = std::function<void(int address, const uint8_t* bytes, int count)>;
// Shows a warning to the user; returns when the user has answered.
using KbRaiseWarning = std::function<void(const KbWarning&)>;

// Encodes the bound macros into the keyboard's macro area (directory and bodies). Stopped
// means a warning ended the write early and the synchronisation must not send apply.
class KbMacroAreaWriter {
public:
    virtual ~KbMacroAreaWriter() = default;
    virtual KbMacroAreaOutcome write(const KbMacroAreaJob& job, const KbWriteChunk& writeChunk,
                                     const KbRaiseWarning& raiseWarning) = 0;
};

} // namespace kb
