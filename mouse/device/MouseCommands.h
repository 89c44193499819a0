#pragma once

#include "mouse/device/MouseLink.h"

#include <array>
#include <atomic>
#include <cstdint>

namespace mouse {

// Kinds of a key event sent through the mouse; other values change nothing but still send.
enum class KeyEventKind : int { Press = 1, Release = 2 };

// The mouse's command set on top of the shared frame. Besides the settings commands it keeps
// what the mouse holds down on the program's behalf: a list of six held keys (command 0x15)
// and the active-low flags of the left, right and middle button (command 0x16). Both change
// only together with their command, under the link's lock.
class MouseCommands {
public:
    static constexpr uint8_t kAllButtonsUp = 0xFF;

    explicit MouseCommands(MouseLink& link);

    // A key or mouse button going down (kind 1) or up (kind 2) through the mouse. Codes below
    // 0xF0 are keys (the held-key list), 0xF0-0xF2 the left, right and middle button.
    void sendKeyEvent(uint8_t code, int kind);
    // Lets go of every button and key the mouse holds for the program.
    void releaseAll();
    // A consumer-page usage (multimedia keys), high byte first; only the press is sent.
    void sendConsumerKey(uint16_t usage);

    void sendButtonFunction(uint8_t deviceButton, uint8_t deviceFunctionCode);
    void sendCommand11();
    void sendFireTime(uint32_t fireTimeMs, MouseModel model);
    // Level k's DPI code, the current level and the mask of enabled levels (general form).
    void sendDpiLevel(int k, int levelCode, int currentLevel, uint8_t enabledMask);
    // The model 2 form: the current level with its code and the lighting mode last sent.
    void sendDpiLevelModel2(int currentLevel);
    // Lighting mode 0-3; remembered as the mode last sent. A mode outside 0-3 sends nothing.
    void sendLightingMode(int mode);
    // The lighting mode the last lighting command carried (0 before any), which is what the
    // mouse's light shows; the window's preview follows it, not the unsent choice.
    int lightingModeSent() const { return m_lightingModeSent.load(); }
    // The model 2 level codes from the profile's DPI indexes: index + 1 for 0-3, 0 for 4,
    // other values keep the code.
    void fillModel2LevelCodes(const std::array<uint8_t, 4>& dpiIndexes);
    int model2LevelCode(int level) const;
    void sendExit();

    std::array<uint8_t, 6> heldKeys() const;
    uint8_t buttonFlags() const;
    MouseLink& link() { return m_link; }

private:
    void waitMs(int milliseconds);

    MouseLink& m_link;
    std::array<uint8_t, 6> m_heldKeys{};
    uint8_t m_buttonFlags = kAllButtonsUp;
    std::array<int, 4> m_model2LevelCodes{};
    std::atomic<int> m_lightingModeSent{0};
};

} // namespace mouse
