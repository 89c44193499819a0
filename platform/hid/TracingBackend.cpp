/*
 * Wraps an inner Backend so that every device it opens reports its traffic to one shared
 * TraceWriter, while enumerate and watch pass straight through. Each TracingDevice forwards every
 * call to the device it owns and hands the bytes to the writer. The writer serialises records
 * under a mutex and stamps each one with the time since the previous record from any device.
 * traceToFile opens the file before building the backend, so a backend that exists always has a
 * file to write to.
 */
#include "platform/hid/TracingBackend.h"

#include <chrono>

namespace hid {
namespace {

class TracingDevice final : public Device {
public:
    TracingDevice(std::unique_ptr<Device> inner, std::shared_ptr<TraceWriter> writer)
        : m_inner(std::move(inner)), m_writer(std::move(writer)) {}

    const std::string& path() const override { return m_inner->path(); }

    bool setFeature(const uint8_t* data, size_t length) override {
        // Recorded before sending, so the request appears in the trace even when the call fails.
        m_writer->record('S', data, length);
        return m_inner->setFeature(data, length);
    }

    bool getFeature(uint8_t* data, size_t length) override {
        const bool ok = m_inner->getFeature(data, length);
        // Recorded whatever ok is, so a failed call logs the buffer as it stands after the call.
        m_writer->record('G', data, length);
        return ok;
    }

    int readInput(uint8_t* data, size_t length, int timeoutMs) override {
        const int got = m_inner->readInput(data, length, timeoutMs);
        // A zero or negative count writes no line.
        if (got > 0)
            m_writer->record('I', data, static_cast<size_t>(got));
        return got;
    }

    void interrupt() override { m_inner->interrupt(); }

private:
    std::unique_ptr<Device> m_inner;
    std::shared_ptr<TraceWriter> m_writer;
};

} // namespace

TraceWriter::TraceWriter(platform::Clock& clock) : m_clock(clock) {}

TraceWriter::~TraceWriter() {
    if (m_file)
        std::fclose(m_file);
}

bool TraceWriter::openFile(const std::string& path) {
    std::lock_guard lock(m_mutex);
    m_file = std::fopen(path.c_str(), "w");
    return m_file != nullptr;
}

void TraceWriter::record(char kind, const uint8_t* data, size_t length) {
    std::lock_guard lock(m_mutex);
    // A writer whose file was never opened drops every record.
    if (!m_file)
        return;
    const auto now = m_clock.now();
    // The first record shows 0. Later ones show the gap to the previous record, whichever device
    // wrote it.
    const long long micros =
        m_first ? 0
                : std::chrono::duration_cast<std::chrono::microseconds>(now - m_previous).count();
    m_first = false;
    m_previous = now;
    std::fprintf(m_file, "%lld %c", micros, kind);
    for (size_t i = 0; i < length; ++i)
        std::fprintf(m_file, " %02x", data[i]);
    std::fputc('\n', m_file);
    // Each line is flushed at once, so lines written so far are in the file even if the process
    // ends without running the destructor.
    std::fflush(m_file);
}

TracingBackend::TracingBackend(Backend& inner, std::shared_ptr<TraceWriter> writer)
    : m_inner(inner), m_writer(std::move(writer)) {}

OpenResult TracingBackend::open(const std::string& path, Access access) {
    OpenResult result = m_inner.open(path, access);
    // A failed open passes through unchanged, with its null device.
    if (result.device)
        result.device = std::make_unique<TracingDevice>(std::move(result.device), m_writer);
    return result;
}

std::unique_ptr<TracingBackend> traceToFile(Backend& backend, const std::string& file) {
    // Uses the default clock argument.
    auto writer = std::make_shared<TraceWriter>();
    if (!writer->openFile(file))
        return nullptr;
    return std::make_unique<TracingBackend>(backend, std::move(writer));
}

} // namespace hid
