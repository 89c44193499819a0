/*
 * Turns the text of --simulate into a key/value map, then maps those keys onto the simulated
 * keyboard's options and fault switches. Each function reports the first bad item as a message and
 * returns false.
 */
#include "sim/SimOptions.h"

#include <cstdlib>
#include <sstream>

namespace sim {
namespace {

// Base 0 accepts decimal, 0x hex and leading-0 octal, and the whole text must be consumed, so
// "0x2350" and 9040 both give the same number.
bool parseLong(const std::string& text, long& value) {
    if (text.empty())
        return false;
    char* end = nullptr;
    value = std::strtol(text.c_str(), &end, 0);
    return end && *end == '\0';
}

} // namespace

bool parseOptionList(const std::string& text, std::map<std::string, std::string>& options,
                     std::string& error) {
    std::stringstream stream(text);
    std::string item;
    // Empty items from ",," or a trailing comma are skipped. A later duplicate key overwrites an
    // earlier one, so "top=100,top=200" keeps "200". Only the first '=' splits, so "identity=a=b"
    // has the value "a=b".
    while (std::getline(stream, item, ',')) {
        if (item.empty())
            continue;
        const auto equals = item.find('=');
        const std::string key = item.substr(0, equals);
        if (key.empty()) {
            error = "--simulate: empty option name in '" + item + "'";
            return false;
        }
        options[key] = equals == std::string::npos ? "" : item.substr(equals + 1);
    }
    return true;
}

bool keyboardOptions(const std::map<std::string, std::string>& options,
                     const std::string& defaultIdentity, SimKeyboard::Options& keyboard,
                     Faults& faults, std::string& error) {
    // Set before the loop, so an identity key overrides it whatever its place in the map.
    keyboard.identity = defaultIdentity;
    for (const auto& [key, value] : options) {
        long number = 0;
        if (key == "product") {
            if (!parseLong(value, number) || (number != 0x2350 && number != 0x2130)) {
                error = "--simulate: product must be 0x2350 or 0x2130";
                return false;
            }
            keyboard.productId = static_cast<uint16_t>(number);
        } else if (key == "top") {
            // The upper bound comes from SimKeyboard::kMemorySize, and 63 is the smallest accepted
            // top.
            if (!parseLong(value, number) || number < 63 || number >= SimKeyboard::kMemorySize) {
                error = "--simulate: top must be a number from 63 to 16383";
                return false;
            }
            keyboard.memoryTop = static_cast<int>(number);
        } else if (key == "base") {
            if (!parseLong(value, number) || number < 0 || number >= SimKeyboard::kMemorySize) {
                error = "--simulate: base must be an address below 16384";
                return false;
            }
            keyboard.settingsBase = static_cast<int>(number);
        } else if (key == "layout") {
            if (value != "one-node" && value != "two-nodes") {
                error = "--simulate: layout must be one-node or two-nodes";
                return false;
            }
            keyboard.layout = value == "one-node" ? SimKeyboard::NodeLayout::OneNode
                                                  : SimKeyboard::NodeLayout::TwoNodes;
        } else if (key == "identity") {
            // A bare "identity" sets an empty identity.
            keyboard.identity = value;
        } else if (key == "silent") {
            // Flag keys here ignore their value, so "silent=0" still switches silence on.
            faults.silent = true;
        } else if (key == "garbage") {
            faults.garbage = true;
        } else if (key == "deny") {
            faults.denyOpen = true;
        } else if (key == "unplug-after") {
            // Zero is allowed, which makes the bridge remove the device after its first report.
            if (!parseLong(value, number) || number < 0) {
                error = "--simulate: unplug-after must be a number of reports";
                return false;
            }
            faults.unplugAfterReports = number;
        } else {
            error = "--simulate: unknown option '" + key + "'";
            return false;
        }
    }
    return true;
}

} // namespace sim
