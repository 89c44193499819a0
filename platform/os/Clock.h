#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>

namespace platform {

// A monotonic clock with sleeps against absolute deadlines. Device protocols wait exact
// intervals between reports; keeping every wait as "sleep until deadline" means the time
// spent building and sending a report is not added on top of the wait.
class Clock {
public:
    using Duration = std::chrono::nanoseconds;
    using TimePoint = std::chrono::time_point<std::chrono::steady_clock, Duration>;

    virtual ~Clock() = default;
    virtual TimePoint now() const = 0;
    // Returns at or after the deadline, never before it.
    virtual void sleepUntil(TimePoint deadline) = 0;
    void sleepFor(Duration interval) { sleepUntil(now() + interval); }

    // The process-wide real clock (CLOCK_MONOTONIC, clock_nanosleep with TIMER_ABSTIME).
    static Clock& system();
};

class SystemClock final : public Clock {
public:
    TimePoint now() const override;
    void sleepUntil(TimePoint deadline) override;
};

// A clock that only moves when someone sleeps on it: tests run protocol sequences with
// their waits recorded exactly and without spending the time.
class FakeClock final : public Clock {
public:
    TimePoint now() const override;
    void sleepUntil(TimePoint deadline) override;
    void advance(Duration interval);

private:
    mutable std::mutex m_mutex;
    TimePoint m_now{};
};

} // namespace platform
