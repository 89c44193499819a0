/*
 * Builds the advice for a user denied a device node: the rule's full path under the udev rules
 * folder, and the reload command.
 */
#include "platform/hid/AccessAdvice.h"

namespace hid {

std::string accessAdvice(std::string_view ruleFile) {
    return std::string("The udev rule ") + kUdevRulesFolder + "/" + std::string(ruleFile) +
           " gives the logged-in user access to the device. Install it (it comes with the "
           "package), then run: " + kUdevReloadCommand + " (or plug the device in again).";
}

} // namespace hid
