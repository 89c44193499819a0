#pragma once

#include "platform/hid/Hid.h"
#include "platform/os/Clock.h"

#include <cstdio>
#include <memory>
#include <mutex>
#include <string>

namespace hid {

// Writes one line per report that passes through a backend's devices: the microseconds since
// the previous report, S (set-feature, the bytes sent), G (get-feature, the bytes received)
// or I (input report), then the bytes in hex separated by blanks. Used by the command-line
// tools' --trace option, with real and simulated devices alike.
class TraceWriter {
public:
    explicit TraceWriter(platform::Clock& clock = platform::Clock::system());
    ~TraceWriter();
    // False when the file cannot be created.
    bool openFile(const std::string& path);
    void record(char kind, const uint8_t* data, size_t length);

private:
    platform::Clock& m_clock;
    std::mutex m_mutex;
    FILE* m_file = nullptr;
    bool m_first = true;
    platform::Clock::TimePoint m_previous{};
};

// A backend that hands out devices whose reports are written to a TraceWriter.
class TracingBackend final : public Backend {
public:
    TracingBackend(Backend& inner, std::shared_ptr<TraceWriter> writer);
    std::vector<DeviceInfo> enumerate() override { return m_inner.enumerate(); }
    OpenResult open(const std::string& path, Access access) override;
    std::unique_ptr<HotplugMonitor> watch(HotplugCallback callback) override {
        return m_inner.watch(std::move(callback));
    }

private:
    Backend& m_inner;
    std::shared_ptr<TraceWriter> m_writer;
};

// A tracing backend over backend that writes to file; null when the file cannot be created.
std::unique_ptr<TracingBackend> traceToFile(Backend& backend, const std::string& file);

} // namespace hid
