/*
 * Records every write that encodeMacros makes, in call order, and keeps a map from address to last
 * byte written so tests can read back the final image. The read method fills addresses that were
 * never written with 0xEE, so an expected 0 shows the encoder really wrote that byte.
 */
#pragma once

#include "common/macros/KbMacroEncoder.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// Records what encodeMacros writes: each call in order, and the resulting memory image.
struct EncoderCapture {
    struct Write {
        uint16_t address;
        std::vector<uint8_t> bytes;
    };
    std::vector<Write> writes;
    std::map<int, uint8_t> memory;

    macros::WriteBytes writer() {
        return [this](uint16_t address, const uint8_t* bytes, size_t count) {
            writes.push_back({address, std::vector<uint8_t>(bytes, bytes + count)});
            for (size_t i = 0; i < count; ++i)
                memory[address + static_cast<int>(i)] = bytes[i];
        };
    }
    std::vector<uint8_t> read(int address, int count) const {
        std::vector<uint8_t> bytes;
        for (int i = 0; i < count; ++i) {
            const auto it = memory.find(address + i);
            bytes.push_back(it == memory.end() ? 0xEE : it->second);
        }
        return bytes;
    }
};
