/*
 * Lists every HID device whose vendor and product ids are accepted as this mouse, one line each
 * with path, ids, model, name and the report sizes of each collection, and exits with 1 only when
 * none is found.
 */
#include "mouse/cli/MouseCliContext.h"
#include "mouse/device/MouseModels.h"
#include "platform/hid/AccessAdvice.h"

#include <cstdio>

namespace mousecli {

int runDevices(CliContext& context, const std::vector<std::string>& args) {
    if (!args.empty()) {
        *context.err << "caliperctl: devices takes no arguments\n";
        return 2;
    }
    int found = 0;
    int denied = 0;
    for (const hid::DeviceInfo& info : context.backend->enumerate()) {
        if (!mouse::isAcceptedMouse(info.vendorId, info.productId))
            continue;
        ++found;
        const auto model = mouse::modelForIds(info.vendorId, info.productId);
        char ids[32];
        // Ids print as four lowercase hex digits, so vendor 0xa1 and product 0x2 give "00a1:0002".
        std::snprintf(ids, sizeof ids, "%04x:%04x", info.vendorId, info.productId);
        *context.out << info.path << " " << ids << " model "
                     << (model ? std::to_string(*model) : std::string("unknown")) << " \""
                     << info.productName << "\"";
        for (const hid::Capabilities& caps : info.collections) {
            char line[96];
            std::snprintf(line, sizeof line, " [%04x:%04x in %u feature %u]", caps.usagePage,
                          caps.usage, caps.inputReportByteLength, caps.featureReportByteLength);
            *context.out << line;
        }
        if (!info.accessible) {
            *context.out << " (no permission)";
            ++denied;
        }
        *context.out << "\n";
    }
    // The access advice is printed once, after the loop, however many devices lacked permission;
    // such devices still count as found.
    if (denied > 0)
        *context.err << "caliperctl: " << hid::accessAdvice(mouse::kUdevRuleFile) << "\n";
    if (found == 0) {
        *context.err << "caliperctl: no mouse found\n";
        return 1;
    }
    return 0;
}

} // namespace mousecli
