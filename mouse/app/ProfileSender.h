#pragma once

#include "mouse/app/ButtonTable.h"
#include "mouse/app/MacroSource.h"
#include "mouse/app/ProductInfo.h"
#include "mouse/app/ProfileStore.h"
#include "mouse/device/MouseCommands.h"
#include "platform/input/PointerSettings.h"

#include <functional>
#include <string>

namespace mouse {

// How one "apply profile" went. A profile counts as sent only when every report of the
// sequence reached the mouse.
struct SendResult {
    bool ok = true;
    std::string error; // for the user when not ok
};

// Sends the whole current profile to the mouse ("apply profile"): the button map, the speed
// and DPI settings and the lighting mode, and saves it to its own section. The pointer speed
// and wheel lines go to the desktop. Only when every report of the sequence went through is
// the profile recorded as the settings last sent: a mouse pulled out half-way holds a mix
// the record must not claim.
class ProfileSender {
public:
    ProfileSender(ProfileStore& store, MouseCommands& commands, const ProductInfo& product,
                  ButtonTable& buttons, const MacroSource* macros,
                  input::PointerSettings* pointer);

    SendResult applyProfile();
    void sendButtonMap(const MouseProfile& profile);
    void sendSpeedAndDpi(const MouseProfile& profile);
    void sendLighting(const MouseProfile& profile);

    // The desktop pointer speed (1-20 scale) for a profile pointer speed 0-11.
    static int desktopPointerSpeed(int profileSpeed);
    // The device DPI code of a level in the general form of the DPI command.
    int levelCode(const MouseProfile& profile, int level) const;
    int appliedPointerSpeed() const { return m_appliedPointerSpeed; }
    // Called after the profile was sent (the window repaints).
    void setChangedCallback(std::function<void()> callback) { m_changed = std::move(callback); }

private:
    void loadButtonMacro(int button, int32_t code, MouseModel model);

    ProfileStore& m_store;
    MouseCommands& m_commands;
    const ProductInfo& m_product;
    ButtonTable& m_buttons;
    const MacroSource* m_macros;
    input::PointerSettings* m_pointer;
    std::function<void()> m_changed;
    int m_appliedPointerSpeed = -1;
};

} // namespace mouse
