/*
 * Turns a job's key bindings into encoder slots, loads each slot's macro from the library and runs
 * the encoder, adapting its write and warning callbacks to the job's; a stopped encode becomes
 * Stopped.
 */
#include "keyboard/app/KbMacroEncoderWriter.h"

#include "common/macros/KbMacroEncoder.h"
#include "common/macros/MacroSlots.h"

namespace kb {

KbMacroAreaOutcome KbMacroEncoderWriter::write(const KbMacroAreaJob& job, const KbWriteChunk& writeChunk,
                                               const KbRaiseWarning& raiseWarning) {
    std::vector<macros::MacroSlot> slots;
    // At most slotCount slots, and never more than the bindings array holds.
    for (int k = 0; k < job.slotCount && k < kMacroSlotCount; ++k) {
        const MacroSlot& slot = job.bindings[k];
        // Only group and macro numbers 0 to 254 are kept; anything else, such as -1 or 255, gives
        // an empty slot, so the cast to uint8_t never truncates.
        const bool valid = slot.group >= 0 && slot.group < 255 && slot.macro >= 0 && slot.macro < 255;
        slots.push_back(valid ? macros::MacroSlot{static_cast<uint8_t>(slot.group), static_cast<uint8_t>(slot.macro)}
                              : macros::MacroSlot{});
    }
    const auto slotMacros = macros::loadSlotMacros(m_library, slots);
    macros::MacroEncodeSettings settings;
    settings.directoryAddress = job.directoryAddress;
    settings.memoryTop = job.memoryTop;
    settings.lightingMode = job.lightingMode;
    const auto write = [&](uint16_t address, const uint8_t* bytes, size_t count) {
        writeChunk(address, bytes, static_cast<int>(count));
    };
    const auto warn = [&](int tipText) { raiseWarning(KbWarning::tipText(tipText)); };
    const macros::MacroEncodeResult result = macros::encodeMacros(slotMacros, settings, write, warn);
    return result.stopped() ? KbMacroAreaOutcome::Stopped : KbMacroAreaOutcome::Written;
}

} // namespace kb
