#pragma once

#include "keyboard/device/KbHidLink.h"
#include "sim/SimBackend.h"
#include "sim/SimKeyboard.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

// A simulated keyboard on a fake clock: the protocol's waits cost no time and show exactly in
// the report log.
struct KbLinkFixture {
    static constexpr const char* kIdentity = "Tessel WorksTK-104 RGB";

    platform::FakeClock clock;
    sim::SimBackend backend{clock};
    std::shared_ptr<sim::SimKeyboard> keyboard;
    kb::KbHidLink link{backend, clock};

    explicit KbLinkFixture(sim::SimKeyboard::Options options = {}, sim::Faults faults = {}) {
        if (options.identity.empty())
            options.identity = kIdentity;
        keyboard = std::make_shared<sim::SimKeyboard>(options);
        backend.addDevice(keyboard, faults);
        link.setIdentityString(kb::identityFromText("Tessel Works", "TK-104 RGB"));
    }

    bool openAtStartUp() {
        link.setIdentityCheck(true);
        const bool opened = link.open();
        link.setIdentityCheck(false);
        return opened;
    }

    // The first eight bytes of every set-feature report, in order.
    std::vector<std::vector<uint8_t>> sentFrames() const {
        std::vector<std::vector<uint8_t>> frames;
        for (const auto& report : backend.log())
            if (report.kind == sim::LoggedReport::Kind::SetFeature)
                frames.emplace_back(report.bytes.begin(), report.bytes.begin() + 8);
        return frames;
    }

    // "S" or "G" per report with the milliseconds since the previous one (first is 0).
    std::vector<std::pair<char, long>> timeline() const {
        std::vector<std::pair<char, long>> result;
        platform::Clock::TimePoint previous{};
        bool first = true;
        for (const auto& report : backend.log()) {
            const long ms =
                first ? 0
                      : static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                              report.time - previous)
                                              .count());
            first = false;
            previous = report.time;
            result.emplace_back(
                report.kind == sim::LoggedReport::Kind::SetFeature ? 'S' : 'G', ms);
        }
        return result;
    }
};

using Frame = std::vector<uint8_t>;
