#include "platform/os/Clock.h"

#include <cerrno>
#include <ctime>
#include <sys/prctl.h>

namespace platform {

Clock& Clock::system() {
    static SystemClock clock;
    return clock;
}

Clock::TimePoint SystemClock::now() const {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return TimePoint(std::chrono::seconds(ts.tv_sec) + std::chrono::nanoseconds(ts.tv_nsec));
}

void SystemClock::sleepUntil(TimePoint deadline) {
    // The default timer slack lets the kernel wake us up to 50 us late; protocol waits of
    // 1 ms would then run 5 % long. Ask for wake-ups on time, once per thread.
    thread_local const bool slackSet = prctl(PR_SET_TIMERSLACK, 1UL) == 0;
    (void)slackSet;
    const auto sinceEpoch = deadline.time_since_epoch();
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(sinceEpoch);
    timespec ts{};
    ts.tv_sec = static_cast<time_t>(seconds.count());
    ts.tv_nsec = static_cast<long>((sinceEpoch - seconds).count());
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
    }
}

Clock::TimePoint FakeClock::now() const {
    std::lock_guard lock(m_mutex);
    return m_now;
}

void FakeClock::sleepUntil(TimePoint deadline) {
    std::lock_guard lock(m_mutex);
    if (deadline > m_now)
        m_now = deadline;
}

void FakeClock::advance(Duration interval) {
    std::lock_guard lock(m_mutex);
    m_now += interval;
}

} // namespace platform
