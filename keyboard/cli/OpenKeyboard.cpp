/*
 * Opens the keyboard for a command with the identity check on only for this open. On failure it
 * prints one reason, tested in order: matching nodes refused for lack of permission (with access
 * advice), a lost device, a failed identity probe, or no keyboard at all.
 */
#include "keyboard/cli/CliContext.h"
#include "keyboard/device/KbHidLink.h"
#include "platform/hid/AccessAdvice.h"

namespace cli {

bool openKeyboard(CliContext& context, kb::KbHidLink& link) {
    link.setIdentityString(kb::identityFromConfig(context.programDir / "config" / "config.ini"));
    link.setIdentityCheck(true);
    const bool opened = link.open();
    // Turning the check off at once means a later reopen through open() runs without the probe.
    link.setIdentityCheck(false);
    if (opened)
        return true;
    std::ostream& err = *context.err;
    if (!link.deniedPaths().empty()) {
        err << "tesselctl: a keyboard is there but cannot be opened for lack of permission:";
        for (const auto& path : link.deniedPaths())
            err << " " << path;
        err << "\n" << hid::accessAdvice(kb::kUdevRuleFile) << "\n";
    } else if (link.deviceLost()) {
        err << "tesselctl: the keyboard went away\n";
    } else if (link.identityProbed()) {
        err << "tesselctl: the keyboard did not pass the identity check\n";
    } else {
        err << "tesselctl: no keyboard found\n";
    }
    return false;
}

} // namespace cli
