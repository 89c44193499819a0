#pragma once

#include "sim/SimBackend.h"
#include "sim/SimDevice.h"

#include <array>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace sim {

// Our emulation of the mouse's side: the command collection (0xFF01) takes feature report 7
// commands and answers the level query, the input collection (0xFF00) sends input report 6
// when a button whose function the program carries out is pressed or released, and when a
// DPI button switches the level. The user's hand is pressButton/releaseButton.
class SimMouse final : public SimDevice {
public:
    enum class NodeLayout { OneNode, TwoNodes };

    struct Options {
        int model = 0;              // 0, 1 or 2: picks the identifier pair
        uint16_t vendorId = 0;      // non-zero: overrides the model's pair
        uint16_t productId = 0;
        uint8_t level = 0x05;       // firmware level byte of the level query's answer
        NodeLayout layout = NodeLayout::TwoNodes;
        int featureReportLength = 8; // report id included
        int inputReportLength = 8;
    };

    static constexpr uint8_t kCommandReport = 7;
    static constexpr uint8_t kInputReport = 6;

    explicit SimMouse(Options options);

    // Fills the options and fault switches from --simulate's keys: model=0|1|2, level=N,
    // vendor=N, product=N, layout=one-node|two-nodes, feature-length=N, silent, garbage,
    // unplug-after=N.
    static bool parseOptions(const std::map<std::string, std::string>& keys, Options& options,
                             Faults& faults, std::string& error);

    uint16_t vendorId() const override;
    uint16_t productId() const override;
    std::string productName() const override;
    int nodeCount() const override;
    std::vector<uint8_t> reportDescriptor(int node) const override;
    bool setFeature(int node, const uint8_t* data, size_t length) override;
    bool getFeature(int node, uint8_t* data, size_t length) override;

    // The user pressing and releasing a button (device button number, 1-based).
    void pressButton(int deviceButton);
    void releaseButton(int deviceButton);
    // Any input report, as the mouse would send it.
    void sendInput(std::vector<uint8_t> report);

    // What the mouse holds, for tests and tools.
    uint8_t buttonFunction(int deviceButton) const;
    int dpiLevel() const;
    std::array<uint8_t, 4> levelBytes(int level) const; // bytes 2-4 of the last 0x09 for it
    uint8_t lightingByte() const;
    uint8_t fireTimeHigh() const;
    uint8_t fireTimeLow() const;
    bool switchedToModel3() const;
    int exitCount() const;
    std::array<uint8_t, 6> heldKeys() const;
    uint8_t buttonFlags() const;
    std::vector<uint16_t> consumerKeys() const;
    const Options& options() const { return m_options; }

private:
    void handleCommand(const uint8_t* data, size_t length);
    bool reportsPress(uint8_t function) const;
    int steppedLevel(uint8_t function) const;
    int inputNode() const { return 0; }
    int commandNode() const { return m_options.layout == NodeLayout::OneNode ? 0 : 1; }
    std::vector<uint8_t> inputReport(uint8_t code, uint8_t state) const;

    Options m_options;
    mutable std::mutex m_mutex;
    std::array<uint8_t, 17> m_functions{};
    std::array<std::array<uint8_t, 4>, 4> m_levels{};
    uint8_t m_enabledMask = 0x0F;
    int m_dpiLevel = 0;
    uint8_t m_lighting = 0;
    uint8_t m_fireHigh = 0;
    uint8_t m_fireLow = 0;
    bool m_model3 = false;
    int m_exitCount = 0;
    std::array<uint8_t, 6> m_heldKeys{};
    uint8_t m_buttonFlags = 0xFF;
    std::vector<uint16_t> m_consumerKeys;
};

} // namespace sim
