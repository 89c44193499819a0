#include "keyboard/cli/CliContext.h"
#include "keyboard/device/KbHidLink.h"

#include <cstdio>

namespace cli {
namespace {

std::string hex4(unsigned value) {
    char text[8];
    std::snprintf(text, sizeof(text), "%04x", value & 0xFFFF);
    return text;
}

} // namespace

// Lists every node of an accepted keyboard with its collections, then opens the keyboard as
// the program would and says which node was taken and its memory top.
int runDevices(CliContext& context, const std::vector<std::string>& args) {
    std::ostream& out = *context.out;
    if (!args.empty()) {
        *context.err << "tesselctl: devices takes no arguments\n";
        return 2;
    }
    int found = 0;
    for (const auto& node : context.backend->enumerate()) {
        if (node.vendorId != kb::kVendorId ||
            (node.productId != kb::kFirstPairProduct && node.productId != kb::kSecondPairProduct))
            continue;
        ++found;
        out << node.path << "  " << hex4(node.vendorId) << ":" << hex4(node.productId) << "  "
            << (node.productId == kb::kFirstPairProduct ? "first pair" : "second pair");
        if (!node.accessible)
            out << "  (no permission)";
        out << "\n";
        for (const auto& collection : node.collections)
            out << "    collection " << hex4(collection.usagePage) << ":" << hex4(collection.usage)
                << "  input " << collection.inputReportByteLength << "  feature "
                << collection.featureReportByteLength << "\n";
    }
    if (found == 0) {
        *context.err << "tesselctl: no keyboard found\n";
        return 1;
    }
    if (context.keyboardHeldByProgram) {
        // Opening it means the identity probe, a sequence of memory reads: not beside the
        // program's own sequences. --standalone --take-over opens it.
        out << "keyboard: in use by the running tessel (not opened)\n";
        return 0;
    }
    kb::KbHidLink link(*context.backend);
    if (!openKeyboard(context, link))
        return 1;
    out << "keyboard: " << link.devicePath() << "  feature report " << link.featureReportLength()
        << " bytes  memory top ";
    if (link.identityProbed())
        out << link.memoryTop() << "\n";
    else
        out << "not probed (second pair)\n";
    link.sendRelease();
    return 0;
}

} // namespace cli
