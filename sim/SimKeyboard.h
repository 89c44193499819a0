#pragma once

#include "sim/SimDevice.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace sim {

// Our emulation of the keyboard's side of the command frames: an addressed memory of 16384
// bytes that the host loads, programs and reads through eight-byte frames in feature report 7
// on the 0xFF01 collection. The identity string sits in the top 64 bytes of the memory the
// keyboard really has (memory top 511 ... 16383) and cannot be written; the settings query
// answers the settings base address in bytes 14 and 15 of its 16-byte answer.
class SimKeyboard final : public SimDevice {
public:
    enum class NodeLayout { OneNode, TwoNodes };

    struct Options {
        uint16_t productId = 0x2350;
        int memoryTop = 8191;
        int settingsBase = 0x0400;
        NodeLayout layout = NodeLayout::TwoNodes;
        std::string identity{}; // up to 64 bytes, zero padded; empty: no identity string
    };

    static constexpr uint16_t kVendorId = 0x30FA;
    static constexpr int kMemorySize = 16384;
    // Report id plus 32 bytes: the eight-byte frame and room for the 16-byte settings answer.
    static constexpr int kFeatureReportLength = 33;

    explicit SimKeyboard(Options options);

    uint16_t vendorId() const override { return kVendorId; }
    uint16_t productId() const override { return m_options.productId; }
    std::string productName() const override;
    int nodeCount() const override;
    std::vector<uint8_t> reportDescriptor(int node) const override;
    bool setFeature(int node, const uint8_t* data, size_t length) override;
    bool getFeature(int node, uint8_t* data, size_t length) override;

    // Test and tool access to what the keyboard holds.
    std::vector<uint8_t> memory() const;
    void pokeMemory(int address, const std::vector<uint8_t>& bytes);
    const Options& options() const { return m_options; }
    int applyCount() const;
    int releaseCount() const;
    bool captureOn() const;
    uint8_t lastCaptureFlags() const;

private:
    void handleFrame(const uint8_t* frame);
    void handleMemoryFrame(const uint8_t* frame);
    void program(int address, int count);
    uint8_t readByte(int address) const;
    bool writable(int address) const;

    Options m_options;
    mutable std::mutex m_mutex;
    std::vector<uint8_t> m_memory;
    std::array<uint8_t, 256> m_loaded{};
    std::vector<uint8_t> m_pendingAnswer; // the answer of the next get-feature call
    int m_applyCount = 0;
    int m_releaseCount = 0;
    bool m_captureOn = false;
    uint8_t m_captureFlags = 0;
};

} // namespace sim
