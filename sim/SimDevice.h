#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace sim {

// The device side of one simulated HID device: what it presents to the host and how it
// answers. The same logic serves the in-process backend (SimBackend) and the uhid bridge,
// so there is one source of truth for how our simulated keyboard and mouse behave.
//
// A device shows as one node (both collections in one report descriptor) or as two nodes
// (one collection each), like the two ways the real devices are wired. Reports carry the
// report id in byte 0 both ways.
class SimDevice {
public:
    virtual ~SimDevice() = default;

    virtual uint16_t vendorId() const = 0;
    virtual uint16_t productId() const = 0;
    virtual std::string productName() const = 0;
    virtual int nodeCount() const = 0;
    virtual std::vector<uint8_t> reportDescriptor(int node) const = 0;

    // A set-feature report arriving on a node. False makes the host's call fail.
    virtual bool setFeature(int node, const uint8_t* data, size_t length) = 0;
    // A get-feature request: data[0] holds the requested report id; the device fills the
    // answer from byte 0. False makes the host's call fail.
    virtual bool getFeature(int node, uint8_t* data, size_t length) = 0;

    // Where the device sends its input reports (node, bytes with the report id first).
    // Set by whoever hosts the device; called from whatever thread raises the report.
    using InputSink = std::function<void(int node, std::vector<uint8_t> report)>;
    void setInputSink(InputSink sink) { m_inputSink = std::move(sink); }

protected:
    void emitInput(int node, std::vector<uint8_t> report) {
        if (m_inputSink)
            m_inputSink(node, std::move(report));
    }

private:
    InputSink m_inputSink;
};

} // namespace sim
