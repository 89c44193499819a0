#pragma once

#include "mouse/device/MouseCommands.h"
#include "mouse/device/MouseLink.h"
#include "platform/os/Clock.h"
#include "sim/SimBackend.h"
#include "sim/SimMouse.h"

#include <memory>
#include <vector>

// A simulated mouse on the in-process backend with an open link, on a fake clock.
struct MouseTestRig {
    explicit MouseTestRig(sim::SimMouse::Options options = {})
        : backend(clock), mouse(std::make_shared<sim::SimMouse>(options)), link(backend, clock),
          commands(link) {
        backend.addDevice(mouse);
    }
    bool open() {
        const bool found = link.open();
        link.firstExchange();
        backend.clearLog();
        return found;
    }
    // The bytes of every set-feature report since the last call.
    std::vector<std::vector<uint8_t>> sent() {
        std::vector<std::vector<uint8_t>> frames;
        for (const auto& report : backend.log())
            if (report.kind == sim::LoggedReport::Kind::SetFeature)
                frames.push_back(report.bytes);
        backend.clearLog();
        return frames;
    }

    platform::FakeClock clock;
    sim::SimBackend backend;
    std::shared_ptr<sim::SimMouse> mouse;
    mouse::MouseLink link;
    mouse::MouseCommands commands;
};
