/*
 * Builds each mouse command by filling a frame inside MouseLink::command. It keeps the held-key
 * list, the button flags, the model 2 level codes and the last lighting mode that later frames
 * repeat. Each 0x15 or 0x16 frame carries the whole held state, not just the change. Readers copy
 * that state under the link's lock.
 */
#include "mouse/device/MouseCommands.h"

#include <algorithm>
#include <chrono>

namespace mouse {

MouseCommands::MouseCommands(MouseLink& link) : m_link(link) {}

void MouseCommands::sendKeyEvent(uint8_t code, int kind) {
    m_link.command([&](std::span<uint8_t> frame) {
        // Codes 0xF0-0xF2 map to bits 0-2 and are active low: pressing 0xF1 turns 0xFF into 0xFD,
        // and releasing sets the bit again. Codes 0xF3-0xFF change no bit but still send the
        // flags.
        if (code >= 0xF0) {
            if (code <= 0xF2) {
                const uint8_t bit = static_cast<uint8_t>(1u << (code - 0xF0));
                if (kind == static_cast<int>(KeyEventKind::Press))
                    m_buttonFlags &= static_cast<uint8_t>(~bit);
                else if (kind == static_cast<int>(KeyEventKind::Release))
                    m_buttonFlags |= bit;
            }
            frame[1] = 0x16;
            frame[3] = m_buttonFlags;
            return;
        }
        if (kind == static_cast<int>(KeyEventKind::Press)) {
            // A press takes the first empty (zero) slot, so pressing a code already held takes a
            // second slot. With all six slots full the code is not added, yet the frame still goes
            // out.
            auto freeEntry = std::find(m_heldKeys.begin(), m_heldKeys.end(), 0);
            if (freeEntry != m_heldKeys.end())
                *freeEntry = code;
        } else if (kind == static_cast<int>(KeyEventKind::Release)) {
            auto held = std::find(m_heldKeys.begin(), m_heldKeys.end(), code);
            // Later entries shift left over the released key, and the last slot is cleared.
            if (held != m_heldKeys.end())
                std::copy(held + 1, m_heldKeys.end(), held);
            m_heldKeys.back() = 0;
        }
        frame[1] = 0x15;
        std::copy(m_heldKeys.begin(), m_heldKeys.end(), frame.begin() + 2);
    });
}

void MouseCommands::releaseAll() {
    // Buttons are let up before the key list is emptied, with a 10 ms pause before each frame. The
    // |= 0x07 sets only the three button bits.
    waitMs(10);
    m_link.command([&](std::span<uint8_t> frame) {
        m_buttonFlags |= 0x07;
        frame[1] = 0x16;
        frame[3] = m_buttonFlags;
    });
    waitMs(10);
    m_link.command([&](std::span<uint8_t> frame) {
        m_heldKeys.fill(0);
        frame[1] = 0x15;
        std::copy(m_heldKeys.begin(), m_heldKeys.end(), frame.begin() + 2);
    });
}

void MouseCommands::sendConsumerKey(uint16_t usage) {
    m_link.command([&](std::span<uint8_t> frame) {
        frame[1] = 0x17;
        frame[2] = static_cast<uint8_t>(usage >> 8);
        frame[3] = static_cast<uint8_t>(usage & 0xFF);
    });
}

void MouseCommands::sendButtonFunction(uint8_t deviceButton, uint8_t deviceFunctionCode) {
    m_link.command([&](std::span<uint8_t> frame) {
        frame[1] = 0x10;
        frame[2] = deviceButton;
        frame[3] = deviceFunctionCode;
    });
}

void MouseCommands::sendCommand11() {
    m_link.command([&](std::span<uint8_t> frame) {
        frame[1] = 0x11;
        frame[2] = 0x00;
        frame[3] = 0x00;
    });
}

void MouseCommands::sendFireTime(uint32_t fireTimeMs, MouseModel model) {
    m_link.command([&](std::span<uint8_t> frame) {
        frame[1] = 0x12;
        if (model == 2) {
            // Model 2 counts 8 ms units in one byte, so 100 ms gives 12; the cast keeps the count
            // mod 256. Other models count 16 ms units, high byte first: 5000 ms is 312, sent as
            // 0x01 then 0x38.
            frame[2] = static_cast<uint8_t>(fireTimeMs / 8);
            std::fill(frame.begin() + 3, frame.begin() + 8, 0);
        } else {
            const uint32_t units = fireTimeMs / 16;
            frame[2] = static_cast<uint8_t>(units / 256);
            frame[3] = static_cast<uint8_t>(units % 256);
            std::fill(frame.begin() + 4, frame.begin() + 8, 0);
        }
    });
}

void MouseCommands::sendDpiLevel(int k, int levelCode, int currentLevel, uint8_t enabledMask) {
    m_link.command([&](std::span<uint8_t> frame) {
        frame[1] = 0x09;
        // levelCode is split over two bytes. levelCode / 16 goes in the top two bits beside
        // currentLevel, and its low nibble goes in the top half of byte 3 beside 8 + k. For
        // example, levelCode 20, currentLevel 1 and k 2 give 65 and 74.
        frame[2] = static_cast<uint8_t>((levelCode / 16) * 64 + currentLevel);
        frame[3] = static_cast<uint8_t>((levelCode % 16) * 16 + 8 + k);
        frame[4] = enabledMask;
    });
}

void MouseCommands::sendDpiLevelModel2(int currentLevel) {
    m_link.command([&](std::span<uint8_t> frame) {
        // Only the low two bits of currentLevel pick the code. Code 2 with lighting mode 1 gives
        // (2 + 8) * 16 + 1 = 161 in byte 3.
        const int code = m_model2LevelCodes[static_cast<size_t>(currentLevel & 3)];
        frame[1] = 0x09;
        frame[2] = static_cast<uint8_t>(currentLevel);
        frame[3] = static_cast<uint8_t>((code + 8) * 16 + m_lightingModeSent.load());
    });
}

void MouseCommands::sendLightingMode(int mode) {
    m_link.locked([&] {
        // Recorded before ledModeCode is checked, so a mode that sends no frame is still what
        // lightingModeSent and the next model 2 DPI frame carry.
        m_lightingModeSent = mode;
        const auto code = ledModeCode(mode);
        if (!code)
            return;
        m_link.command([&](std::span<uint8_t> frame) {
            frame[1] = 0x13;
            frame[2] = 0x7F;
            frame[3] = static_cast<uint8_t>(0x10 + *code);
        });
    });
}

void MouseCommands::fillModel2LevelCodes(const std::array<uint8_t, 4>& dpiIndexes) {
    m_link.locked([&] {
        for (size_t level = 0; level < 4; ++level) {
            if (dpiIndexes[level] <= 3)
                m_model2LevelCodes[level] = dpiIndexes[level] + 1;
            else if (dpiIndexes[level] == 4)
                m_model2LevelCodes[level] = 0;
        }
    });
}

int MouseCommands::model2LevelCode(int level) const {
    int code = 0;
    // Reads the level code under the link's lock, the same lock fillModel2LevelCodes writes under,
    // so a reader never sees a half-filled table.
    m_link.locked([&] { code = m_model2LevelCodes[static_cast<size_t>(level & 3)]; });
    return code;
}

void MouseCommands::sendExit() {
    m_link.command([&](std::span<uint8_t> frame) {
        frame[1] = 0x20;
        frame[2] = 0x00;
        frame[3] = 0x00;
    });
}

std::array<uint8_t, 6> MouseCommands::heldKeys() const {
    std::array<uint8_t, 6> keys{};
    m_link.locked([&] { keys = m_heldKeys; });
    return keys;
}

uint8_t MouseCommands::buttonFlags() const {
    uint8_t flags = 0;
    m_link.locked([&] { flags = m_buttonFlags; });
    return flags;
}

void MouseCommands::waitMs(int milliseconds) {
    // Sleeps on the link's clock rather than calling the thread sleep directly.
    m_link.clock().sleepFor(std::chrono::milliseconds(milliseconds));
}

} // namespace mouse
