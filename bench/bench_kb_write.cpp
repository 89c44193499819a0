// Wall time of 100 eight-byte writes to the simulated keyboard against the sum of the waits
// the protocol itself requires (2 ms after the loads, 10 ms after program): the link should
// add next to nothing on top of the waits (goal: at most 1.05).
#include "keyboard/device/KbHidLink.h"
#include "sim/SimBackend.h"
#include "sim/SimKeyboard.h"

#include <chrono>
#include <cstdio>

int main() {
    constexpr int kWrites = 100;
    constexpr double kWaitPerWriteMs = 2.0 + 10.0;

    sim::SimBackend backend;
    backend.addDevice(std::make_shared<sim::SimKeyboard>(sim::SimKeyboard::Options{.productId = 0x2130}));
    kb::KbHidLink link(backend);
    if (!link.open()) {
        std::fprintf(stderr, "the simulated keyboard did not open\n");
        return 1;
    }
    const uint8_t bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kWrites; ++i)
        link.writeBytes(0x0400 + 8 * (i % 64), bytes, 8);
    const double wallMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const double requiredMs = kWrites * kWaitPerWriteMs;
    std::printf("writeBytes x%d: wall %.1f ms, required waits %.1f ms\n", kWrites, wallMs,
                requiredMs);
    std::printf("ratio wall/required waits: %.4f (goal <= 1.05)\n", wallMs / requiredMs);
    std::printf("reports sent: %zu\n", backend.log().size());
    return 0;
}
