#include "keyboard/cli/CliContext.h"
#include "keyboard/device/KbHidLink.h"
#include "platform/os/DeviceLock.h"

#include <cstdio>

namespace cli {

int runRead(CliContext& context, const std::vector<std::string>& args) {
    long address = 0, count = 0;
    if (args.size() != 2 || !parseNumber(args[0], address) || !parseNumber(args[1], count) ||
        address < 0 || address >= 16384 || count < 1 || address + count > 16384) {
        *context.err << "tesselctl: read ADDRESS COUNT (address and count within 0..16383)\n";
        return 2;
    }
    kb::KbHidLink link(*context.backend);
    if (!openKeyboard(context, link))
        return 1;
    // The keyboard reads at most eight bytes per sequence; the whole read is one sequence for
    // every other process, so that none moves the keyboard's address between its frames.
    const platform::DeviceLock deviceLock(link.devicePath());
    std::string line;
    for (long at = address; at < address + count; at += 8) {
        const int chunk = static_cast<int>(std::min<long>(8, address + count - at));
        for (uint8_t byte : link.readBytes(static_cast<int>(at), chunk)) {
            char text[4];
            std::snprintf(text, sizeof(text), "%02x", byte);
            line += line.empty() ? "" : " ";
            line += text;
        }
    }
    if (!link.isOpen()) {
        *context.err << "tesselctl: the keyboard went away during the read\n";
        return 1;
    }
    *context.out << line << "\n";
    link.sendRelease();
    return 0;
}

} // namespace cli
