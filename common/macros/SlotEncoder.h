#pragma once

#include "common/macros/KbMacroEncoder.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace macros {

// The padded size of a lighting block's image: 4 bytes per entry (at most 16) plus 4, rounded
// up to a multiple of 8.
int ledImageSize(const LedBlock& block);

// Builds the bytes of one slot's encoded macro: repeat word, event entries with their extra
// pause entries, and the LED areas. The buffer has exactly the slot's length; nothing is
// written outside it, whatever counts and block indices the record holds.
class SlotEncoder {
  public:
    SlotEncoder(const MacroEncodeSettings& settings, MacroEncodeResult& result,
                const std::function<void(int)>& onWarning)
        : m_settings(settings), m_result(result), m_onWarning(onWarning) {}

    // False when a stopping warning ended the whole write (the buffer is then not to be sent).
    bool encode(const KbMacro& macro, const SlotLayout& layout, std::vector<uint8_t>& buffer);

  private:
    struct LedCursor {
        int position = 0; // in the buffer
        int address = 0;  // in the keyboard
    };

    void warn(int tipText);
    void put(uint8_t value);
    void putWord(uint16_t value);
    // Reduces u as the keyboard expects and gives the extra pause entries (true = 7F 00).
    static std::vector<bool> extraPauses(int& units, bool lastEvent);
    bool encodeEvent(const KbMacro& macro, int k, int units);
    bool encodeLed(const KbMacro& macro, int k, int units, bool bankB);
    void writeImage(const LedBlock& block, int position, bool contentsToo);

    const MacroEncodeSettings& m_settings;
    MacroEncodeResult& m_result;
    const std::function<void(int)>& m_onWarning;
    std::vector<uint8_t>* m_buffer = nullptr;
    int m_position = 0;
    LedCursor m_ledA;
    LedCursor m_ledB;
};

} // namespace macros
