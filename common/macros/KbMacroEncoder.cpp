/*
 * Lays keyboard macros out in device memory and writes them through the given WriteBytes. A first
 * pass gives each slot an address and a length, starting 100 bytes past the directory address. The
 * directory then goes out with five bytes per slot, and each bound macro is encoded by SlotEncoder
 * and written in pieces of at most 8 bytes.
 */
#include "common/macros/KbMacroEncoder.h"

#include "common/macros/SlotEncoder.h"

#include <algorithm>

namespace macros {

namespace {

int roundUp8(int value) {
    // Rounds up to a multiple of 8: 13 gives 16, and 16 stays 16.
    return (value + 7) / 8 * 8;
}

int entryCountOf(const KbMacro& macro) {
    const int events =
        macro.eventCount == 0 ? 3 : std::min<int>(macro.eventCount, KbMacro::kMaxEvents);
    int count = events;
    for (int k = 0; k < events; ++k) {
        const int units = pauseUnits(macro.pause[k]);
        // One entry holds up to 127 pause units; longer pauses add units / 127 entries, so 10000
        // ms (1111 units) adds 8 and 1143 ms (127 units) adds none.
        if (units >= 128)
            count += units / 127;
    }
    return count;
}

int bankSize(const std::array<LedBlock, KbMacro::kMaxLedBlocks>& bank, int count) {
    int size = 0;
    for (int i = 0; i < std::min(count, KbMacro::kMaxLedBlocks); ++i)
        size += ledImageSize(bank[i]);
    return size;
}

} // namespace

int ledImageSize(const LedBlock& block) {
    const int entries = std::min(block.entryCount(), LedBlock::kMaxEntries);
    // Four bytes per entry plus four, rounded up: two entries give 12, stored as 16.
    return roundUp8(4 * entries + 4);
}

std::vector<SlotLayout> layoutMacros(const std::vector<std::optional<KbMacro>>& slots,
                                     int directoryAddress) {
    std::vector<SlotLayout> layouts;
    // With directoryAddress 501 the first slot starts at 608.
    int address = roundUp8(directoryAddress + 100);
    for (const std::optional<KbMacro>& macro : slots) {
        SlotLayout layout;
        layout.address = address;
        if (macro) {
            layout.bound = true;
            layout.entryCount = entryCountOf(*macro);
            // Two bytes, plus two per entry, four per movement and two per other special event:
            // four entries and one movement give 14, rounded to 16.
            layout.eventAreaSize =
                roundUp8(2 + 2 * layout.entryCount + 4 * macro->movementCount +
                         2 * (macro->f7Count + macro->sensitivityCount + macro->faCount +
                              macro->ledCountA + macro->ledCountB));
            layout.ledAreaA = bankSize(macro->bankA, macro->ledCountA);
            layout.ledAreaB = bankSize(macro->bankB, macro->ledCountB);
            layout.length = layout.eventAreaSize + layout.ledAreaA + layout.ledAreaB;
        }
        // An unbound slot has length 0, so the next slot gets the same address.
        address += layout.length;
        layouts.push_back(layout);
    }
    return layouts;
}

std::array<uint8_t, 5> directoryEntry(const std::optional<KbMacro>& macro,
                                      const SlotLayout& layout) {
    const int mode = macro ? macro->mode : 0;
    const int n = layout.entryCount;
    const int address = layout.address;
    // Byte 1 holds bit 7 for playback mode 2 and the low seven bits of n. Byte 3 holds bit 7 for
    // mode 1, bit 6 for mode bit 2 and address bits 8-13. Byte 4 holds bit 7 of n, so n = 200
    // gives 0x48 and 0x80.
    return {
        8,
        static_cast<uint8_t>(((mode & 3) == 2 ? 0x80 : 0) | (n & 0x7F)),
        static_cast<uint8_t>(address & 0xFF),
        static_cast<uint8_t>(((mode & 3) == 1 ? 0x80 : 0) | ((mode & 4) ? 0x40 : 0) |
                             ((address >> 8) & 0x3F)),
        static_cast<uint8_t>(n & 0x80),
    };
}

MacroEncodeResult encodeMacros(const std::vector<std::optional<KbMacro>>& slots,
                               const MacroEncodeSettings& settings, const WriteBytes& write,
                               const std::function<void(int)>& onWarning) {
    MacroEncodeResult result;
    if (slots.empty())
        return result;
    const std::vector<SlotLayout> layouts = layoutMacros(slots, settings.directoryAddress);

    // The directory goes out in whole 8-byte chunks; the rest of the last chunk is zero.
    std::vector<uint8_t> directory((5 * slots.size() + 7) / 8 * 8, 0);
    for (size_t s = 0; s < slots.size(); ++s) {
        const auto entry = directoryEntry(slots[s], layouts[s]);
        std::copy(entry.begin(), entry.end(), directory.begin() + static_cast<long>(5 * s));
    }
    // Twelve slots fill 60 bytes, sent as eight writes of 8 bytes each.
    for (size_t offset = 0; offset < directory.size(); offset += 8)
        write(static_cast<uint16_t>(settings.directoryAddress + offset), directory.data() + offset,
              8);

    SlotEncoder encoder(settings, result, onWarning);
    for (size_t s = 0; s < slots.size(); ++s) {
        if (!slots[s])
            continue;
        std::vector<uint8_t> buffer;
        // When the encoder returns false no later slot is written; the directory for all slots is
        // already out by then.
        if (!encoder.encode(*slots[s], layouts[s], buffer))
            break;
        for (size_t offset = 0; offset < buffer.size(); offset += 8) {
            // The last piece of a slot may be shorter than 8 bytes.
            const size_t count = std::min<size_t>(8, buffer.size() - offset);
            write(static_cast<uint16_t>(layouts[s].address + offset), buffer.data() + offset,
                  count);
        }
    }
    return result;
}

} // namespace macros
