// Fuzz target for the host code that reads what a device answers: the keyboard link's
// discovery, identity probe, memory reads and settings query, and the mouse link's discovery,
// first exchange and input reports. A small HID backend of its own presents one keyboard and
// one mouse whose report lengths come from the input, and whose feature answers and input
// reports are the rest of the input. A device may claim any report length and answer
// anything; the host must never read or write outside its buffers (the fake device fills the
// whole length it is given, so the address sanitizer sees any overrun). A fake clock makes the
// protocol's waits free.

#include "keyboard/device/KbHidLink.h"
#include "mouse/app/InputReader.h"
#include "mouse/app/PressFlags.h"
#include "mouse/app/ProductInfo.h"
#include "mouse/app/ProfileStore.h"
#include "mouse/device/MouseLink.h"
#include "mouse/device/MouseModels.h"
#include "platform/hid/Hid.h"
#include "platform/os/Clock.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>

namespace {

void require(bool condition) {
    if (!condition)
        std::abort();
}

// The input, read front to back: first the device description, then the answers.
class Input {
public:
    explicit Input(std::span<const uint8_t> bytes) : m_bytes(bytes) {}
    bool empty() const { return m_position >= m_bytes.size(); }
    uint8_t byte() { return empty() ? 0 : m_bytes[m_position++]; }
    uint16_t length() { // 0-1023: short reports mostly, now and then a long one
        const uint16_t low = byte();
        return static_cast<uint16_t>(low | ((byte() & 3u) << 8));
    }

private:
    std::span<const uint8_t> m_bytes;
    size_t m_position = 0;
};

class FakeDevice final : public hid::Device {
public:
    FakeDevice(std::string path, Input& input, bool refusing)
        : m_path(std::move(path)), m_input(input), m_refusing(refusing) {}
    const std::string& path() const override { return m_path; }
    bool setFeature(const uint8_t* data, size_t length) override {
        // Touch every byte the host claims to send.
        uint8_t sum = 0;
        for (size_t i = 0; i < length; ++i)
            sum = static_cast<uint8_t>(sum + data[i]);
        m_sum = sum;
        return !m_refusing || ++m_calls % 5 != 0;
    }
    bool getFeature(uint8_t* data, size_t length) override {
        if (m_refusing && ++m_calls % 7 == 0)
            return false;
        for (size_t i = 0; i < length; ++i)
            data[i] = m_input.byte();
        return true;
    }
    int readInput(uint8_t* data, size_t length, int) override {
        if (m_input.empty())
            return -1;
        const size_t count = std::min<size_t>(m_input.byte(), length);
        for (size_t i = 0; i < count; ++i)
            data[i] = m_input.byte();
        return static_cast<int>(count);
    }
    void interrupt() override {}

private:
    std::string m_path;
    Input& m_input;
    bool m_refusing;
    size_t m_calls = 0;
    uint8_t m_sum = 0;
};

class FakeBackend final : public hid::Backend {
public:
    FakeBackend(std::vector<hid::DeviceInfo> nodes, Input& input, bool refusing)
        : m_nodes(std::move(nodes)), m_input(input), m_refusing(refusing) {}
    std::vector<hid::DeviceInfo> enumerate() override { return m_nodes; }
    hid::OpenResult open(const std::string& path, hid::Access) override {
        return {std::make_unique<FakeDevice>(path, m_input, m_refusing), hid::OpenError::None, {}};
    }
    std::unique_ptr<hid::HotplugMonitor> watch(hid::HotplugCallback) override { return nullptr; }

private:
    std::vector<hid::DeviceInfo> m_nodes;
    Input& m_input;
    bool m_refusing;
};

hid::Capabilities vendorCollection(uint16_t usagePage, Input& input) {
    hid::Capabilities caps;
    caps.usagePage = usagePage;
    caps.usage = 1;
    caps.inputReportByteLength = input.length();
    caps.featureReportByteLength = input.length();
    return caps;
}

void talkToKeyboard(Input& input, uint8_t flags) {
    hid::DeviceInfo node;
    node.path = "/dev/hidraw-kb";
    node.vendorId = kb::kVendorId;
    node.productId = flags & 1 ? kb::kFirstPairProduct : kb::kSecondPairProduct;
    node.collections = {vendorCollection(0xFF00, input), vendorCollection(0xFF01, input)};
    if (flags & 2)
        std::swap(node.collections[0], node.collections[1]);
    FakeBackend backend({node}, input, flags & 4);
    platform::FakeClock clock;
    kb::KbHidLink link(backend, clock);
    // An identity of zeros matches a keyboard that answers zeros once the input is used up.
    kb::IdentityString identity{};
    if (flags & 8)
        for (uint8_t& byte : identity)
            byte = input.byte();
    link.setIdentityString(identity);
    link.setIdentityCheck(true);
    if (!link.open())
        return;
    require(link.memoryTop() == 0 || (link.memoryTop() >= 511 && link.memoryTop() <= 16383));
    const int address = input.byte() * 64;
    const int count = input.byte() % 70;
    require(link.readBytes(address, count).size() == static_cast<size_t>(count));
    const int base = link.querySettingsBase();
    require(base >= 0 && base <= 0xFFFF);
    link.captureOn();
    link.captureOff(input.byte());
    const uint8_t bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    link.writeBytes(base, bytes, 8);
    link.apply();
    require(link.reportBuffer().size() >= 16);
    link.handleDeviceChange({hid::HotplugKind::Arrival, node.path});
    link.handleDeviceChange({hid::HotplugKind::Removal, node.path});
}

void talkToMouse(Input& input, uint8_t flags) {
    static const mouse::ProductInfo product;
    hid::DeviceInfo node;
    node.path = "/dev/hidraw-mouse";
    node.vendorId = flags & 2 ? mouse::kVendorB : mouse::kVendorA;
    constexpr uint16_t kProducts[] = {mouse::kProductModel0, mouse::kProductModel1,
                                      mouse::kProductModel2, mouse::kProductModel0};
    node.productId = kProducts[(flags >> 3) & 3];
    std::vector<hid::DeviceInfo> nodes;
    node.collections = {vendorCollection(0xFF01, input)};
    if (flags & 128) { // the two collections on nodes of their own
        nodes.push_back(node);
        node.path += "-input";
        node.collections.clear();
    }
    node.collections.push_back(vendorCollection(0xFF00, input));
    nodes.push_back(node);
    FakeBackend backend(nodes, input, flags & 4);
    platform::FakeClock clock;
    mouse::MouseLink link(backend, clock);
    if (!link.open())
        return;
    const uint8_t level = link.firstExchange();
    require((level & 0xFE) < 8 || link.model() != 0);
    link.command([](std::span<uint8_t> frame) {
        require(frame.size() >= mouse::MouseLink::kFirstExchangeLength);
        std::fill(frame.begin() + 1, frame.end(), 0x5A);
    });

    mouse::PressFlags pressFlags;
    mouse::ProfileStore store("/nonexistent/config.ini", product, link.model(), true);
    const auto kind = link.model() == 2 ? mouse::WorkerKind::Software : mouse::WorkerKind::DeviceKeyed;
    mouse::InputReader reader(link, pressFlags, store, kind);
    // What the reader thread does, without the thread: each report as it comes.
    std::vector<uint8_t> report(std::max<size_t>(link.inputReportLength(), 64), 0);
    for (int reports = 0; reports < 256; ++reports) {
        const int count = link.readInput(report.data(), report.size(), 0);
        if (count < 0)
            break;
        if (count > 0)
            reader.handleReport(report.data(), count);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Input input(std::span<const uint8_t>(data, size));
    const uint8_t flags = input.byte();
    if (flags & 64)
        talkToMouse(input, flags);
    else
        talkToKeyboard(input, flags);
    return 0;
}
