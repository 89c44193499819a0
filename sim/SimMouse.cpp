/*
 * Emulates the mouse side of a vendor HID link. parseOptions turns --simulate keys into Options
 * and Faults. reportDescriptor builds one or two collections from those options. setFeature
 * records each report-7 command into the button, level and key state, and getFeature answers the
 * level query. pressButton and releaseButton read that state, build input report 6 and pass it to
 * emitInput. Every handler and getter holds m_mutex, but input reports are emitted only after the
 * lock is released.
 */
#include "sim/SimMouse.h"

#include <algorithm>
#include <cstdlib>

namespace sim {
namespace {

// One vendor collection (usage page, usage 1) with one report of 'count' bytes of the given
// main item: 0x81 input, 0xB1 feature.
std::vector<uint8_t> collection(uint8_t pageLow, uint8_t reportId, uint8_t mainItem,
                                uint8_t count) {
    // Each data item is 8 bits wide with range 0..255, so a report with count items is count bytes
    // plus the leading report id byte.
    return {0x06, pageLow, 0xFF, // usage page 0xFF00 + pageLow
            0x09, 0x01,          // usage 1
            0xA1, 0x01,          // collection (application)
            0x85, reportId,      // report id
            0x09, 0x01,          // usage 1
            0x15, 0x00,          // logical minimum 0
            0x26, 0xFF, 0x00,    // logical maximum 255
            0x75, 0x08,          // report size 8 bits
            0x95, count,         // report count
            mainItem, 0x02,      // input or feature (data, variable, absolute)
            0xC0};               // end collection
}

// Base 0 lets strtol take decimal, 0x-prefixed hex and 0-prefixed octal. The whole text must be
// consumed, so "12x" fails, and empty text fails before strtol runs.
bool parseLong(const std::string& text, long& value) {
    if (text.empty())
        return false;
    char* end = nullptr;
    value = std::strtol(text.c_str(), &end, 0);
    return end && *end == '\0';
}

// These are function codes held in m_functions. Models 0 and 1 report presses for kCycle, kRate,
// kUp and kDown; model 2 reports presses only for kReportModel2.
constexpr uint8_t kCycle = 6, kRate = 10, kUp = 11, kDown = 12, kReportModel2 = 31;

} // namespace

// Buttons 0 and 6..16 keep function 0. For models 0 and 1, reportsPress counts function 0 as
// reported, so by default a press of buttons 6..15 sends an input report.
SimMouse::SimMouse(Options options) : m_options(options) {
    // Out of the box the first five buttons are left, right, middle, back and forward.
    for (int button = 1; button <= 5; ++button)
        m_functions[static_cast<size_t>(button)] = static_cast<uint8_t>(button);
}

// A key is accepted only with a value in its range; anything else falls to the error branch. Flags
// must have no value, so "silent=1" fails, and vendor or product 0 is refused because 0 means "use
// the model's pair". Keys are visited in map order, and the first bad one stops parsing with
// earlier fields already written.
bool SimMouse::parseOptions(const std::map<std::string, std::string>& keys, Options& options,
                            Faults& faults, std::string& error) {
    for (const auto& [key, value] : keys) {
        long number = 0;
        // Computed for every key, including layout and the flags, which ignore it.
        const bool numeric = parseLong(value, number);
        if (key == "model" && numeric && number >= 0 && number <= 2) {
            options.model = static_cast<int>(number);
        } else if (key == "level" && numeric && number >= 0 && number <= 255) {
            options.level = static_cast<uint8_t>(number);
        } else if (key == "vendor" && numeric && number > 0 && number <= 0xFFFF) {
            options.vendorId = static_cast<uint16_t>(number);
        } else if (key == "product" && numeric && number > 0 && number <= 0xFFFF) {
            options.productId = static_cast<uint16_t>(number);
        } else if (key == "layout" && (value == "one-node" || value == "two-nodes")) {
            options.layout = value == "one-node" ? NodeLayout::OneNode : NodeLayout::TwoNodes;
        } else if (key == "feature-length" && numeric && number >= 8 && number <= 64) {
            options.featureReportLength = static_cast<int>(number);
        } else if (key == "silent" && value.empty()) {
            faults.silent = true;
        } else if (key == "garbage" && value.empty()) {
            faults.garbage = true;
        } else if (key == "deny" && value.empty()) {
            faults.denyOpen = true;
        } else if (key == "unplug-after" && numeric && number >= 0) {
            faults.unplugAfterReports = number;
        } else {
            error = "--simulate: unknown option or bad value '" + key +
                    (value.empty() ? "" : "=" + value) +
                    "' (model=0|1|2, level=N, vendor=N, product=N, layout=one-node|two-nodes, "
                    "feature-length=8..64, silent, garbage, unplug-after=N, deny)";
            return false;
        }
    }
    return true;
}

uint16_t SimMouse::vendorId() const {
    // Zero means no override. Without one, model 1 has its own vendor id while models 0 and 2
    // share the other.
    if (m_options.vendorId)
        return m_options.vendorId;
    return m_options.model == 1 ? 0x30FA : 0x18F8;
}

uint16_t SimMouse::productId() const {
    if (m_options.productId)
        return m_options.productId;
    static constexpr uint16_t kProducts[] = {0x1286, 0x1701, 0x0F99};
    // The clamp keeps the index inside the three-entry table even when Options was filled directly
    // with a model outside 0..2.
    return kProducts[std::clamp(m_options.model, 0, 2)];
}

std::string SimMouse::productName() const {
    return "Simulated caliper mouse (model " + std::to_string(m_options.model) + ")";
}

int SimMouse::nodeCount() const { return m_options.layout == NodeLayout::OneNode ? 1 : 2; }

// The lengths include the report id, so featureReportLength 8 gives a count of 7. With one node
// the command collection follows the input collection and the node argument is ignored. With two
// nodes, node 0 gets the input collection and any other node gets the command collection.
std::vector<uint8_t> SimMouse::reportDescriptor(int node) const {
    auto input = collection(0x00, kInputReport, 0x81,
                            static_cast<uint8_t>(m_options.inputReportLength - 1));
    auto command = collection(0x01, kCommandReport, 0xB1,
                              static_cast<uint8_t>(m_options.featureReportLength - 1));
    if (m_options.layout == NodeLayout::OneNode) {
        input.insert(input.end(), command.begin(), command.end());
        return input;
    }
    return node == 0 ? input : command;
}

bool SimMouse::setFeature(int node, const uint8_t* data, size_t length) {
    // Requiring four bytes lets handleCommand read d[1] without its bounds check. Anything
    // shorter, on the wrong node or with another report id is refused before the lock is taken.
    if (node != commandNode() || length < 4 || data[0] != kCommandReport)
        return false;
    std::lock_guard lock(m_mutex);
    handleCommand(data, length);
    return true;
}

// The level query: 07, two zero bytes, the firmware level byte and four bytes of version.
bool SimMouse::getFeature(int node, uint8_t* data, size_t length) {
    if (node != commandNode() || length < 4 || data[0] != kCommandReport)
        return false;
    std::lock_guard lock(m_mutex);
    const uint8_t answer[8] = {kCommandReport, 0x00, 0x00, m_options.level, 0x02, 0x11, 0x00, 0x05};
    // The whole buffer is zeroed and then at most 8 answer bytes are copied. With the bridge's
    // 64-byte buffer, bytes 8..63 stay zero; with length 4, only the id, two zeros and the level
    // byte come back.
    std::fill(data, data + length, 0);
    std::copy_n(answer, std::min<size_t>(length, 8), data);
    return true;
}

void SimMouse::handleCommand(const uint8_t* d, size_t length) {
    // Bytes past the end read as 0. For example, a 4-byte 0x09 command on model 0 or 1 sets
    // m_enabledMask to 0.
    auto byte = [&](size_t i) -> uint8_t { return i < length ? d[i] : 0; };
    switch (d[1]) {
    case 0x1C:
        // Any other 0x1C command clears the flag again.
        m_model3 = byte(3) == 0x20;
        break;
    case 0x09: {
        // Model 2 names the level in byte 2; the others carry level k in byte 3's low bits.
        const int level = m_options.model == 2 ? byte(2) & 0x03 : byte(3) & 0x03;
        m_levels[static_cast<size_t>(level)] = {byte(2), byte(3), byte(4), 0};
        if (m_options.model != 2)
            m_enabledMask = byte(4);
        m_dpiLevel = byte(2) & 0x03;
        break;
    }
    case 0x10:
        // Only indices 0..16 are written; a larger button number is ignored.
        if (byte(2) < m_functions.size())
            m_functions[byte(2)] = byte(3);
        break;
    case 0x12:
        m_fireHigh = byte(2);
        m_fireLow = byte(3);
        break;
    case 0x13:
        m_lighting = byte(3);
        break;
    case 0x15:
        // Bytes 2..7 are copied; bytes beyond the command's length become 0.
        for (size_t i = 0; i < 6; ++i)
            m_heldKeys[i] = byte(2 + i);
        break;
    case 0x16:
        m_buttonFlags = byte(3);
        break;
    case 0x17:
        // Bytes 2 and 3 form a big-endian value that is appended and never cleared here, so 00 E9
        // adds 0x00E9 and repeats pile up.
        m_consumerKeys.push_back(static_cast<uint16_t>(byte(2) << 8 | byte(3)));
        break;
    case 0x20:
        ++m_exitCount;
        break;
    // Unknown commands change nothing, yet setFeature still returns true for them.
    default:
        break;
    }
}

bool SimMouse::reportsPress(uint8_t function) const {
    if (m_options.model == 2)
        return function == kReportModel2;
    return function == 0 || function == kCycle || function == kRate || function == kUp ||
           function == kDown;
}

// The level a DPI button moves to, skipping levels that are not enabled.
int SimMouse::steppedLevel(uint8_t function) const {
    // Example: mask 0x05 at level 0 with kCycle tries 1 (disabled), then 2 (enabled), and returns
    // 2. kUp at level 3 stays at 3 on every step, so the current level comes back. With mask 0,
    // every function returns the current level.
    int level = m_dpiLevel;
    for (int step = 0; step < 4; ++step) {
        if (function == kDown)
            level = level > 0 ? level - 1 : level;
        else if (function == kUp)
            level = level < 3 ? level + 1 : level;
        else
            level = (level + 1) % 4;
        if (m_enabledMask & (1 << level))
            return level;
    }
    return m_dpiLevel;
}

std::vector<uint8_t> SimMouse::inputReport(uint8_t code, uint8_t state) const {
    // At least three bytes, so the id, code and state always fit even when inputReportLength is
    // smaller; the rest stays zero.
    std::vector<uint8_t> report(static_cast<size_t>(std::max(m_options.inputReportLength, 3)), 0);
    report[0] = kInputReport;
    report[1] = code;
    report[2] = state;
    return report;
}

void SimMouse::pressButton(int deviceButton) {
    std::vector<uint8_t> report;
    {
        std::lock_guard lock(m_mutex);
        // Only buttons 1..15 can be pressed, although m_functions has 17 slots.
        if (deviceButton < 1 || deviceButton > 15)
            return;
        const uint8_t function = m_functions[static_cast<size_t>(deviceButton)];
        if (!reportsPress(function))
            return;
        uint8_t state = 0;
        // A kRate press reports state 0 and leaves the level alone. On model 2 the state is always
        // 0.
        if (m_options.model != 2 && (function == kCycle || function == kUp || function == kDown)) {
            m_dpiLevel = steppedLevel(function);
            state = static_cast<uint8_t>(m_dpiLevel);
        }
        // The code is 0xF0 plus the button number, so button 3 sends 06 F3 state.
        report = inputReport(static_cast<uint8_t>(0xF0 + deviceButton), state);
    }
    // The report is sent after the lock is released, so the input sink runs without m_mutex held.
    emitInput(inputNode(), std::move(report));
}

void SimMouse::releaseButton(int deviceButton) {
    std::vector<uint8_t> report;
    {
        std::lock_guard lock(m_mutex);
        if (deviceButton < 1 || deviceButton > 15)
            return;
        if (!reportsPress(m_functions[static_cast<size_t>(deviceButton)]))
            return;
        // Model 2 reports every release under code 0xF0; the others name the button.
        const uint8_t code =
            m_options.model == 2 ? 0xF0 : static_cast<uint8_t>(0xF0 + deviceButton);
        // State 0x80 marks a release. For example, button 7 gives 06 F7 80 on models 0 and 1 and
        // 06 F0 80 on model 2.
        report = inputReport(code, 0x80);
    }
    emitInput(inputNode(), std::move(report));
}

void SimMouse::sendInput(std::vector<uint8_t> report) { emitInput(inputNode(), std::move(report)); }

uint8_t SimMouse::buttonFunction(int deviceButton) const {
    std::lock_guard lock(m_mutex);
    // This accepts 0..16, wider than the 1..15 that pressButton allows; any other number reads as
    // 0.
    return deviceButton >= 0 && deviceButton < 17 ? m_functions[static_cast<size_t>(deviceButton)] : 0;
}

int SimMouse::dpiLevel() const {
    std::lock_guard lock(m_mutex);
    return m_dpiLevel;
}

std::array<uint8_t, 4> SimMouse::levelBytes(int level) const {
    std::lock_guard lock(m_mutex);
    // The & 3 folds any level into a slot, so 5 reads slot 1.
    return m_levels[static_cast<size_t>(level & 3)];
}

uint8_t SimMouse::lightingByte() const {
    std::lock_guard lock(m_mutex);
    return m_lighting;
}

uint8_t SimMouse::fireTimeHigh() const {
    std::lock_guard lock(m_mutex);
    return m_fireHigh;
}

uint8_t SimMouse::fireTimeLow() const {
    std::lock_guard lock(m_mutex);
    return m_fireLow;
}

bool SimMouse::switchedToModel3() const {
    std::lock_guard lock(m_mutex);
    return m_model3;
}

int SimMouse::exitCount() const {
    std::lock_guard lock(m_mutex);
    return m_exitCount;
}

std::array<uint8_t, 6> SimMouse::heldKeys() const {
    std::lock_guard lock(m_mutex);
    return m_heldKeys;
}

uint8_t SimMouse::buttonFlags() const {
    std::lock_guard lock(m_mutex);
    return m_buttonFlags;
}

std::vector<uint16_t> SimMouse::consumerKeys() const {
    std::lock_guard lock(m_mutex);
    return m_consumerKeys;
}

} // namespace sim
