/*
 * Turns the current profile into the reports applyProfile sends through MouseCommands, and records
 * the outcome in the store. applyProfile copies the profile and then, under a lock on the device
 * path, sends the button map, the speed and DPI settings, and the lighting, in that order. Any
 * change in the link's failed-send count marks the whole apply as failed. The button map also
 * fills ButtonTable with marks and macro records for the action thread. The current profile
 * section is written either way; only a full send updates the sent section.
 */
#include "mouse/app/ProfileSender.h"

#include "platform/os/DeviceLock.h"

#include <algorithm>

namespace mouse {

ProfileSender::ProfileSender(ProfileStore& store, MouseCommands& commands,
                             const ProductInfo& product, ButtonTable& buttons,
                             const MacroSource* macros, input::PointerSettings* pointer)
    : m_store(store), m_commands(commands), m_product(product), m_buttons(buttons),
      m_macros(macros), m_pointer(pointer) {}

// The settings file is written once, after the sequence: a crash during the sends leaves it
// as it was.
SendResult ProfileSender::applyProfile() {
    const MouseProfile profile = m_store.profile();
    MouseLink& link = m_commands.link();
    // Failures are counted from this starting value, so failures from earlier sequences do not
    // spoil this one.
    const uint64_t failedBefore = link.failedSends();
    SendResult result;
    if (!link.hasCommandHandle()) {
        result = {false, "the mouse's settings interface is not open; nothing was sent"};
    } else {
        // Another of our processes sending to this mouse ends its sequence before ours begins.
        const platform::DeviceLock deviceLock(link.devicePath());
        sendButtonMap(profile);
        sendSpeedAndDpi(profile);
        sendLighting(profile);
        if (link.failedSends() != failedBefore)
            result = {false, "the mouse did not take the settings (was it unplugged?); "
                             "the profile was not applied"};
    }
    m_store.writeApplied(result.ok);
    if (m_changed)
        m_changed();
    return result;
}

// Also fills the per-button marks and macro records that the action thread uses on presses.
void ProfileSender::sendButtonMap(const MouseProfile& profile) {
    const MouseModel model = m_commands.link().model();
    if (model < 0)
        return;
    for (int i = 0; i < m_product.buttonCount; ++i) {
        const int32_t code = profile.buttonCodes[static_cast<size_t>(i)];
        const DeviceFunction function =
            model == 2 ? deviceFunctionModel2(code) : deviceFunctionModel01(code);
        m_buttons.setMarks(i, {function.dpiMark, function.reportRateMark, function.softwareDpi});
        if (function.loadsMacro)
            loadButtonMacro(i, code, model);
        if (function.send)
            m_commands.sendButtonFunction(m_product.deviceButton[static_cast<size_t>(i)],
                                          function.code);
    }
}

void ProfileSender::loadButtonMacro(int button, int32_t code, MouseModel model) {
    // The group sits above the low byte: code 517 is group 2, index 5, read from library group 1
    // because loadMacro takes a 0-based group.
    const int group = code / 256;
    const int index = code % 256;
    const macros::MouseMacro record =
        m_macros ? m_macros->loadMacro(group - 1, index) : macros::MouseMacro{};
    if (model == 2)
        m_buttons.setStoreEntry(group, index, record);
    else
        m_buttons.setSlot(button, record);
}

int ProfileSender::desktopPointerSpeed(int profileSpeed) {
    static constexpr int kSpeeds[12] = {0, 1, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20};
    // Example: profile speed 3 gives desktop speed 4; anything outside 0-11 gives 6.
    return profileSpeed >= 0 && profileSpeed <= 11 ? kSpeeds[profileSpeed] : 6;
}

// An index past the end of the model's table (a hand-edited file) takes the table's last code.
int ProfileSender::levelCode(const MouseProfile& profile, int level) const {
    const MouseModel model = m_commands.link().model();
    if (model == 2)
        return m_commands.model2LevelCode(level);
    const auto table = dpiStepTable(settingsModel(model));
    if (table.empty())
        return 0;
    const size_t index = std::min<size_t>(profile.dpiIndex[static_cast<size_t>(level)],
                                          table.size() - 1);
    return table[index];
}

void ProfileSender::sendSpeedAndDpi(const MouseProfile& profile) {
    m_commands.sendFireTime(profile.fireTime, m_commands.link().model());
    m_commands.sendCommand11();
    int current = 0;
    // The desktop speed is set only when the current one can be read; the value read into current
    // is not used.
    if (m_pointer && m_pointer->pointerSpeed(current)) {
        m_appliedPointerSpeed = desktopPointerSpeed(profile.pointerSpeed);
        m_pointer->setPointerSpeed(m_appliedPointerSpeed);
    }
    if (m_pointer && m_pointer->wheelLines(current))
        m_pointer->setWheelLines(profile.wheelSpeed);
    // All four levels are sent, each with the active level and the enabled mask: enabled {1,0,1,1}
    // gives mask 13.
    for (int k = 0; k < 4; ++k)
        m_commands.sendDpiLevel(k, levelCode(profile, k), profile.dpiLevel, profile.enabledMask());
}

void ProfileSender::sendLighting(const MouseProfile& profile) {
    m_commands.sendLightingMode(profile.lightingMode);
    // Model 2 also gets level codes filled from the profile's indexes and its own DPI level
    // command, after the lighting mode.
    if (m_commands.link().model() == 2) {
        m_commands.fillModel2LevelCodes(profile.dpiIndex);
        m_commands.sendDpiLevelModel2(profile.dpiLevel);
    }
}

} // namespace mouse
