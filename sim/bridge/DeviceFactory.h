#pragma once

#include "sim/SimBackend.h"
#include "sim/SimDevice.h"
#include "sim/bridge/BridgeOptions.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace bridge {

// The simulated device the options describe, with what the control channel may do to it
// beyond the generic commands (a mouse button press, a memory dump).
struct BridgedDevice {
    std::shared_ptr<sim::SimDevice> device;
    sim::Faults faults;
    // Handles a device-specific control command; false with a reason when it cannot.
    std::function<bool(const std::string& command, const std::vector<std::string>& arguments,
                       std::string& error)>
        command;
    // Writes what the device holds (the keyboard's memory) to a file; empty when it holds
    // nothing worth writing.
    std::function<bool(const std::string& path, std::string& error)> dump;
};

// Makes the device from the options' device keys; false with a message on a bad key.
bool makeDevice(const BridgeOptions& options, BridgedDevice& made, std::string& error);

// The device kinds this build can present ("keyboard", "keyboard mouse").
std::string availableDevices();

} // namespace bridge
