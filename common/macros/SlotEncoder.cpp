/*
 * Encodes a keyboard macro into one slot's byte buffer. encode sizes and zeroes the buffer and
 * writes the repeat word. It then emits each event as a units byte and a kind byte with optional
 * trailing data, followed by filler entries for long pauses. Lighting events also copy block
 * images into two LED areas after the event area, tracked by cursors that hold both a buffer
 * position and a device address. Warnings are recorded in the result and passed to the callback if
 * one is set.
 */
#include "common/macros/SlotEncoder.h"

#include <algorithm>

namespace macros {

namespace {
constexpr int kLedAddressLimit = 0x4000;
constexpr int kMemoryTopReserve = 72;
} // namespace

void SlotEncoder::warn(int tipText) {
    m_result.warnings.push_back(tipText);
    // Only codes 19, 21 and 22 stop the write. Other codes are recorded, and encoding goes on.
    if (tipText == 19 || tipText == 21 || tipText == 22)
        m_result.stoppedBy = tipText;
    if (m_onWarning)
        m_onWarning(tipText);
}

void SlotEncoder::put(uint8_t value) {
    // Writes outside the buffer are dropped but still advance the position, so a layout overrun
    // never touches memory past the buffer.
    if (m_position >= 0 && m_position < static_cast<int>(m_buffer->size()))
        (*m_buffer)[m_position] = value;
    ++m_position;
}

void SlotEncoder::putWord(uint16_t value) {
    put(static_cast<uint8_t>(value & 0xFF));
    put(static_cast<uint8_t>(value >> 8));
}

// Splits a long pause into 127-unit filler entries. 300 units gives count 2 with both fillers
// needed, leaving 46 for the event itself. 254 units gives one needed filler and one zero filler,
// leaving 127. Below 128 nothing is added, and 0 becomes 1.
std::vector<bool> SlotEncoder::extraPauses(int& units, bool lastEvent) {
    std::vector<bool> extras;
    if (lastEvent) {
        // The last event ends the macro at once; the entries its pause was counted for stay
        // zero in the buffer.
        units = 1;
        return extras;
    }
    if (units >= 128) {
        const int count = units / 127;
        for (int i = 0; i < count; ++i) {
            const bool needed = units > 127;
            if (needed)
                units -= 127;
            extras.push_back(needed);
        }
    }
    units = std::max(units, 1);
    return extras;
}

void SlotEncoder::writeImage(const LedBlock& block, int position, bool contentsToo) {
    const int entries = std::min(block.entryCount(), LedBlock::kMaxEntries);
    const int saved = m_position;
    // Writes at the LED cursor, then restores the event position so event entries continue where
    // they left off.
    m_position = position;
    // The image is the entry count minus one, then 4*entries+3 bytes from block.bytes[1] on. When
    // contentsToo is false those bytes are written as zero, so the space is still reserved.
    put(static_cast<uint8_t>(entries - 1));
    for (int i = 1; i <= 4 * entries + 3; ++i)
        put(contentsToo ? block.bytes[i] : 0);
    m_position = saved;
}

bool SlotEncoder::encodeLed(const KbMacro& macro, int k, int units, bool bankB) {
    const uint8_t eventType = macro.type[k];
    const int count = bankB ? macro.ledCountB : macro.ledCountA;
    const uint16_t index = macro.x[k];
    if (!bankB && (m_settings.lightingMode == 1 || m_settings.lightingMode == 2)) {
        // These lighting modes play no lighting programs from macros; the block keeps its space.
        put(0);
        put(0);
        return true;
    }
    if (count == 0 || index >= KbMacro::kMaxLedBlocks) {
        warn(bankB ? 20 : 17);
        return true;
    }
    LedCursor& cursor = bankB ? m_ledB : m_ledA;
    int high = 0;
    if (bankB) {
        // Bank B puts the low two bits of the type into the top two bits of the address high byte.
        // Bank A maps types 13..15 to 0..2 there. Any other bank A type warns 18 and is encoded
        // with 0.
        high = (eventType << 6) & 0xFF;
    } else if (eventType >= 13 && eventType <= 15) {
        high = (eventType - 13) << 6;
    } else {
        warn(18);
    }
    put(static_cast<uint8_t>(units));
    put(macro.kind[k]);
    put(static_cast<uint8_t>(cursor.address & 0xFF));
    // The LED address is split into a low byte, then its bits 8..13 under the two type bits.
    put(static_cast<uint8_t>(high + ((cursor.address >> 8) & 0x3F)));
    const LedBlock& block = bankB ? macro.bankB[index] : macro.bankA[index];
    writeImage(block, cursor.position, bankB || m_settings.lightingMode == 0);
    // Both cursors advance by the padded image size, not by the bytes just written, so each image
    // starts on a multiple of 8 from its area's start.
    const int size = ledImageSize(block);
    cursor.position += size;
    cursor.address += size;
    // Bank A stops when its last used address passes 0x4000. Bank B stops when its next free
    // address does.
    if (!bankB && cursor.address - 1 > kLedAddressLimit) {
        warn(19);
        return false;
    }
    if (bankB && cursor.address > kLedAddressLimit) {
        warn(21);
        return false;
    }
    return true;
}

bool SlotEncoder::encodeEvent(const KbMacro& macro, int k, int units) {
    const uint8_t eventKind = macro.kind[k];
    const uint8_t eventType = macro.type[k];
    const uint16_t x = macro.x[k];
    const uint16_t y = macro.y[k];
    switch (eventKind) {
    case kind::Delay:
        put(static_cast<uint8_t>(units));
        put(0);
        return true;
    case kind::Pointer:
        put(static_cast<uint8_t>(units));
        put(kind::Pointer);
        if (eventType >= 3 && eventType <= 6) {
            const bool xPlus = eventType >= 5;
            const bool yPlus = eventType == 4 || eventType == 6;
            // Types 3..6 choose the signs: 5 and 6 keep x positive, and 4 and 6 keep y positive.
            // Negative values are stored as 16-bit two's-complement words.
            putWord(static_cast<uint16_t>(xPlus ? x : -x));
            putWord(static_cast<uint16_t>(yPlus ? y : -y));
        }
        return true;
    case kind::KindF7:
        put(static_cast<uint8_t>(units));
        put(kind::KindF7);
        if (eventType == 7 || eventType == 8) {
            // Type 8 stores 256 - x, the byte negation of x.
            put(static_cast<uint8_t>(eventType == 7 ? x : 256 - x));
            put(0);
        } else {
            warn(15);
        }
        return true;
    case kind::Sensitivity:
        put(0);
        put(0);
        return true;
    case kind::KindFA:
        if (eventType == 11 || eventType == 12) {
            // Type 12 marks the entry by setting bit 7 of the units byte.
            put(static_cast<uint8_t>(eventType == 12 ? units + 0x80 : units));
        } else {
            warn(16);
            put(0);
        }
        put(kind::KindFA);
        putWord(x);
        return true;
    case kind::LedA:
        return encodeLed(macro, k, units, false);
    case kind::LedB:
        return encodeLed(macro, k, units, true);
    default:
        if (eventType == type::Down) {
            // Key down sets bit 7 of the units byte and key up leaves it clear. Any other type
            // writes nothing for this event.
            put(static_cast<uint8_t>(units + 0x80));
            put(eventKind);
        } else if (eventType == type::Up) {
            put(static_cast<uint8_t>(units));
            put(eventKind);
        }
        return true;
    }
}

bool SlotEncoder::encode(const KbMacro& macro, const SlotLayout& layout,
                         std::vector<uint8_t>& buffer) {
    buffer.assign(static_cast<size_t>(layout.length), 0);
    m_buffer = &buffer;
    m_position = 0;
    const int playback = macro.playbackMode();
    // Playback modes 1 and 2 always write a repeat count of 1.
    putWord(playback == 1 || playback == 2 ? 1 : macro.repeatCount);
    // Area A follows the event area, and area B follows area A. Each cursor starts at the same
    // offset in the buffer and in the device.
    m_ledA = {layout.eventAreaSize, layout.address + layout.eventAreaSize};
    m_ledB = {layout.eventAreaSize + layout.ledAreaA,
              layout.address + layout.eventAreaSize + layout.ledAreaA};
    const int events = std::min<int>(macro.eventCount, KbMacro::kMaxEvents);
    for (int k = 0; k < events; ++k) {
        int units = pauseUnits(macro.pause[k]);
        const std::vector<bool> extras = extraPauses(units, k == events - 1);
        if (!encodeEvent(macro, k, units))
            return false;
        for (const bool needed : extras) {
            // Filler entries follow the event whose pause they extend.
            put(needed ? 0x7F : 0);
            put(0);
        }
    }
    // The slot end is rounded up to 8 bytes and must stay below memoryTop minus a 72-byte reserve.
    // This check runs after all events are written, so a stopped write still leaves a filled
    // buffer.
    if (layout.address + 8 * ((layout.length + 7) / 8) >=
        m_settings.memoryTop - kMemoryTopReserve) {
        warn(22);
        return false;
    }
    return true;
}

} // namespace macros
